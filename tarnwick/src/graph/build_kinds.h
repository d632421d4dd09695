// The statement kinds of build() whose flow leaves the straight sequence. Each is entered with
// ctx.local_source and ctx.local_sink set and leaves the context as it found it on success.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ast.h"
#include "graph/graph_context.h"
#include "tarnwick/conversion_error.h"

namespace tarnwick {

// Links a junction for each of the statement's labels (found or newly recorded) into
// ctx.local_source. Fails with NoLabelScope when a label cannot be recorded.
std::expected<void, ConversionError> attach_labels(const AstNode& statement, GraphContext& ctx);

// Leads ctx.local_source into the label's junction; nothing flows into ctx.local_sink.
std::expected<void, ConversionError> build_goto(const AstNode& statement, const ast::Goto& jump,
                                                GraphContext& ctx);

// A box for the jump, led to ctx.break_target (or ctx.continue_target). Fails with
// UnexpectedBreak (UnexpectedContinue) pointing at `statement` when there is no target.
std::expected<void, ConversionError> build_break(const AstNode& statement, const ast::Break& jump,
                                                 GraphContext& ctx);
std::expected<void, ConversionError> build_continue(const AstNode& statement,
                                                    const ast::Continue& jump, GraphContext& ctx);

// Builds the body of a loop or switch between `entry` and `exit`, with break leading to the
// construct's successor ctx.local_sink and continue to `continue_target`; restores both targets.
std::expected<void, ConversionError> build_body(const AstNode& body, NodeIndex entry,
                                                NodeIndex exit,
                                                std::optional<NodeIndex> continue_target,
                                                GraphContext& ctx);

std::expected<void, ConversionError> build_while(const ast::While& loop, GraphContext& ctx);
std::expected<void, ConversionError> build_do_while(const ast::DoWhile& loop, GraphContext& ctx);
std::expected<void, ConversionError> build_for(const ast::For& loop, GraphContext& ctx);
std::expected<void, ConversionError> build_switch(const ast::Switch& choice, GraphContext& ctx);
// Like a While whose decision is the loop's head.
std::expected<void, ConversionError> build_range_for(const AstNode& statement,
                                                     const ast::RangeFor& loop, GraphContext& ctx);
// The try block, then a decision per handler ("was this caught?"): yes leads into the handler,
// no to the next decision; the last no, and each handler's end, lead to ctx.local_sink.
std::expected<void, ConversionError> build_try(const ast::Try& attempt, GraphContext& ctx);

// Adds the switch's comparisons "CONDITION == VALUE", one per entry of `values` (the case texts
// other than "default", in order), each leading with Branch true to the value's case node in
// `scope` and with Branch false to the next comparison; the last one's false branch leads to the
// default case node if `has_default`, else to `successor`. Without values, a junction leads
// there instead. Returns the entry node. `scope` must hold every value (and "default"). When
// `node_sources` is given, each comparison is noted there as showing its case value.
NodeIndex build_switch_chain(Graph& graph, const std::string& condition,
                             std::span<const Label* const> values, const LabelScope& scope,
                             bool has_default, NodeIndex successor,
                             std::vector<ByteRange>* node_sources = nullptr);

}  // namespace tarnwick
