/*
 * Turns the statements a chart leaves out into a JSON array, giving each its byte range and the
 * line and column worked out from its start.
 */
#include "left_out_answer.h"

#include "tarnwick/explain.h"

namespace tarnwick::app {

nlohmann::json left_out_answer(std::span<const LeftOut> left_out, std::string_view code) {
  // Made as an explicit array so that an empty `left_out` gives [] and not null.
  nlohmann::json list = nlohmann::json::array();
  SourceLocator locator(code);  // the statements come in source order
  for (const LeftOut& statement : left_out) {
    const SourceLocation at = locator.at(statement.span.offset);
    list.push_back({{"kind", statement.kind},
                    {"description", statement.description},
                    {"offset", statement.span.offset},
                    {"length", statement.span.length},
                    {"line", at.line},
                    {"column", at.column},
                    {"charted_on_request", statement.charted_on_request}});
  }
  return list;
}

}  // namespace tarnwick::app
