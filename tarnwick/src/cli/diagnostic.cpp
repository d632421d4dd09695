#include "cli/diagnostic.h"

#include <utf8proc.h>

#include <algorithm>

#include "cli/syntax_warning.h"
#include "tarnwick/explain.h"

namespace tarnwick::cli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool is_line_break(char c) {
  return c == '\n' || c == '\r';
}

// The blanks that fill the columns `text` takes on a terminal; tabs are kept, so that the
// caret lands under the statement whatever the tab width.
std::string blanks_under(std::string_view text) {
  std::string out;
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(text.size());
  while (left > 0) {
    utf8proc_int32_t c;
    utf8proc_ssize_t n = utf8proc_iterate(p, left, &c);
    if (n <= 0) n = 1, c = ' ';
    if (c == '\t')
      out += '\t';
    else
      out.append(std::max(utf8proc_charwidth(c), 1), ' ');
    p += n;
    left -= n;
  }
  return out;
}

std::string with_line_feed(std::string text) {
  if (!text.ends_with('\n')) text += '\n';
  return text;
}

// "NAME:LINE:COLUMN: KIND: TEXT", the source line of `at` and a caret under `length` bytes
// from it (cut at the end of the line).
std::string located(std::string_view name, std::string_view kind, std::string_view text,
                    std::string_view source, const SourceLocation& at, std::size_t length) {
  const std::size_t offset = std::min(at.offset, source.size());
  std::size_t line_start = offset;
  while (line_start > 0 && !is_line_break(source[line_start - 1])) --line_start;
  // The byte-order mark is no part of what the line shows.
  if (line_start == 0 && source.starts_with(kByteOrderMark) && offset >= kByteOrderMark.size())
    line_start = kByteOrderMark.size();
  std::size_t line_end = offset;
  while (line_end < source.size() && !is_line_break(source[line_end])) ++line_end;
  const std::size_t span_end = std::min(offset + std::min(length, source.size()), line_end);

  std::string out = std::string(name) + ':' + std::to_string(at.line) + ':' +
                    std::to_string(at.column) + ": " + std::string(kind) + ": " +
                    std::string(text) + '\n';
  out += source.substr(line_start, line_end - line_start);
  out += '\n';
  out += blanks_under(source.substr(line_start, offset - line_start));
  out += '^';
  const std::string rest = blanks_under(source.substr(offset, span_end - offset));
  if (!rest.empty()) out.append(rest.size() - 1, '~');
  out += '\n';
  return out;
}

std::string unlocated(std::string_view name, std::string_view kind, std::string_view text) {
  return std::string(name) + ": " + std::string(kind) + ": " + std::string(text) + '\n';
}

}  // namespace

std::string render_diagnostic(const ConversionError& error, std::string_view source,
                              std::string_view name, bool verbose) {
  const Explanation explanation = explain(error, source);
  std::string out = explanation.location ? located(name, "error", explanation.headline, source,
                                                   *explanation.location, explanation.length)
                                         : unlocated(name, "error", explanation.headline);
  if (!explanation.note.empty()) {
    out += explanation.note_location
               ? located(name, "note", explanation.note, source, *explanation.note_location, 0)
               : unlocated(name, "note", explanation.note);
  }
  SourceLocator locator(source);
  out += render_syntax_note(error, locator, name);
  // The library's own text, for a bug report: a graph's kinds list the whole flow graph.
  if (verbose)
    out += std::string(name) + ": note: tarnwick's message: " + with_line_feed(error.message());
  return out;
}

}  // namespace tarnwick::cli
