#include "graph/from_ast.h"

#include "error_payload.h"
#include "graph/build.h"
#include "graph/clean_up.h"

namespace tarnwick {

namespace {

// The clean-up's error with what its junction stands for in the source, when that is known.
ConversionError with_origin(ConversionError error, JunctionOrigins& origins) {
  const auto* outgoing = payload_if<error::UnexpectedOutgoingEdge>(error);
  if (outgoing == nullptr) return error;
  auto origin = origins.find(outgoing->node);
  if (origin == origins.end()) return error;
  error::UnexpectedOutgoingEdge explained = *outgoing;
  explained.origin = std::move(origin->second);
  return make_error(std::move(explained));
}

}  // namespace

std::expected<Graph, ConversionError> from_ast(AstRef root, std::string_view source,
                                               std::string_view source_name,
                                               std::vector<ByteRange>* node_sources) {
  auto graph = build_graph(*root, source, source_name, nullptr, node_sources);
  if (!graph) return graph;
  auto cleaned = clean_up(*graph);
  if (cleaned) return graph;
  // Only a failing clean-up needs to know what its junction stands for: the same tree builds
  // the same graph again, this time noting what each label and case junction stands for.
  *graph = Graph();
  JunctionOrigins origins;
  if (auto again = build_graph(*root, source, source_name, &origins); !again)
    return std::unexpected(std::move(again.error()));
  return std::unexpected(with_origin(std::move(cleaned.error()), origins));
}

}  // namespace tarnwick
