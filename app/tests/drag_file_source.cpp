// Test helper: a small window at x = 900 from which the file FILE can be dragged with the
// mouse, offered as text/uri-list the way file managers offer files. Reports on standard output,
// one line each, "ready" once its window is shown, and the drag's "drag-begin", "drag-failed
// REASON" (refused, or dropped nowhere) and "drag-end", so a test can tell that a drag happened.
// Usage: drag_file_source FILE
#include <gtk/gtk.h>

#include <cstdio>
#include <iterator>
#include <string>

namespace {

void report(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

void on_begin(GtkWidget*, GdkDragContext*, gpointer) {
  report("drag-begin");
}

gboolean on_failed(GtkWidget*, GdkDragContext*, GtkDragResult result, gpointer) {
  const char* reasons[] = {"success",         "no-target",   "user-cancelled",
                           "timeout-expired", "grab-broken", "error"};
  const auto index = static_cast<std::size_t>(result);
  const std::string line =
      std::string("drag-failed ") + (index < std::size(reasons) ? reasons[index] : "unknown");
  report(line.c_str());
  return FALSE;
}

void on_end(GtkWidget*, GdkDragContext*, gpointer) {
  report("drag-end");
}

gboolean on_mapped(GtkWidget*, GdkEvent*, gpointer) {
  report("ready");
  return FALSE;
}

void offer_uri(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer uri) {
  const char* uris[] = {static_cast<const char*>(uri), nullptr};
  gtk_selection_data_set_uris(data, const_cast<char**>(uris));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: drag_file_source FILE\n");
    return 2;
  }
  gtk_init(nullptr, nullptr);
  g_autoptr(GFile) file = g_file_new_for_commandline_arg(argv[1]);
  g_autofree char* uri = g_file_get_uri(file);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "drag source");
  gtk_window_set_default_size(GTK_WINDOW(window), 200, 200);
  gtk_window_move(GTK_WINDOW(window), 900, 0);
  GtkWidget* area = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(window), area);
  GtkTargetEntry target = {const_cast<char*>("text/uri-list"), 0, 0};
  gtk_drag_source_set(area, GDK_BUTTON1_MASK, &target, 1, GDK_ACTION_COPY);
  g_signal_connect(area, "drag-data-get", G_CALLBACK(offer_uri), uri);
  g_signal_connect(area, "drag-begin", G_CALLBACK(on_begin), nullptr);
  g_signal_connect(area, "drag-failed", G_CALLBACK(on_failed), nullptr);
  g_signal_connect(area, "drag-end", G_CALLBACK(on_end), nullptr);
  g_signal_connect(window, "map-event", G_CALLBACK(on_mapped), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
