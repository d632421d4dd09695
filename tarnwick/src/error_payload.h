// The payloads of ConversionError's kinds, inside the library.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "tarnwick/conversion_error.h"

namespace tarnwick {

class Graph;  // The flow graph, carried whole by the two graph error kinds.

// What the junction of a goto label or a case value stands for in the source, so that a
// clean-up failing on it can be explained in the source's terms.
struct JunctionOrigin {
  JunctionOrigin(bool is_case, std::string text) : is_case(is_case), text(std::move(text)) {}

  bool is_case;      // a case value of a switch (or "default"), else a goto label
  std::string text;  // the label or the case text
  std::optional<DiagnosticSpan> written;     // where a case value is written in its switch
  std::optional<DiagnosticSpan> first_goto;  // the first goto statement leading to it
  std::vector<DiagnosticSpan> definitions;   // where it stands before a statement, first two
};

// The kinds of ConversionError, each with the payload it owns, in ErrorKind's order.
namespace error {
struct GrammarRejected {
  std::uint32_t version;  // the grammar's language version that tree-sitter refused
};
struct NodeTextNotUtf8 {
  Utf8Error error;         // in the node's bytes
  std::size_t node_start;  // the offset of the node's first byte in the source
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
  UnexpectedOutgoingEdge(std::uint32_t node, std::vector<std::uint32_t> neighbors,
                         std::shared_ptr<const Graph> graph,
                         std::optional<JunctionOrigin> origin = std::nullopt)
      : node(node),
        neighbors(std::move(neighbors)),
        graph(std::move(graph)),
        origin(std::move(origin)) {}

  std::uint32_t node;                    // the junction that does not have exactly one successor
  std::vector<std::uint32_t> neighbors;  // its successors, most recently linked first
  std::shared_ptr<const Graph> graph;    // a copy of the graph before the failing step, never null
  std::optional<JunctionOrigin> origin;  // the junction's label or case, added by from_ast
};
struct OutOfMemory {};
struct NoFunctionAtPosition {
  DiagnosticSpan span;  // the byte offset sought, length 0
};
}  // namespace error

namespace detail {
struct ErrorPayload {
  using Variant =
      std::variant<error::GrammarRejected, error::NodeTextNotUtf8, error::SourceNotUtf8,
                   error::NoLabelScope, error::TargetFunctionNotFound, error::DeclaratorNotFound,
                   error::ChildNotFound, error::ParseFailed, error::GarbageToken,
                   error::UnexpectedContinue, error::UnexpectedBreak, error::UnexpectedDummyAstNode,
                   error::UnexpectedDummyGraphNode, error::UnexpectedOutgoingEdge,
                   error::OutOfMemory, error::NoFunctionAtPosition>;
  Variant kind;
  std::optional<DiagnosticSpan> syntax_error{};  // in the function that failed to chart
};
}  // namespace detail

// A ConversionError of the given kind and payload.
template <class K>
ConversionError make_error(K payload) {
  return ConversionError(
      std::make_shared<const detail::ErrorPayload>(detail::ErrorPayload{std::move(payload)}));
}

// `e` with the syntax error of the function whose chart it failed, when there is one.
ConversionError with_syntax_error(const ConversionError& e, std::optional<DiagnosticSpan> syntax);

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
