// The flow graph builder: statement tree in, cleaned-up flow graph out.
#pragma once

#include <expected>
#include <string_view>
#include <vector>

#include "ast.h"
#include "graph/graph.h"
#include "tarnwick/conversion_error.h"

namespace tarnwick {

// Builds the flow graph of the function body `root` (Begin is node 0, End node 1) and cleans it
// up. Takes the handle over and releases the tree before returning. `source` and `source_name`
// serve only the diagnostics of UnexpectedBreak, UnexpectedContinue and UnexpectedDummyAstNode;
// UnexpectedOutgoingEdge comes from the clean-up, with the goto label or case value that its
// junction stands for, when it stands for one. `node_sources`, when given, receives what each
// box and decision shows in the source, by node slot (see build_graph).
std::expected<Graph, ConversionError> from_ast(AstRef root, std::string_view source,
                                               std::string_view source_name,
                                               std::vector<ByteRange>* node_sources = nullptr);

}  // namespace tarnwick
