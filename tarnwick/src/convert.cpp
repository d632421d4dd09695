/*
 * Turns the source of one function into a chart: it parses the function, draws its body and
 * returns the text with the statements left out, the sources of the nodes and any syntax error.
 * The work runs inside without_throwing.
 */
#include "tarnwick/convert.h"

#include "draw_chart.h"
#include "error_payload.h"
#include "parser/parse.h"
#include "utf8.h"
#include "without_throwing.h"

namespace tarnwick {
namespace {

std::expected<Conversion, ConversionError> convert_here(std::string_view source,
                                                        const Options& options) {
  const Coverage coverage = options.all_statements ? Coverage::All : Coverage::Basic;
  const std::optional<std::string_view> function =
      options.function ? std::optional<std::string_view>(*options.function) : std::nullopt;
  // A position wins over a name when the options give both.
  auto parsed = options.function_at ? parse_at(source, *options.function_at, coverage)
                                    : parse_function(source, function, coverage);
  if (!parsed) return std::unexpected(std::move(parsed.error()));
  std::vector<ChartNode> nodes;
  // Points at `nodes`, which stays empty unless node sources are asked for.
  const NodeSourcesRequest request{parsed->head, parsed->closing_brace, &nodes};
  // A parse failure takes precedence over bytes that are not UTF-8.
  auto text = draw_chart(std::move(parsed->body), source, check_utf8(source), options,
                         options.node_sources ? &request : nullptr);
  // The parse succeeded, so its syntax error would be lost here if the drawing error did not carry
  // it.
  if (!text) return std::unexpected(with_syntax_error(text.error(), parsed->syntax_error));
  return Conversion{std::move(*text), std::move(parsed->left_out), std::move(nodes),
                    parsed->syntax_error};
}

}  // namespace

std::expected<Conversion, ConversionError> convert(std::string_view source,
                                                   const Options& options) {
  return without_throwing([&] { return convert_here(source, options); });
}

}  // namespace tarnwick
