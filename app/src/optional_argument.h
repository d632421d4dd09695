// Optional members of a command's JSON argument object.
#pragma once

#include <nlohmann/json.hpp>

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::app {

// The failure text of a bad argument: "invalid args `ARGUMENT` for command `COMMAND`: WHY".
inline std::string invalid_args(std::string_view argument, std::string_view command,
                                std::string_view why) {
  return "invalid args `" + std::string(argument) + "` for command `" + std::string(command) +
         "`: " + std::string(why);
}

// The member `name` of the argument object `args` of command `command`, as a T; nothing when it
// is absent or null; the failure text "invalid args `NAME` for command `COMMAND`: ..." when it
// holds another type.
template <class T>
std::expected<std::optional<T>, std::string> read_optional_argument(std::string_view command,
                                                                    const nlohmann::json& args,
                                                                    std::string_view name) {
  try {
    const auto member = args.find(name);
    if (member == args.end() || member->is_null()) return std::nullopt;
    return member->template get<T>();
  } catch (const nlohmann::json::exception& e) {
    return std::unexpected(invalid_args(name, command, e.what()));
  }
}

}  // namespace tarnwick::app
