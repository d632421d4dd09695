// tarnwick-gui: a code editor beside the live flowchart of its function `main`.
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <utility>

#include "command_handler.h"
#include "shell/shell.h"
#include "startup_context.h"

int main() {
  // The program reads no arguments, configuration files or saved state: all is fixed here.
  tarnwick::app::Commands commands;
  tarnwick::shell::Builder builder;
  builder.command_handler([&commands](std::string_view name, std::string_view args) {
    return commands.handle(name, args);
  });
  builder.on_page_restarted([&commands] { commands.page_restarted(); });
  const tarnwick::shell::Context context = tarnwick::app::startup_context();
  if (auto ran = std::move(builder).run(context); !ran) {
    std::cerr << "error while running tarnwick application: " << ran.error() << "\n";
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
