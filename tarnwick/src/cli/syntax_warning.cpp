#include "cli/syntax_warning.h"

#include "tarnwick/explain.h"

namespace tarnwick::cli {

std::string render_syntax_warning(const std::optional<DiagnosticSpan>& syntax_error,
                                  std::string_view source, std::string_view name) {
  SourceLocator locator(source);
  return render_syntax_warning(syntax_error, locator, name);
}

namespace {

std::string at_syntax_error(DiagnosticSpan syntax_error, SourceLocator& locator,
                            std::string_view name, std::string_view what) {
  const SourceLocation at = locator.at(syntax_error.offset);
  return std::string(name) + ':' + std::to_string(at.line) + ':' + std::to_string(at.column) +
         ": " + std::string(what) + '\n';
}

}  // namespace

std::string render_syntax_warning(const std::optional<DiagnosticSpan>& syntax_error,
                                  SourceLocator& locator, std::string_view name) {
  if (!syntax_error) return {};
  return at_syntax_error(*syntax_error, locator, name,
                         "warning: syntax error; the chart shows how the code was read");
}

std::string render_syntax_note(const ConversionError& error, SourceLocator& locator,
                               std::string_view name) {
  // The parser's recovery can read a loop or a label as something else (a macro it cannot
  // expand, such as `__try { for ... }`), so that a fault is found where the user sees none.
  if (!error.syntax_error()) return {};
  return at_syntax_error(*error.syntax_error(), locator, name,
                         "note: syntax error; the code may have been read otherwise than written");
}

}  // namespace tarnwick::cli
