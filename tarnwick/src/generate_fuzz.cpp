// libFuzzer target: any bytes through the whole conversion. The first byte picks the options;
// the rest is the source. A crash, a sanitizer report or a malformed result is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "tarnwick/convert.h"
#include "tarnwick/functions.h"
#include "tarnwick/generate.h"
#include "tarnwick/generate_all.h"

namespace {

// The outline: ranges inside the source and in order, bodies inside their definitions, each
// function charted from one parse as by its position.
void check_outline(std::string_view source, const tarnwick::Options& options) {
  const std::vector<tarnwick::FunctionInfo> functions = tarnwick::list_functions(source);
  std::size_t previous = 0;
  for (const tarnwick::FunctionInfo& f : functions) {
    const bool inside = f.definition.begin <= f.body.begin && f.body.begin <= f.body.end &&
                        f.body.end <= f.definition.end && f.definition.end <= source.size();
    if (!inside || f.definition.begin < previous || f.line == 0 || f.column == 0) std::abort();
    if (f.name.empty() || f.qualified_name.empty()) std::abort();
    previous = f.definition.begin;
  }
  const std::vector<tarnwick::FunctionChart> charts = tarnwick::generate_all(source, options);
  if (charts.size() != functions.size()) std::abort();
  if (charts.empty()) return;
  tarnwick::Options at = options;
  at.function_at = functions.back().definition.begin;
  auto alone = tarnwick::generate(source, at);
  if (alone.has_value() != charts.back().chart.has_value()) std::abort();
  if (alone ? *alone != *charts.back().chart
            : alone.error().message() != charts.back().chart.error().message())
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  const std::string_view source(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool tikz = flags & 1;
  const bool curly = flags & 2;
  // Bit 2 charts "f" instead of "main", so corpus entries can reach other lookups.
  const auto function = (flags & 4) ? std::optional<std::string_view>("f") : std::nullopt;
  // Bit 4 charts every statement.
  const bool all_statements = (flags & 16) != 0;
  // Bit 3 takes the outline's road: the listing, every chart of one parse, one by position.
  if (flags & 8) {
    check_outline(source,
                  {.format = tikz ? tarnwick::Format::Tikz : tarnwick::Format::Dot,
                   .edges = curly ? tarnwick::EdgeStyle::Curved : tarnwick::EdgeStyle::Polyline,
                   .all_statements = all_statements});
    return 0;
  }
  auto result = tarnwick::convert(
      source, {.function = function ? std::optional<std::string>(*function) : std::nullopt,
               .format = tikz ? tarnwick::Format::Tikz : tarnwick::Format::Dot,
               .edges = curly ? tarnwick::EdgeStyle::Curved : tarnwick::EdgeStyle::Polyline,
               .source_name = "fuzz.cpp",
               .all_statements = all_statements,
               .node_sources = true});
  if (!result) {
    // Rendering must hold for every error, and spans must lie inside the source they carry.
    const std::string message = result.error().message();
    if (message.empty()) std::abort();
    const auto* span = result.error().span();
    const auto* diagnostic_source = result.error().source();
    if (span && diagnostic_source && span->offset + span->length > diagnostic_source->text.size())
      std::abort();
    return 0;
  }
  // Left-out statements lie inside the source, in order, apart.
  std::size_t end = 0;
  for (const tarnwick::LeftOut& left : result->left_out) {
    if (left.span.offset < end || left.span.offset + left.span.length > source.size()) std::abort();
    end = left.span.offset + left.span.length;
  }
  // Every node shows bytes of the source; begin and end come first, the rest in slot order.
  std::size_t previous_slot = 1;
  for (std::size_t i = 0; i < result->nodes.size(); ++i) {
    const tarnwick::ChartNode& node = result->nodes[i];
    if (node.source.begin > node.source.end || node.source.end > source.size()) std::abort();
    const std::size_t slot = std::strtoull(node.id.c_str() + 1, nullptr, 10);
    if (node.id[0] != 'D' || (i < 2 ? slot != i : slot <= previous_slot)) std::abort();
    previous_slot = slot;
  }
  if (result->nodes.size() < 2) std::abort();
  const std::string_view text = result->text;
  const bool well_formed = tikz ? text.ends_with("\\end{document}\n  ")
                                : text.starts_with("digraph {\n") && text.ends_with("}\n");
  if (!well_formed) std::abort();
  return 0;
}
