/*
 * Answers questions about a failed conversion from one payload, which the error holds through a
 * shared pointer to const. The payload pairs a variant, whose active alternative is the kind of
 * failure, with an optional syntax error that stands apart from it. The accessors either visit the
 * variant, looking for a field by its name, or ask for one particular alternative, and give null
 * or empty when the kind has no such fact. An error with a syntax error added gets a payload of
 * its own.
 */
#include "tarnwick/conversion_error.h"

#include "error_payload.h"
#include "graph/graph_dump.h"

namespace tarnwick {
namespace {

// The graph dump comes last, so the text from "digraph {" to the end is what graph_listing()
// returns. A node with no neighbors gives "neighbors: [], graph: " before the dump.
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
std::string message_of(const error::GarbageToken& e) {
  return "garbage token " + e.kind;
}
std::string message_of(const error::TargetFunctionNotFound&) {
  return "target function not found";
}
std::string message_of(const error::NoFunctionAtPosition&) {
  return "no function definition begins at the given position";
}
std::string message_of(const error::DeclaratorNotFound&) {
  return "declarator not found";
}
std::string message_of(const error::ChildNotFound&) {
  return "child not found";
}
std::string message_of(const error::ParseFailed&) {
  return "treesitter parse failed";
}
std::string message_of(const error::UnexpectedContinue&) {
  return "unexpected continue";
}
std::string message_of(const error::UnexpectedBreak&) {
  return "unexpected break";
}
std::string message_of(const error::UnexpectedDummyAstNode&) {
  return "unexpected dummy ast node";
}
std::string message_of(const error::OutOfMemory&) {
  return "out of memory";
}
// The kinds that wrap a lower-level failure say only this; callers inspect the kind.
std::string message_of(const error::GrammarRejected&) {
  return "transparent";
}
std::string message_of(const error::NodeTextNotUtf8&) {
  return "transparent";
}
std::string message_of(const error::SourceNotUtf8&) {
  return "transparent";
}
std::string message_of(const error::NoLabelScope&) {
  return "transparent";
}

// The reference points into the payload, so it must not outlive the last error that shares it.
const detail::ErrorPayload::Variant& kind_of(const ConversionError& e) {
  return detail::payload_of(e).kind;
}

}  // namespace

namespace detail {
// Dereferences without a check: an error must be built with a payload that is not null.
const ErrorPayload& payload_of(const ConversionError& error) {
  return *error.payload_;
}
}  // namespace detail

ConversionError::ConversionError(std::shared_ptr<const detail::ErrorPayload> payload)
    : payload_(std::move(payload)) {}

// The payload variants are declared in ErrorKind's order.
ErrorKind ConversionError::kind() const {
  // A new kind has to take the same place in both lists, or the kinds after it are reported under
  // the wrong name.
  return static_cast<ErrorKind>(kind_of(*this).index());
}

std::string ConversionError::message() const {
  // Overload resolution picks the text, so each alternative of the variant needs a message_of of
  // its own.
  return std::visit([](const auto& e) { return message_of(e); }, kind_of(*this));
}

const DiagnosticSource* ConversionError::source() const {
  return std::visit(
      [](const auto& e) -> const DiagnosticSource* {
        // The test is for a member called `source`, so a payload type gains or loses this answer
        // by its field names alone. The lambda's explicit return type gives std::visit the one
        // result type it needs.
        if constexpr (requires { e.source; }) return &e.source;
        return nullptr;
      },
      kind_of(*this));
}

const DiagnosticSpan* ConversionError::span() const {
  return std::visit(
      [](const auto& e) -> const DiagnosticSpan* {
        if constexpr (requires { e.span; }) return &e.span;
        return nullptr;
      },
      kind_of(*this));
}

const Utf8Error* ConversionError::utf8_error() const {
  return std::visit(
      [](const auto& e) -> const Utf8Error* {
        if constexpr (requires { e.error; }) return &e.error;
        return nullptr;
      },
      kind_of(*this));
}

std::optional<std::uint32_t> ConversionError::grammar_version() const {
  if (const auto* e = payload_if<error::GrammarRejected>(*this)) return e->version;
  return std::nullopt;
}

std::string_view ConversionError::target_name() const {
  if (const auto* e = payload_if<error::TargetFunctionNotFound>(*this)) return e->name;
  return {};
}

std::optional<std::uint32_t> ConversionError::node() const {
  if (const auto* e = payload_if<error::UnexpectedOutgoingEdge>(*this)) return e->node;
  return std::nullopt;
}

std::span<const std::uint32_t> ConversionError::neighbors() const {
  // Also empty for an edge error without neighbors; node() tells that case from the other kinds.
  if (const auto* e = payload_if<error::UnexpectedOutgoingEdge>(*this)) return e->neighbors;
  return {};
}

const DiagnosticSpan* ConversionError::syntax_error() const {
  const auto& syntax = detail::payload_of(*this).syntax_error;
  return syntax ? &*syntax : nullptr;
}

ConversionError with_syntax_error(const ConversionError& e, std::optional<DiagnosticSpan> syntax) {
  // With nothing to add, the copy shares the payload of `e`, including a syntax error already
  // noted there.
  if (!syntax) return e;
  // Works on a copy, since other errors may share the payload and must not change with this one.
  detail::ErrorPayload payload = detail::payload_of(e);
  payload.syntax_error = syntax;
  return ConversionError(std::make_shared<const detail::ErrorPayload>(std::move(payload)));
}

std::string ConversionError::graph_listing() const {
  return std::visit(
      [](const auto& e) -> std::string {
        // The dump is made anew at each call, not stored.
        if constexpr (requires { e.graph; }) return graph_dump(*e.graph);
        return {};
      },
      kind_of(*this));
}

}  // namespace tarnwick
