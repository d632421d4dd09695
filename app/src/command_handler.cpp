#include "command_handler.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "chart_text.h"
#include "left_out_answer.h"
#include "main_choice.h"
#include "optional_argument.h"
#include "syntax_error_answer.h"
#include "tarnwick/convert.h"
#include "tarnwick/explain.h"
#include "tarnwick/functions.h"
#include "tarnwick/generate.h"

namespace tarnwick::app {
namespace {

using Answer = std::expected<std::string, std::string>;
using nlohmann::json;

constexpr std::string_view kGenerateGraphviz = "generate_graphviz";
constexpr std::string_view kGenerateChart = "generate_chart";
constexpr std::string_view kTakeRestoredText = "take_restored_text";
constexpr std::string_view kListFunctions = "list_functions";
constexpr std::string_view kChartText = "chart_text";

constexpr std::string_view kRestoredNotice =
    "The editor's page stopped unexpectedly; your text was restored.";

// The call's argument object. A text that is no JSON fails as a bad `code`, the argument every
// command of the page sends.
std::expected<json, std::string> read_args(std::string_view command, std::string_view args_json) {
  try {
    return json::parse(args_json);
  } catch (const json::exception& e) {
    return std::unexpected(invalid_args("code", command, e.what()));
  }
}

// The string argument `code` of command `command`, or the failure text that says why there is
// none.
std::expected<std::string, std::string> read_code(std::string_view command, const json& args) {
  try {
    return args.at("code").get<std::string>();
  } catch (const json::exception& e) {
    return std::unexpected(invalid_args("code", command, e.what()));
  }
}

// The optional argument `function_at` of a chart command: absent or null charts `main`.
std::expected<std::optional<std::size_t>, std::string> read_function_at(std::string_view command,
                                                                        const json& args) {
  const auto member = args.find("function_at");
  if (member == args.end() || member->is_null()) return std::nullopt;
  // Offsets past what std::size_t holds arrive as floating-point numbers and fail here too.
  if (!member->is_number_unsigned())
    return std::unexpected(
        invalid_args("function_at", command,
                     "must be a byte offset (an integer from 0), but is " + member->dump()));
  return member->get<std::size_t>();
}

// Never throws: the texts come from a JSON string, and anything else would be replaced.
std::string to_text(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

Answer generate_graphviz(const std::string& code) {
  auto dot = generate(code);
  if (!dot) return std::unexpected(dot.error().message());
  return std::move(*dot);
}

json span_of(std::size_t offset, std::size_t length) {
  return json{{"offset", offset}, {"length", length}};
}

// The error in the user's terms: a headline, a note, and the bytes of the place it names.
json explanation_of(const ConversionError& error, const std::string& code) {
  const Explanation explained = explain(error, code);
  json place = nullptr;
  if (explained.location) place = span_of(explained.location->offset, explained.length);
  return json{{"headline", explained.headline}, {"note", explained.note}, {"span", place}};
}

// The outcome as a value the page reads: the failure is a result too, with its span and its
// explanation.
// Each node's DOT id with the bytes of `code` it shows.
json nodes_of(const std::vector<ChartNode>& nodes) {
  json listed = json::array();
  for (const ChartNode& node : nodes)
    listed.push_back(json{{"id", node.id},
                          {"offset", node.source.begin},
                          {"length", node.source.end - node.source.begin}});
  return listed;
}

Answer generate_chart(const std::string& code, const Options& options) {
  auto done = convert(code, options);
  if (!done) {
    if (auto main = listed_main(code, options, done.error()); !main)
      done = std::unexpected(std::move(main.error()));
    else if (*main)
      done = convert(code, **main);
  }
  if (done) {
    json answer{{"ok", true},
                {"dot", std::move(done->text)},
                {"left_out", left_out_answer(done->left_out, code)},
                {"nodes", nodes_of(done->nodes)}};
    if (done->syntax_error) answer["syntax_error"] = syntax_error_answer(*done->syntax_error, code);
    return to_text(answer);
  }
  // A function not found names no place in the code: its span covers as many bytes from the
  // start as the sought name has, which the page would mark as the failing statement.
  json span = nullptr;
  const DiagnosticSpan* s = done.error().span();
  if (s && done.error().kind() != ErrorKind::TargetFunctionNotFound)
    span = span_of(s->offset, s->length);
  return to_text(json{{"ok", false},
                      {"message", done.error().message()},
                      {"span", std::move(span)},
                      {"explanation", explanation_of(done.error(), code)}});
}

// The function choice of a chart command beside `code`: generate_chart's, also chart_text's.
std::expected<Options, std::string> chart_options(std::string_view command, const json& args) {
  const auto function_at = read_function_at(command, args);
  if (!function_at) return std::unexpected(function_at.error());
  const auto all = read_optional_argument<bool>(command, args, "all_statements");
  if (!all) return std::unexpected(all.error());
  return Options{
      .function_at = *function_at, .all_statements = all->value_or(false), .node_sources = true};
}

json range_of(const SourceRange& range) {
  return json{{"begin", range.begin}, {"end", range.end}};
}

Answer list_functions_of(const std::string& code) {
  json list = json::array();
  for (const FunctionInfo& f : list_functions(code))
    list.push_back(json{{"name", f.name},
                        {"qualified_name", f.qualified_name},
                        {"signature", f.signature},
                        {"line", f.line},
                        {"column", f.column},
                        {"definition", range_of(f.definition)},
                        {"body", range_of(f.body)}});
  return to_text(list);
}

}  // namespace

Answer Commands::handle(std::string_view name, std::string_view args_json) {
  if (name == kTakeRestoredText) {
    const auto code = restored_.take();
    return code ? to_text(json{{"code", *code}, {"notice", kRestoredNotice}}) : "null";
  }
  if (name != kGenerateGraphviz && name != kGenerateChart && name != kListFunctions &&
      name != kChartText)
    return std::unexpected("command " + std::string(name) + " not found");
  const auto args = read_args(name, args_json);
  if (!args) return std::unexpected(args.error());
  if (name == kListFunctions) {
    // The text of the chart asked for just before, which the page need not post again.
    const auto of_last_chart = read_optional_argument<bool>(name, *args, "code_of_last_chart");
    if (!of_last_chart) return std::unexpected(of_last_chart.error());
    if (of_last_chart->value_or(false) && !args->contains("code")) {
      const auto latest = restored_.latest();
      if (!latest) return std::unexpected(invalid_args("code", name, "no chart was asked for yet"));
      return list_functions_of(*latest);
    }
  }
  const auto code = read_code(name, *args);
  if (!code) return std::unexpected(code.error());
  if (name == kListFunctions) return list_functions_of(*code);
  if (name == kChartText) {
    const auto options = chart_options(name, *args);
    if (!options) return std::unexpected(options.error());
    return chart_text(*code, *options, *args);
  }
  restored_.remember(*code);
  if (name == kGenerateGraphviz) return generate_graphviz(*code);
  const auto options = chart_options(name, *args);
  if (!options) return std::unexpected(options.error());
  return generate_chart(*code, *options);
}

}  // namespace tarnwick::app
