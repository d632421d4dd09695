// Optional members of a command's JSON argument object.
#pragma once

#include <nlohmann/json.hpp>

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::app {

// The member `name` of the argument object `args_json` of command `command`, as a T; nothing
// when it is absent or null; the failure text "invalid args `NAME` for command `COMMAND`: ..."
// when it holds another type or `args_json` is no JSON object.
template <class T>
std::expected<std::optional<T>, std::string> read_optional_argument(std::string_view command,
                                                                    std::string_view args_json,
                                                                    std::string_view name) {
  try {
    const nlohmann::json args = nlohmann::json::parse(args_json);
    const auto member = args.find(name);
    if (member == args.end() || member->is_null()) return std::nullopt;
    return member->template get<T>();
  } catch (const nlohmann::json::exception& e) {
    return std::unexpected("invalid args `" + std::string(name) + "` for command `" +
                           std::string(command) + "`: " + e.what());
  }
}

}  // namespace tarnwick::app
