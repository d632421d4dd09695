#include "tarnwick/conversion_error.h"

#include "graph/graph_dump.h"

namespace tarnwick {
namespace {

std::string message_of(const error::UnexpectedOutgoingEdge& e) {
  std::string text = "unexpected outgoing edge: " + index_form(e.node) + ", neighbors: [";
  for (std::size_t i = 0; i < e.neighbors.size(); ++i) {
    if (i > 0) text += ", ";
    text += index_form(e.neighbors[i]);
  }
  text += "], graph: ";
  text += graph_dump(*e.graph);
  return text;
}

std::string message_of(const error::UnexpectedDummyGraphNode& e) {
  return "unexpected dummy graph node " + graph_dump(*e.graph);
}
std::string message_of(const error::GarbageToken& e) { return "garbage token " + e.kind; }
std::string message_of(const error::TargetFunctionNotFound&) {
  return "target function not found";
}
std::string message_of(const error::DeclaratorNotFound&) { return "declarator not found"; }
std::string message_of(const error::ChildNotFound&) { return "child not found"; }
std::string message_of(const error::ParseFailed&) { return "treesitter parse failed"; }
std::string message_of(const error::UnexpectedContinue&) { return "unexpected continue"; }
std::string message_of(const error::UnexpectedBreak&) { return "unexpected break"; }
std::string message_of(const error::UnexpectedDummyAstNode&) {
  return "unexpected dummy ast node";
}
// The kinds that wrap a lower-level failure say only this; callers inspect the kind.
std::string message_of(const error::GrammarRejected&) { return "transparent"; }
std::string message_of(const error::NodeTextNotUtf8&) { return "transparent"; }
std::string message_of(const error::SourceNotUtf8&) { return "transparent"; }
std::string message_of(const error::NoLabelScope&) { return "transparent"; }

}  // namespace

std::string ConversionError::message() const {
  return std::visit([](const auto& e) { return message_of(e); }, payload_);
}

const DiagnosticSource* ConversionError::source() const {
  return std::visit(
      [](const auto& e) -> const DiagnosticSource* {
        if constexpr (requires { e.source; }) return &e.source;
        return nullptr;
      },
      payload_);
}

const DiagnosticSpan* ConversionError::span() const {
  return std::visit(
      [](const auto& e) -> const DiagnosticSpan* {
        if constexpr (requires { e.span; }) return &e.span;
        return nullptr;
      },
      payload_);
}

}  // namespace tarnwick
