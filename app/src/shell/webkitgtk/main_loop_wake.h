// Gets a function run on the window's thread (the default GLib main context) soon after another
// thread asks for it, ahead of the main loop's other pending work.
#pragma once

#include <glib.h>

#include <functional>
#include <mutex>

namespace tarnwick::shell::webkitgtk {

class MainLoopWake {
 public:
  // `run` is called on the thread that runs the default main context, once for any number of
  // wake() calls made before it starts.
  explicit MainLoopWake(std::function<void()> run);
  MainLoopWake(const MainLoopWake&) = delete;
  MainLoopWake& operator=(const MainLoopWake&) = delete;
  // A wake still pending is dropped. Call it on the window's thread.
  ~MainLoopWake();

  // From any thread.
  void wake();

 private:
  static gboolean on_wake(gpointer self);

  std::function<void()> run_;
  std::mutex mutex_;
  guint source_ = 0;  // the pending wake, or 0
};

}  // namespace tarnwick::shell::webkitgtk
