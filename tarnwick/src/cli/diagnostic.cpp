#include "cli/diagnostic.h"

#include <utf8proc.h>

#include <algorithm>

namespace tarnwick::cli {
namespace {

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

}  // namespace

std::string render_diagnostic(const ConversionError& error, std::string_view name) {
  const std::string message = error.message();
  const DiagnosticSource* source = error.source();
  const DiagnosticSpan* span = error.span();
  if (source == nullptr || span == nullptr)
    return with_line_feed(std::string(name) + ": error: " + message);

  const std::string_view text = source->text;
  const std::size_t offset = std::min(span->offset, text.size());
  const std::size_t line_start = offset == 0 ? 0 : text.rfind('\n', offset - 1) + 1;
  std::size_t line_end = std::min(text.find('\n', offset), text.size());
  const std::size_t line = 1 + std::count(text.begin(), text.begin() + line_start, '\n');
  const std::size_t column = 1 + offset - line_start;
  const std::size_t span_end = std::min(offset + std::min(span->length, text.size()), line_end);
  if (line_end > line_start && text[line_end - 1] == '\r') --line_end;

  std::string out = std::string(name) + ':' + std::to_string(line) + ':' + std::to_string(column) +
                    ": error: " + with_line_feed(message);
  out += text.substr(line_start, line_end - line_start);
  out += '\n';
  out += blanks_under(text.substr(line_start, offset - line_start));
  out += '^';
  std::string rest = blanks_under(text.substr(offset, span_end - offset));
  if (!rest.empty()) out.append(rest.size() - 1, '~');
  out += '\n';
  return out;
}

}  // namespace tarnwick::cli
