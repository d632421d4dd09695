// The flow graph builder: one statement at a time, between a source node and a sink node.
#pragma once

#include <expected>
#include <string_view>
#include <vector>

#include "ast.h"
#include "graph/graph.h"
#include "graph/graph_context.h"
#include "tarnwick/conversion_error.h"

namespace tarnwick {

// Builds the flow graph of the function body `root` without cleaning it up: Begin is node 0,
// End node 1, junctions everywhere. Fails with the first error of build(). When `origins` is
// given, it receives what the junctions of labels and case values stand for; when
// `node_sources` is, the source range each box and decision shows, by node slot (empty ranges
// for the terminals and junctions; slots past its end are junctions too).
std::expected<Graph, ConversionError> build_graph(const AstNode& root, std::string_view source,
                                                  std::string_view source_name,
                                                  JunctionOrigins* origins = nullptr,
                                                  std::vector<ByteRange>* node_sources = nullptr);

// Links the statement's labels into ctx.local_source, then builds the statement so that it is
// entered from ctx.local_source and its normal flow leads to ctx.local_sink. On success the
// context's position and jump targets are as they were. Returns the first error met.
std::expected<void, ConversionError> build(const AstNode& statement, GraphContext& ctx);

// build() of a child between `source` and `sink`, on a stack with room for it, so that nesting
// of any depth is safe. Restores ctx.local_source and ctx.local_sink afterwards.
std::expected<void, ConversionError> build_between(const AstNode& child, NodeIndex source,
                                                   NodeIndex sink, GraphContext& ctx);

}  // namespace tarnwick
