// Files dragged onto the window: the document handler decides, from the files' paths, whether
// a drop is taken; anything else with files is refused before the web view sees it, so neither
// the page nor the web view's own drop handling (which would open the file) reacts to it.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "gobject_ptr.h"
#include "shell/shell.h"

namespace tarnwick::shell::webkitgtk {

class FileDrop {
 public:
  // Watches drags over `view`; `handler` must outlive this.
  FileDrop(WebKitWebView* view, DocumentHandler& handler);
  FileDrop(const FileDrop&) = delete;
  FileDrop& operator=(const FileDrop&) = delete;
  ~FileDrop();

 private:
  enum class Verdict { Asking, Taken, Refused };

  static gboolean on_motion(GtkWidget*, GdkDragContext*, gint, gint, guint time, gpointer self);
  static gboolean on_drop(GtkWidget*, GdkDragContext*, gint, gint, guint time, gpointer self);
  static void on_data(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData*, guint, guint time,
                      gpointer self);
  void finish_drop(GdkDragContext* drag, guint time);

  GObjectPtr<WebKitWebView> view_;
  DocumentHandler& handler_;
  // The drag whose paths were asked for (held, so that a new drag never has its address).
  GObjectPtr<GdkDragContext> drag_;
  Verdict verdict_ = Verdict::Asking;
  bool dropped_ = false;  // dropped before its paths had come
  std::vector<std::string> paths_;
};

}  // namespace tarnwick::shell::webkitgtk
