#include "shell.h"

#include <utility>

namespace tarnwick::shell {
namespace {

// Without the application's handler the window has no files: it takes no drop and closes at once.
class NoDocuments final : public DocumentHandler {
 public:
  void page_request(std::string_view action, std::string_view, Reply reply) override {
    reply(std::unexpected("document " + std::string(action) + " has no handler"));
  }
  bool close_requested() override { return true; }
  bool takes_drop(const std::vector<std::string>&) override { return false; }
  void dropped(const std::vector<std::string>&) override {}
};

}  // namespace

// A call is always answered, so the page's promise never hangs, even before a handler is set.
Builder::Builder()
    : handler_(
          [](std::string_view name, std::string_view) -> std::expected<std::string, std::string> {
            return std::unexpected("command " + std::string(name) + " has no handler");
          }),
      page_restarted_([] {}),
      documents_([](Desktop&) { return std::make_unique<NoDocuments>(); }) {}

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
