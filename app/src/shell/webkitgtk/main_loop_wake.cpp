#include "main_loop_wake.h"

#include <utility>

namespace tarnwick::shell::webkitgtk {

MainLoopWake::MainLoopWake(std::function<void()> run) : run_(std::move(run)) {}

MainLoopWake::~MainLoopWake() {
  std::lock_guard lock(mutex_);
  if (source_) g_source_remove(source_);
}

// At high priority: an ordinary idle source waits behind WebKit's own dispatching and GTK's
// redraws, which put a millisecond or two between a command's end and its answer to the page.
void MainLoopWake::wake() {
  std::lock_guard lock(mutex_);
  if (!source_) source_ = g_idle_add_full(G_PRIORITY_HIGH, on_wake, this, nullptr);
}

gboolean MainLoopWake::on_wake(gpointer self) {
  auto& wake = *static_cast<MainLoopWake*>(self);
  {
    std::lock_guard lock(wake.mutex_);
    wake.source_ = 0;
  }
  wake.run_();
  return G_SOURCE_REMOVE;
}

}  // namespace tarnwick::shell::webkitgtk
