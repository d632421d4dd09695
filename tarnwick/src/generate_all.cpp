/*
 * Charts the function definitions of a source from a single syntax tree and a single UTF-8 check,
 * both shared by the whole loop. Each definition found has its body parsed and then drawn, and its
 * result, chart or error, joins the list in the order found.
 */
#include "tarnwick/generate_all.h"

#include <new>

#include "draw_chart.h"
#include "error_payload.h"
#include "parser/function_definitions.h"
#include "parser/grammar.h"
#include "parser/parse.h"
#include "parser/syntax_tree.h"
#include "utf8.h"
#include "without_throwing.h"

namespace tarnwick {

// The handler of this function-level try covers what runs outside without_throwing, such as
// growing the list; charts already made are then lost.
std::vector<FunctionChart> generate_all(std::string_view source, const Options& options) try {
  auto tree = parse_syntax(tree_sitter_cpp(), source);
  if (!tree) return {};
  const std::expected<void, Utf8Error> source_utf8 = check_utf8(source);
  const Coverage coverage = options.all_statements ? Coverage::All : Coverage::Basic;
  std::vector<FunctionChart> charts;
  for (FoundDefinition& found : find_definitions(ts_tree_root_node(tree->get()), source)) {
    // Memory running out in one chart fails that chart alone, as generate would.
    std::vector<LeftOut> left_out;
    std::optional<DiagnosticSpan> syntax_error;
    auto chart = without_throwing([&]() -> std::expected<std::string, ConversionError> {
      auto parsed = parse_body(found.head, found.body, source, coverage);
      if (!parsed) return std::unexpected(std::move(parsed.error()));
      auto text = draw_chart(std::move(parsed->body), source, source_utf8, options);
      if (!text) return std::unexpected(with_syntax_error(text.error(), parsed->syntax_error));
      // Set only after the drawing succeeded, so a failed chart is listed with nothing left out
      // and no syntax error beside it.
      left_out = std::move(parsed->left_out);
      syntax_error = parsed->syntax_error;
      return text;
    });
    charts.push_back({std::move(found.info), std::move(chart), std::move(left_out), syntax_error});
  }
  return charts;
} catch (const std::bad_alloc&) {
  return {};  // not even the list fits
}

}  // namespace tarnwick
