/*
 * Turns a byte span into JSON for the page; only its start is located, its extent stays a byte
 * length.
 */
#include "syntax_error_answer.h"

#include "tarnwick/explain.h"

namespace tarnwick::app {

nlohmann::json syntax_error_answer(const DiagnosticSpan& syntax_error, std::string_view code) {
  const SourceLocation at = locate(code, syntax_error.offset);
  return {{"offset", syntax_error.offset},
          {"length", syntax_error.length},
          {"line", at.line},
          {"column", at.column}};
}

}  // namespace tarnwick::app
