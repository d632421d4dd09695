#include "command_handler.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "tarnwick/generate.h"

namespace tarnwick::app {
namespace {

constexpr std::string_view kGenerateGraphviz = "generate_graphviz";

// The string argument `code`, or the failure text that describes why there is none.
std::expected<std::string, std::string> read_code(std::string_view args_json) {
  try {
    return nlohmann::json::parse(args_json).at("code").get<std::string>();
  } catch (const nlohmann::json::exception& e) {
    return std::unexpected("invalid args `code` for command `generate_graphviz`: " +
                           std::string(e.what()));
  }
}

std::expected<std::string, std::string> generate_graphviz(const std::string& code) {
  auto dot = generate(code);
  if (!dot) return std::unexpected(dot.error().message());
  return std::move(*dot);
}

}  // namespace

std::expected<std::string, std::string> handle_command(std::string_view name,
                                                       std::string_view args_json) {
  if (name != kGenerateGraphviz)
    return std::unexpected("command " + std::string(name) + " not found");
  const auto code = read_code(args_json);
  if (!code) return std::unexpected(code.error());
  return generate_graphviz(*code);
}

}  // namespace tarnwick::app
