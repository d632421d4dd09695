#include "shell.h"

#include <utility>

namespace tarnwick::shell {

// A call is always answered, so the page's promise never hangs, even before a handler is set.
Builder::Builder()
    : handler_(
          [](std::string_view name, std::string_view) -> std::expected<std::string, std::string> {
            return std::unexpected("command " + std::string(name) + " has no handler");
          }),
      page_restarted_([] {}) {}

Builder& Builder::command_handler(CommandHandler handler) {
  handler_ = std::move(handler);
  return *this;
}

Builder& Builder::documents(DocumentHandlerFactory make) {
  documents_ = std::move(make);
  return *this;
}

Builder& Builder::on_page_restarted(std::function<void()> restarted) {
  page_restarted_ = std::move(restarted);
  return *this;
}

}  // namespace tarnwick::shell
