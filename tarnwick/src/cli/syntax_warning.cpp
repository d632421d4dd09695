#include "cli/syntax_warning.h"

#include "tarnwick/explain.h"

namespace tarnwick::cli {

std::string render_syntax_warning(const std::optional<DiagnosticSpan>& syntax_error,
                                  std::string_view source, std::string_view name) {
  SourceLocator locator(source);
  return render_syntax_warning(syntax_error, locator, name);
}

std::string render_syntax_warning(const std::optional<DiagnosticSpan>& syntax_error,
                                  SourceLocator& locator, std::string_view name) {
  if (!syntax_error) return {};
  const SourceLocation at = locator.at(syntax_error->offset);
  return std::string(name) + ':' + std::to_string(at.line) + ':' + std::to_string(at.column) +
         ": warning: syntax error; the chart shows how the code was read\n";
}

}  // namespace tarnwick::cli
