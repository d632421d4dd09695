/*
 * Renders one note line for each statement left out of a chart, such as "a.c:3:5: note:
 * DESCRIPTION not charted", with the position worked out from the statement's byte offset.
 */
#include "cli/left_out_notes.h"

#include "tarnwick/explain.h"

namespace tarnwick::cli {

std::string render_left_out_notes(std::span<const LeftOut> left_out, std::string_view source,
                                  std::string_view name) {
  SourceLocator locator(source);  // the statements come in source order
  return render_left_out_notes(left_out, locator, name);
}

// Works on the caller's locator, so calls for the same source can share one. Returns an empty
// string when nothing was left out.
std::string render_left_out_notes(std::span<const LeftOut> left_out, SourceLocator& locator,
                                  std::string_view name) {
  std::string out;
  for (const LeftOut& statement : left_out) {
    const SourceLocation at = locator.at(statement.span.offset);
    out += std::string(name) + ':' + std::to_string(at.line) + ':' + std::to_string(at.column) +
           ": note: " + std::string(statement.description) + " not charted";
    if (statement.charted_on_request) out += " (--all-statements charts it)";
    out += '\n';
  }
  return out;
}

}  // namespace tarnwick::cli
