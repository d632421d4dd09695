// The one error type of the conversion library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tarnwick/export.h"

namespace tarnwick {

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

// What went wrong. New kinds may be added; code that switches over them needs a default.
enum class ErrorKind {
  GrammarRejected,           // tree-sitter refused the C++ grammar
  NodeTextNotUtf8,           // a text the chart needs is not UTF-8
  SourceNotUtf8,             // the source is not UTF-8
  NoLabelScope,              // a label had no scope to be recorded in
  TargetFunctionNotFound,    // no function of the sought name
  DeclaratorNotFound,        // a function definition without a declarator
  ChildNotFound,             // a syntax node lacks a part the chart needs
  ParseFailed,               // tree-sitter gave no syntax tree
  GarbageToken,              // a statement kind the parser does not translate (never returned)
  UnexpectedContinue,        // a continue outside any loop
  UnexpectedBreak,           // a break outside any loop or switch
  UnexpectedDummyAstNode,    // an untranslated statement used as a branch or loop body
  UnexpectedDummyGraphNode,  // a junction reached a writer
  UnexpectedOutgoingEdge,    // a junction without exactly one successor (goto, label, case)
  OutOfMemory,               // memory, or the stack room that deep nesting needs, ran out
  NoFunctionAtPosition,      // no listed function definition begins at Options::function_at
};

class ConversionError;
namespace detail {
struct ErrorPayload;
const ErrorPayload& payload_of(const ConversionError& error);
}  // namespace detail

// A failed conversion. Owns its payload: it stays valid after the call that made it and after
// the caller released the source. Copies are cheap and share the same immutable payload.
class TARNWICK_EXPORT ConversionError {
 public:
  // Made by the library only.
  explicit ConversionError(std::shared_ptr<const detail::ErrorPayload> payload);

  ErrorKind kind() const;

  // The display form: the kind's fixed message text. Never fails.
  std::string message() const;

  // The source and the statement's span, for the kinds that point at a statement
  // (UnexpectedContinue, UnexpectedBreak, UnexpectedDummyAstNode); null otherwise.
  // TargetFunctionNotFound has a span too (offset 0, the name's length) but no source, and so
  // has NoFunctionAtPosition (the position sought, length 0).
  const DiagnosticSource* source() const;
  const DiagnosticSpan* span() const;

  // Where the bytes stop being UTF-8, for NodeTextNotUtf8 and SourceNotUtf8; null otherwise.
  const Utf8Error* utf8_error() const;

  // The grammar's language version that tree-sitter refused, for GrammarRejected.
  std::optional<std::uint32_t> grammar_version() const;

  // The name that was sought, for TargetFunctionNotFound; empty otherwise.
  std::string_view target_name() const;

  // For UnexpectedOutgoingEdge: the junction's node index, and its successors' indices, most
  // recently linked first. Nothing and empty otherwise.
  std::optional<std::uint32_t> node() const;
  std::span<const std::uint32_t> neighbors() const;

  // The listing of the flow graph carried by UnexpectedOutgoingEdge and
  // UnexpectedDummyGraphNode (the text their messages end with); empty otherwise.
  std::string graph_listing() const;

  // The first syntax error in the charted function's definition (as Conversion::syntax_error
  // gives it), when the chart failed after the parser recovered from one: a misread macro may
  // have made the fault; null otherwise.
  const DiagnosticSpan* syntax_error() const;

 private:
  friend const detail::ErrorPayload& detail::payload_of(const ConversionError& error);
  std::shared_ptr<const detail::ErrorPayload> payload_;
};

}  // namespace tarnwick
