// The flow graph builder's state for one conversion.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ast.h"
#include "error_payload.h"
#include "graph/graph.h"
#include "tarnwick/conversion_error.h"

namespace tarnwick {

// Label text to the junction that a goto or a switch comparison leads into.
using LabelScope = std::unordered_map<std::string, NodeIndex>;

// The junctions of goto labels and case values, each with what it stands for in the source.
using JunctionOrigins = std::unordered_map<NodeIndex, JunctionOrigin>;

// Sets sources[node] to `range`, growing `sources` as needed.
void note_source(std::vector<ByteRange>& sources, NodeIndex node, ByteRange range);

struct GraphContext {
  Graph graph;
  // Bottom: the function scope, holding every goto label; above it one scope per switch being
  // built, holding that switch's case texts.
  std::vector<LabelScope> label_scopes;
  std::optional<NodeIndex> break_target;     // none outside loops and switches
  std::optional<NodeIndex> continue_target;  // none outside loops
  NodeIndex global_begin = 0;
  NodeIndex global_end = 1;
  NodeIndex local_source = 0;    // where the statement being built is entered from
  NodeIndex local_sink = 1;      // where its normal flow leads
  std::string_view source_text;  // for the diagnostics of failing statements only
  std::string_view source_name;
  // When set, receives what the junctions of labels and case values stand for, to explain a
  // clean-up that fails on one of them.
  JunctionOrigins* junction_origins = nullptr;
  // By node slot, the source bytes each box and decision shows; null when nobody asked.
  std::vector<ByteRange>* node_sources = nullptr;

  // Notes what `node` shows in the source, when node_sources is asked for.
  void note_source(NodeIndex node, ByteRange range) {
    if (node_sources) tarnwick::note_source(*node_sources, node, range);
  }

  // What a construct changes while it builds its children and restores afterwards.
  struct Saved {
    NodeIndex local_source, local_sink;
    std::optional<NodeIndex> break_target, continue_target;
  };
  Saved save() const { return {local_source, local_sink, break_target, continue_target}; }
  void restore(const Saved& saved);

  // The node that `label` leads to, searching the innermost scope first; none if no scope has it.
  std::optional<NodeIndex> lookup_label(const std::string& label) const;
  // Records label → node in the function scope. Fails with NoLabelScope when there is no scope.
  std::expected<void, ConversionError> record_label(const std::string& label, NodeIndex node);

  // Notes that `junction` (a label's or case's, in junction_origins) stands before a statement
  // at `label`, or that the goto statement at `jump` leads to it; nothing without origins.
  void note_definition(NodeIndex junction, DiagnosticSpan label);
  void note_goto(NodeIndex junction, DiagnosticSpan jump);

  // An error of kind K (UnexpectedBreak, UnexpectedContinue or UnexpectedDummyAstNode) that
  // points at `statement` and owns a copy of the source.
  template <class K>
  ConversionError statement_error(const AstNode& statement) const {
    return make_error(K{DiagnosticSource{std::string(source_name), std::string(source_text)},
                        span_of(statement)});
  }

  // The statement's byte range as offset and length (0 when the range is reversed).
  static DiagnosticSpan span_of(const AstNode& statement);
};

}  // namespace tarnwick
