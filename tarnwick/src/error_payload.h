// The payloads of ConversionError's kinds, inside the library.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "tarnwick/conversion_error.h"

namespace tarnwick {

class Graph;  // The flow graph, carried whole by the two graph error kinds.

// The kinds of ConversionError, each with the payload it owns, in ErrorKind's order.
namespace error {
struct GrammarRejected {
  std::uint32_t version;  // the grammar's language version that tree-sitter refused
};
struct NodeTextNotUtf8 {
  Utf8Error error;
};
struct SourceNotUtf8 {
  std::string bytes;  // a copy of the whole source
  Utf8Error error;
};
struct NoLabelScope {};
struct TargetFunctionNotFound {
  std::string name;     // the name that was sought
  DiagnosticSpan span;  // offset 0, length of the name in bytes
};
struct DeclaratorNotFound {};
struct ChildNotFound {};
struct ParseFailed {};
struct GarbageToken {
  std::string kind;  // the syntax node's kind name
};
struct UnexpectedContinue {
  DiagnosticSource source;
  DiagnosticSpan span;  // the statement's bytes
};
struct UnexpectedBreak {
  DiagnosticSource source;
  DiagnosticSpan span;
};
struct UnexpectedDummyAstNode {
  DiagnosticSource source;
  DiagnosticSpan span;
};
struct UnexpectedDummyGraphNode {
  std::shared_ptr<const Graph> graph;  // a copy of the whole graph, never null
};
struct UnexpectedOutgoingEdge {
  std::uint32_t node;                    // the junction that does not have exactly one successor
  std::vector<std::uint32_t> neighbors;  // its successors, most recently linked first
  std::shared_ptr<const Graph> graph;    // a copy of the graph before the failing step, never null
};
}  // namespace error

namespace detail {
struct ErrorPayload {
  using Variant =
      std::variant<error::GrammarRejected, error::NodeTextNotUtf8, error::SourceNotUtf8,
                   error::NoLabelScope, error::TargetFunctionNotFound, error::DeclaratorNotFound,
                   error::ChildNotFound, error::ParseFailed, error::GarbageToken,
                   error::UnexpectedContinue, error::UnexpectedBreak, error::UnexpectedDummyAstNode,
                   error::UnexpectedDummyGraphNode, error::UnexpectedOutgoingEdge>;
  Variant kind;
};
}  // namespace detail

// A ConversionError of the given kind and payload.
template <class K>
ConversionError make_error(K payload) {
  return ConversionError(
      std::make_shared<const detail::ErrorPayload>(detail::ErrorPayload{std::move(payload)}));
}

// True when `e` is of kind K.
template <class K>
bool is(const ConversionError& e) {
  return std::holds_alternative<K>(detail::payload_of(e).kind);
}

// The payload of kind K, or null when `e` is of another kind.
template <class K>
const K* payload_if(const ConversionError& e) {
  return std::get_if<K>(&detail::payload_of(e).kind);
}

}  // namespace tarnwick
