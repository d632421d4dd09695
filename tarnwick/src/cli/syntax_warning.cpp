#include "cli/syntax_warning.h"

#include "tarnwick/explain.h"

namespace tarnwick::cli {

std::string render_syntax_warning(const std::optional<DiagnosticSpan>& syntax_error,
                                  std::string_view source, std::string_view name) {
  if (!syntax_error) return {};
  const SourceLocation at = locate(source, syntax_error->offset);
  return std::string(name) + ':' + std::to_string(at.line) + ':' + std::to_string(at.column) +
         ": warning: syntax error; the chart shows how the code was read\n";
}

}  // namespace tarnwick::cli
