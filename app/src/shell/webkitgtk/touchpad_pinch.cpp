/*
 * Catches touchpad pinch events on the web view and turns each update into a script that
 * dispatches an event in the page. GTK reports the scale since the gesture began, so the previous
 * scale is stored on the view and the step is the quotient of the two.
 */
#include "touchpad_pinch.h"

#include <cstdio>
#include <string>

namespace tarnwick::shell::webkitgtk {
namespace {

// The gesture's scale at its previous step, per view (a pinch's scale counts from its start).
constexpr char kLastScale[] = "tarnwick-pinch-scale";

void dispatch(WebKitWebView* view, double factor, double x, double y) {
  char script[320];
  std::snprintf(script, sizeof script,
                "(() => { const at = document.elementFromPoint(%.2f, %.2f);"
                " at?.dispatchEvent(new CustomEvent('tarnwick-pinch',"
                " { bubbles: true, detail: { factor: %.9g, x: %.2f, y: %.2f } })) })()",
                x, y, factor, x, y);
  webkit_web_view_evaluate_javascript(view, script, -1, nullptr, nullptr, nullptr, nullptr,
                                      nullptr);
}

gboolean on_event(GtkWidget* widget, GdkEvent* event, gpointer) {
  if (event->type != GDK_TOUCHPAD_PINCH) return FALSE;
  const GdkEventTouchpadPinch& pinch = event->touchpad_pinch;
  auto* last = static_cast<double*>(g_object_get_data(G_OBJECT(widget), kLastScale));
  switch (pinch.phase) {
    case GDK_TOUCHPAD_GESTURE_PHASE_BEGIN:
      *last = 1;
      break;
    case GDK_TOUCHPAD_GESTURE_PHASE_UPDATE:
      // Scales of 1.2 and then 1.5 send the factors 1.2 and 1.25, whose product is 1.5 again. A
      // scale of 0 on either side sends nothing.
      if (*last > 0 && pinch.scale > 0)
        dispatch(WEBKIT_WEB_VIEW(widget), pinch.scale / *last, pinch.x, pinch.y);
      *last = pinch.scale;
      break;
    default:
      *last = 1;
  }
  // Keeps the web view's own zoom from also acting on the pinch.
  return TRUE;
}

}  // namespace

void forward_touchpad_pinches(WebKitWebView* view) {
  // The view owns the number and deletes it when it goes. It is set before the handler is
  // connected, which reads it without a null test.
  g_object_set_data_full(G_OBJECT(view), kLastScale, new double(1),
                         [](gpointer scale) { delete static_cast<double*>(scale); });
  g_signal_connect(view, "event", G_CALLBACK(on_event), nullptr);
}

}  // namespace tarnwick::shell::webkitgtk
