// Owning handles for GLib and WebKit objects, so each is released on every path.
#pragma once

#include <glib-object.h>

#include <memory>

namespace tarnwick::shell::webkitgtk {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
// Holds one reference to a GObject.
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Takes one more reference to `object` and holds it.
template <class T>
GObjectPtr<T> add_ref(T* object) {
  return GObjectPtr<T>(static_cast<T*>(g_object_ref(object)));
}

}  // namespace tarnwick::shell::webkitgtk
