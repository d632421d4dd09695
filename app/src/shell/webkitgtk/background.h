// Work done off the window's thread, and what follows it done back on that thread.
#pragma once

#include <functional>

namespace tarnwick::shell::webkitgtk {

// Runs `work` on a thread of GLib's pool, then `then` on the main context's thread.
void run_in_background(std::function<void()> work, std::function<void()> then);

}  // namespace tarnwick::shell::webkitgtk
