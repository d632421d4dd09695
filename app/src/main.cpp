// tarnwick-gui: a code editor beside the live flowchart of its function `main`.
// Usage: tarnwick-gui [FILE]
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "command_handler.h"
#include "file_actions.h"
#include "shell/shell.h"
#include "startup_context.h"

namespace {

// The file to open at start, if one is named; nothing else is read from the command line.
std::optional<std::optional<std::filesystem::path>> startup_file(int argc, char** argv) {
  std::optional<std::filesystem::path> file;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
#ifdef TARNWICK_SHELL_AUTOMATION
    // WebKit's WebDriver starts the program it drives with this option.
    if (options && arg == "--automation") continue;
#endif
    if (options && arg == "--") {
      options = false;
    } else if (options && arg.starts_with('-') && arg != "-") {
      return std::nullopt;
    } else if (file) {
      return std::nullopt;
    } else {
      file = std::filesystem::path(arg);
    }
  }
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  const auto startup = startup_file(argc, argv);
  if (!startup) {
    std::cerr << "usage: tarnwick-gui [FILE]\n";
    return 2;
  }
  // Nothing else is configured at run time: all is fixed here.
  tarnwick::app::Commands commands;
  tarnwick::shell::Builder builder;
  builder.command_handler([&commands](std::string_view name, std::string_view args) {
    return commands.handle(name, args);
  });
  builder.on_page_restarted([&commands] { commands.page_restarted(); });
  builder.documents([&startup](tarnwick::shell::Desktop& desktop) {
    return std::make_unique<tarnwick::app::FileActions>(desktop, *startup);
  });
  const tarnwick::shell::Context context = tarnwick::app::startup_context();
  if (auto ran = std::move(builder).run(context); !ran) {
    std::cerr << "error while running tarnwick application: " << ran.error() << "\n";
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
