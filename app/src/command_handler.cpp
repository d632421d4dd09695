#include "command_handler.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "left_out_answer.h"
#include "optional_argument.h"
#include "tarnwick/convert.h"
#include "tarnwick/explain.h"
#include "tarnwick/generate.h"

namespace tarnwick::app {
namespace {

using Answer = std::expected<std::string, std::string>;
using nlohmann::json;

constexpr std::string_view kGenerateGraphviz = "generate_graphviz";
constexpr std::string_view kGenerateChart = "generate_chart";
constexpr std::string_view kTakeRestoredText = "take_restored_text";

constexpr std::string_view kRestoredNotice =
    "The editor's page stopped unexpectedly; your text was restored.";

// The string argument `code` of command `command`, or the failure text that says why there is
// none.
std::expected<std::string, std::string> read_code(std::string_view command,
                                                  std::string_view args_json) {
  try {
    return json::parse(args_json).at("code").get<std::string>();
  } catch (const json::exception& e) {
    return std::unexpected("invalid args `code` for command `" + std::string(command) +
                           "`: " + e.what());
  }
}

// Never throws: the texts come from a JSON string, and anything else would be replaced.
std::string to_text(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::expected<std::string, ConversionError> chart(const std::string& code) {
  return generate(code);
}

Answer generate_graphviz(const std::string& code) {
  auto dot = chart(code);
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
Answer generate_chart(const std::string& code, const Options& options) {
  auto done = convert(code, options);
  if (done)
    return to_text(json{{"ok", true},
                        {"dot", std::move(done->text)},
                        {"left_out", left_out_answer(done->left_out, code)}});
  json span = nullptr;
  if (const DiagnosticSpan* s = done.error().span()) span = span_of(s->offset, s->length);
  return to_text(json{{"ok", false},
                      {"message", done.error().message()},
                      {"span", std::move(span)},
                      {"explanation", explanation_of(done.error(), code)}});
}

// generate_chart's options beside `code`.
std::expected<Options, std::string> chart_options(std::string_view args_json) {
  const auto all = read_optional_argument<bool>(kGenerateChart, args_json, "all_statements");
  if (!all) return std::unexpected(all.error());
  return Options{.all_statements = all->value_or(false)};
}

}  // namespace

Answer Commands::handle(std::string_view name, std::string_view args_json) {
  if (name == kTakeRestoredText) {
    const auto code = restored_.take();
    return code ? to_text(json{{"code", *code}, {"notice", kRestoredNotice}}) : "null";
  }
  if (name != kGenerateGraphviz && name != kGenerateChart)
    return std::unexpected("command " + std::string(name) + " not found");
  const auto code = read_code(name, args_json);
  if (!code) return std::unexpected(code.error());
  restored_.remember(*code);
  if (name != kGenerateChart) return generate_graphviz(*code);
  const auto options = chart_options(args_json);
  if (!options) return std::unexpected(options.error());
  return generate_chart(*code, *options);
}

}  // namespace tarnwick::app
