// Work done off the window's thread, and what follows it done back on that thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace tarnwick::shell::webkitgtk {

// Runs `work` on a thread of GLib's pool, then `then` on the main context's thread.
void run_in_background(std::function<void()> work, std::function<void()> then);

// Runs `work` on a thread of GLib's pool, then `then` with what it returned on the main
// context's thread.
template <class Work, class Then>
void compute_in_background(Work work, Then then) {
  auto result = std::make_shared<std::optional<std::invoke_result_t<Work&>>>();
  run_in_background([result, work = std::move(work)]() mutable { result->emplace(work()); },
                    [result, then = std::move(then)]() mutable { then(std::move(**result)); });
}

}  // namespace tarnwick::shell::webkitgtk
