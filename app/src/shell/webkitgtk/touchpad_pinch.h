// A touchpad pinch over the web view, handed to the page. WebKitGTK would take the gesture for
// its own zoom and the page would see nothing of it (no wheel event with ctrlKey as other
// engines send, no gesture events), so the pinch goes to the page as a "tarnwick-pinch" event
// instead, dispatched at the element under the fingers and bubbling, with detail { factor, x, y }:
// the zoom factor since the previous step of the gesture and the point in CSS pixels.
#pragma once

#include <webkit2/webkit2.h>

namespace tarnwick::shell::webkitgtk {

// Hands every touchpad pinch over `view` to its page as described above.
void forward_touchpad_pinches(WebKitWebView* view);

}  // namespace tarnwick::shell::webkitgtk
