// A touchpad pinch over a web view reaches its page as "tarnwick-pinch" events, one per step of
// the gesture, at the element under the fingers, with the step's factor; and WebKit makes no
// zoom of its own out of it. The pinch is made of GDK events as GTK delivers them to the widget.
// Exits 0 when so, 1 with what the page saw otherwise. Needs a display.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <string>

#include "shell/webkitgtk/touchpad_pinch.h"

namespace {

constexpr char kPage[] =
    "<html><body style='margin:0'><div id='chart' style='position:absolute;left:100px;top:100px;"
    "width:200px;height:100px'></div><script>"
    "window.seen = [];"
    "addEventListener('tarnwick-pinch', (e) => seen.push(e.target.id + ' ' + "
    "e.detail.factor.toFixed(4) +"
    " ' ' + e.detail.x + ',' + e.detail.y));"
    "addEventListener('wheel', (e) => seen.push('wheel'));"
    "</script></body></html>";
constexpr char kExpected[] =
    "chart 1.5000 200,150|chart 1.3333 200,150|chart 0.5000 200,150 scale 1 zoom 1";

GtkWidget* view;
int status = 1;

void pinch(GdkTouchpadGesturePhase phase, double scale) {
  GdkEvent* event = gdk_event_new(GDK_TOUCHPAD_PINCH);
  GdkWindow* window = gtk_widget_get_window(view);
  event->touchpad_pinch.window = GDK_WINDOW(g_object_ref(window));
  event->touchpad_pinch.send_event = TRUE;
  event->touchpad_pinch.phase = phase;
  event->touchpad_pinch.n_fingers = 2;
  event->touchpad_pinch.time = GDK_CURRENT_TIME;
  event->touchpad_pinch.scale = scale;
  event->touchpad_pinch.x = 200;
  event->touchpad_pinch.y = 150;
  gdk_event_set_device(
      event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window))));
  gtk_widget_event(view, event);
  gdk_event_free(event);
}

void on_result(GObject* source, GAsyncResult* result, gpointer) {
  JSCValue* value =
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
  char* text = value ? jsc_value_to_string(value) : g_strdup("(no answer)");
  const std::string seen =
      text + std::string(" zoom ") +
      std::to_string(static_cast<int>(webkit_web_view_get_zoom_level(WEBKIT_WEB_VIEW(view))));
  status = seen == kExpected ? 0 : 1;
  if (status != 0)
    std::fprintf(stderr, "the page saw: %s\nexpected:     %s\n", seen.c_str(), kExpected);
  g_free(text);
  if (value) g_object_unref(value);
  gtk_main_quit();
}

gboolean read_back(gpointer) {
  webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view),
                                      "seen.join('|') + ' scale ' + visualViewport.scale", -1,
                                      nullptr, nullptr, nullptr, on_result, nullptr);
  return G_SOURCE_REMOVE;
}

gboolean make_pinches(gpointer) {
  pinch(GDK_TOUCHPAD_GESTURE_PHASE_BEGIN, 1);
  pinch(GDK_TOUCHPAD_GESTURE_PHASE_UPDATE, 1.5);
  pinch(GDK_TOUCHPAD_GESTURE_PHASE_UPDATE, 2);
  pinch(GDK_TOUCHPAD_GESTURE_PHASE_END, 2);
  // A second gesture counts from its own start.
  pinch(GDK_TOUCHPAD_GESTURE_PHASE_BEGIN, 1);
  pinch(GDK_TOUCHPAD_GESTURE_PHASE_UPDATE, 0.5);
  pinch(GDK_TOUCHPAD_GESTURE_PHASE_CANCEL, 0.5);
  g_timeout_add(1000, read_back, nullptr);
  return G_SOURCE_REMOVE;
}

void on_load(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  if (event == WEBKIT_LOAD_FINISHED) g_timeout_add(500, make_pinches, nullptr);
}

gboolean give_up(gpointer) {
  std::fprintf(stderr, "the page did not load\n");
  gtk_main_quit();
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 400, 300);
  view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  tarnwick::shell::webkitgtk::forward_touchpad_pinches(WEBKIT_WEB_VIEW(view));
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load), nullptr);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kPage, "tarnwick-test:///");
  gtk_widget_show_all(window);
  g_timeout_add_seconds(120, give_up, nullptr);
  gtk_main();
  gtk_widget_destroy(window);
  return status;
}
