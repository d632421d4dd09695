// The window's services for the application's files (Desktop) on GTK and WebKitGTK.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>

#include "shell/shell.h"

namespace tarnwick::shell::webkitgtk {

class GtkDesktop final : public Desktop {
 public:
  // Serves `window` and the web view `view` in it; answers nothing once the window has gone
  // or this is destroyed.
  GtkDesktop(GtkWindow* window, WebKitWebView* view);
  GtkDesktop(const GtkDesktop&) = delete;
  GtkDesktop& operator=(const GtkDesktop&) = delete;
  ~GtkDesktop() override;

  void choose_file_to_open(const std::string& title, const std::vector<FileFilter>& filters,
                           Chosen chosen) override;
  void choose_file_to_save(const std::string& title, const std::vector<FileFilter>& filters,
                           const std::optional<std::string>& folder,
                           const std::optional<std::string>& name, Chosen chosen) override;
  void ask_unsaved(const std::string& question,
                   std::function<void(UnsavedChoice)> answered) override;
  void set_title(const std::string& title) override;
  void in_background(std::function<void()> work, std::function<void()> then) override;
  void page_text(Text text) override;
  void after(std::chrono::milliseconds delay, std::function<void()> then) override;
  void send_to_page(std::string_view name, std::string detail_json) override;
  void close_window() override;

 private:
  // `answer` wrapped so that it runs only while this serves a window; after a dialog, the
  // keys typed next go to the page again.
  template <class... Args>
  std::function<void(Args...)> guarded(std::function<void(Args...)> answer, bool refocus);
  static void on_window_destroyed(GtkWidget*, gpointer self);

  GtkWindow* window_;
  WebKitWebView* view_;
  std::shared_ptr<GtkDesktop*> alive_;  // late answers hold it weakly
};

}  // namespace tarnwick::shell::webkitgtk
