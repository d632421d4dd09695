// The application's native commands, called by the page through the shell's command channel.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace tarnwick::app {

// Answers one call of command `name` with arguments `args_json` (the JSON text of the call's
// argument object): the command's text result, or its failure text. The one command,
// `generate_graphviz`, charts the function `main` of its argument `code` as DOT text and fails
// with the conversion error's message; any other name fails with "command NAME not found".
std::expected<std::string, std::string> handle_command(std::string_view name,
                                                       std::string_view args_json);

}  // namespace tarnwick::app
