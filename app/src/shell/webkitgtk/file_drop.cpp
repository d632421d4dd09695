/*
 * Follows a drag with files through GTK's drag signals and lets the document handler decide on it.
 * The first motion of a drag asks for its URI list; the data arrives in a signal of its own, where
 * the verdict is stored for later motions to report. A drop is finished at once, or when the data
 * comes if it is still awaited. Drags without files are left to the web view.
 */
#include "file_drop.h"

namespace tarnwick::shell::webkitgtk {
namespace {

FileDrop* from(gpointer self) {
  return static_cast<FileDrop*>(self);
}

GdkAtom uri_list() {
  return gdk_atom_intern_static_string("text/uri-list");
}

bool carries_files(GdkDragContext* drag) {
  // Atoms are interned, so equal names give the same atom and comparing them needs no text.
  for (GList* target = gdk_drag_context_list_targets(drag); target; target = target->next)
    if (GDK_POINTER_TO_ATOM(target->data) == uri_list()) return true;
  return false;
}

// The local paths of a URI list; nothing when an entry is no local file.
std::vector<std::string> local_paths(GtkSelectionData* data) {
  std::vector<std::string> paths;
  g_auto(GStrv) uris = gtk_selection_data_get_uris(data);
  for (char** uri = uris; uri && *uri; ++uri) {
    g_autofree char* path = g_filename_from_uri(*uri, nullptr, nullptr);
    // One unusable entry empties the whole list: a local file together with a web link gives no
    // paths, and the drop is refused.
    if (!path || !g_utf8_validate(path, -1, nullptr)) return {};
    paths.emplace_back(path);
  }
  return paths;
}

}  // namespace

FileDrop::FileDrop(WebKitWebView* view, DocumentHandler& handler)
    : view_(add_ref(view)), handler_(handler) {
  g_signal_connect(view, "drag-motion", G_CALLBACK(on_motion), this);
  g_signal_connect(view, "drag-drop", G_CALLBACK(on_drop), this);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(on_data), this);
}

FileDrop::~FileDrop() {
  g_signal_handlers_disconnect_by_data(view_.get(), this);
}

// Returning TRUE keeps the web view's own handling away from drags with files. The paths are
// asked for once per drag; until they come, the drop is not offered.
gboolean FileDrop::on_motion(GtkWidget* widget, GdkDragContext* drag, gint, gint, guint time,
                             gpointer self) {
  if (!carries_files(drag)) return FALSE;
  FileDrop& drop = *from(self);
  if (drop.drag_.get() != drag) {
    // The state is reset before the data is asked for, because on_data ignores data for a drag
    // other than `drag_`.
    drop.drag_ = add_ref(drag);
    drop.verdict_ = Verdict::Asking;
    drop.dropped_ = false;
    drop.paths_.clear();
    gtk_drag_get_data(widget, drag, uri_list(), time);
  }
  gdk_drag_status(drag, drop.verdict_ == Verdict::Taken ? GDK_ACTION_COPY : GdkDragAction{}, time);
  return TRUE;
}

gboolean FileDrop::on_drop(GtkWidget*, GdkDragContext* drag, gint, gint, guint time,
                           gpointer self) {
  if (!carries_files(drag)) return FALSE;
  FileDrop& drop = *from(self);
  // Without a verdict the drop can't be finished yet; on_data sees `dropped_` and does it.
  if (drop.drag_.get() == drag && drop.verdict_ == Verdict::Asking)
    drop.dropped_ = true;
  else
    drop.finish_drop(drag, time);
  return TRUE;
}

void FileDrop::on_data(GtkWidget* widget, GdkDragContext* drag, gint, gint, GtkSelectionData* data,
                       guint, guint time, gpointer self) {
  FileDrop& drop = *from(self);
  // Data for a drag this did not ask about goes on to the web view.
  if (drop.drag_.get() != drag) return;
  // Keeps the answer to this class's own request from the web view's handler, which would
  // otherwise run next.
  g_signal_stop_emission_by_name(widget, "drag-data-received");
  drop.paths_ = local_paths(data);
  drop.verdict_ = !drop.paths_.empty() && drop.handler_.takes_drop(drop.paths_) ? Verdict::Taken
                                                                                : Verdict::Refused;
  if (drop.dropped_)
    drop.finish_drop(drag, time);
  else
    gdk_drag_status(drag, drop.verdict_ == Verdict::Taken ? GDK_ACTION_COPY : GdkDragAction{},
                    time);
}

void FileDrop::finish_drop(GdkDragContext* drag, guint time) {
  // The handler is asked again, since its answer may have changed after the verdict was stored. A
  // drag that is not `drag_` is refused.
  const bool taken =
      drag_.get() == drag && verdict_ == Verdict::Taken && handler_.takes_drop(paths_);
  gtk_drag_finish(drag, taken, FALSE, time);
  // The list is moved out and the drag let go before the handler runs, so a new drag starting
  // meanwhile can't change the paths it reads.
  const std::vector<std::string> paths = std::move(paths_);
  drag_.reset();
  if (taken) handler_.dropped(paths);
}

}  // namespace tarnwick::shell::webkitgtk
