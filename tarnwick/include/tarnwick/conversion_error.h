// The one error type of the conversion library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tarnwick {

class Graph;  // The flow graph, carried whole by the two graph error kinds.

// A byte offset and a byte length in the source.
struct DiagnosticSpan {
  std::size_t offset = 0;
  std::size_t length = 0;
  bool operator==(const DiagnosticSpan&) const = default;
};

// The source a diagnostic points into: the caller's source name and a copy of the whole text.
struct DiagnosticSource {
  std::string name;
  std::string text;
  bool operator==(const DiagnosticSource&) const = default;
};

// Why bytes are not UTF-8: the length of the valid prefix, and the length of the invalid
// sequence that follows it (absent when the bytes end inside a sequence).
struct Utf8Error {
  std::size_t valid_up_to = 0;
  std::optional<std::size_t> error_len;
  bool operator==(const Utf8Error&) const = default;
};

// The kinds of ConversionError, each with the payload it owns.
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

// A failed conversion. Owns its payload: it stays valid after the call that made it and after
// the caller released the source.
class ConversionError {
 public:
  using Payload =
      std::variant<error::GrammarRejected, error::NodeTextNotUtf8, error::SourceNotUtf8,
                   error::NoLabelScope, error::TargetFunctionNotFound, error::DeclaratorNotFound,
                   error::ChildNotFound, error::ParseFailed, error::GarbageToken,
                   error::UnexpectedContinue, error::UnexpectedBreak,
                   error::UnexpectedDummyAstNode, error::UnexpectedDummyGraphNode,
                   error::UnexpectedOutgoingEdge>;

  ConversionError(Payload payload) : payload_(std::move(payload)) {}

  const Payload& payload() const { return payload_; }

  // True when the error is of kind K.
  template <class K>
  bool is() const {
    return std::holds_alternative<K>(payload_);
  }
  // The payload of kind K, or null when the error is of another kind.
  template <class K>
  const K* get_if() const {
    return std::get_if<K>(&payload_);
  }

  // The display form: the kind's fixed message text. Never fails.
  std::string message() const;

  // The source and the statement's span, for the kinds that carry them; null otherwise.
  const DiagnosticSource* source() const;
  const DiagnosticSpan* span() const;

 private:
  Payload payload_;
};

}  // namespace tarnwick
