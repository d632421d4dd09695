// Test helper: a small window at x = 900 from which the file FILE can be dragged with the
// mouse, offered as text/uri-list the way file managers offer files.
// Usage: drag_file_source FILE
#include <gtk/gtk.h>

#include <cstdio>

namespace {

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
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
