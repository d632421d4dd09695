// A desktop web-view shell: one native window showing a page served from the program's own
// assets, with the page services the page may use (command calls, a save dialog, writing the
// file chosen there). The platform's web view stays behind this interface; only the backend
// (webkitgtk/) knows it.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tarnwick::shell {

// A file served to the page.
struct Asset {
  std::string content_type;
  std::string bytes;
};

// The asset at an absolute path such as "/index.html", or the description of why there is none.
using AssetLookup = std::function<std::expected<Asset, std::string>(std::string_view path)>;

// Answers one command call of the page (command name, JSON text of the argument object) with the
// command's text result or its failure text. Called on a thread of the shell's own, never the
// window's, one call at a time in the order the page made them.
using CommandHandler =
    std::function<std::expected<std::string, std::string>(std::string_view, std::string_view)>;

struct Identity {
  std::string name;
  std::string version;
  std::string description;
  std::string authors;
};

struct WindowSettings {
  std::string label;
  std::string entry;  // the page's entry document, relative to the page origin
  std::string title;
  double width = 800;  // logical pixels
  double height = 600;
  bool resizable = true;
  bool fullscreen = false;
  bool maximized = false;
  bool visible = true;
  bool focused = true;
  bool decorated = true;
  bool transparent = false;
  bool always_on_top = false;
  bool skip_taskbar = false;
};

// An image of 8-bit RGBA pixels, rows top to bottom without padding; views constant data.
struct Icon {
  int width = 0;
  int height = 0;
  std::span<const std::uint8_t> rgba;
};

// Everything the shell needs to open the window.
struct Context {
  Identity identity;
  WindowSettings window;
  AssetLookup assets;
  Icon icon;
};

// Configures and runs the application.
class Builder {
 public:
  // Default settings: the command handler refuses every call.
  Builder();

  // Replaces the command handler.
  Builder& command_handler(CommandHandler handler);

  // Sets what is called, on the window's thread, when the page's process was lost and the page
  // is being loaded again (the default does nothing).
  Builder& on_page_restarted(std::function<void()> restarted);

  // Opens the window of `context`, serves its page and runs the event loop on this thread until
  // the window is closed. A page whose process is lost is loaded again, up to a few times in a
  // short while. Returns nothing when the window was closed, or the description of why the
  // shell could not start or stopped running (no display, the page lost too often).
  std::expected<void, std::string> run(const Context& context) &&;

 private:
  CommandHandler handler_;
  std::function<void()> page_restarted_;
};

}  // namespace tarnwick::shell
