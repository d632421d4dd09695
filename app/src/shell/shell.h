// A desktop web-view shell: one native window showing a page served from the program's own
// assets, with the page services the page may use (command calls, a save dialog, writing the
// file chosen there). The platform's web view stays behind this interface; only the backend
// (webkitgtk/) knows it.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
  double min_width = 0;  // the smallest size the window may be made; 0: any
  double min_height = 0;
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

// A file dialog's file-type filter: its name and the extensions it shows, without the dot
// (none: every file).
struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;
};

// The user's answer to "save the unsaved edits first?".
enum class UnsavedChoice { Save, Discard, Cancel };

// The window's services for the application's own files. Every call is made on the window's
// thread, and every answer comes later, on that thread, at most once (never after the window
// has gone).
class Desktop {
 public:
  using Chosen = std::function<void(std::optional<std::string> path)>;
  using Text = std::function<void(std::expected<std::string, std::string> text)>;

  virtual ~Desktop() = default;
  // The native dialogs, modal to the window: the chosen path, or nothing when cancelled.
  virtual void choose_file_to_open(const std::string& title, const std::vector<FileFilter>& filters,
                                   Chosen chosen) = 0;
  // `folder` and `name` are suggestions; the dialog asks before it lets a file be replaced.
  virtual void choose_file_to_save(const std::string& title, const std::vector<FileFilter>& filters,
                                   const std::optional<std::string>& folder,
                                   const std::optional<std::string>& name, Chosen chosen) = 0;
  // Asks `question` ("Save changes to ...?") with the answers Save, Discard and Cancel.
  virtual void ask_unsaved(const std::string& question,
                           std::function<void(UnsavedChoice)> answered) = 0;
  virtual void set_title(const std::string& title) = 0;
  // Runs `work` on another thread, then `then` on the window's thread.
  virtual void in_background(std::function<void()> work, std::function<void()> then) = 0;
  // The editor's whole text, as the page has it now; or why the page could not give it. A page
  // that hangs may never answer (see after()).
  virtual void page_text(Text text) = 0;
  // Calls `then` once `delay` has passed, without holding up the window meanwhile.
  virtual void after(std::chrono::milliseconds delay, std::function<void()> then) = 0;
  // Hands the page the event `name` with its detail (JSON text).
  virtual void send_to_page(std::string_view name, std::string detail_json) = 0;
  // Closes the window, which ends the run.
  virtual void close_window() = 0;
};

// What the application does with files: the page's requests, closing the window and files
// dropped onto it. Called on the window's thread.
class DocumentHandler {
 public:
  using Reply = std::function<void(std::expected<std::string, std::string> answer)>;

  virtual ~DocumentHandler() = default;
  // A request of the page: `action` with its arguments (JSON text); `reply` gets the answer
  // (JSON text) or a failure text, exactly once unless the window closes first.
  virtual void page_request(std::string_view action, std::string_view args_json, Reply reply) = 0;
  // The user asked to close the window: true lets it close now; false keeps it, and the
  // handler may close it later (Desktop::close_window).
  virtual bool close_requested() = 0;
  // Whether files with these paths, dragged over the window, would be taken if dropped.
  virtual bool takes_drop(const std::vector<std::string>& paths) = 0;
  // The paths of a drop that takes_drop accepted.
  virtual void dropped(const std::vector<std::string>& paths) = 0;
  // The path of the file open in the window, if any (the dialogs that save a chart open in its
  // folder until a chart was saved elsewhere).
  virtual std::optional<std::string> opened_file() const { return std::nullopt; }
};

// Makes the application's document handler once the window's services exist; they outlive it.
using DocumentHandlerFactory = std::function<std::unique_ptr<DocumentHandler>(Desktop&)>;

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

  // Sets what handles the window's files (the default opens none, and the window closes at once).
  Builder& documents(DocumentHandlerFactory make);

  // Opens the window of `context`, serves its page and runs the event loop on this thread until
  // the window is closed. A page whose process is lost is loaded again, up to a few times in a
  // short while. Returns nothing when the window was closed, or the description of why the
  // shell could not start or stopped running (no display, the page lost too often).
  std::expected<void, std::string> run(const Context& context) &&;

 private:
  CommandHandler handler_;
  std::function<void()> page_restarted_;
  DocumentHandlerFactory documents_;
};

}  // namespace tarnwick::shell
