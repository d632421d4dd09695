// Recursion of any depth: the parser and the graph builder recurse once per nesting level of
// the source, and source can nest tens of thousands of levels deep. Wrapping each recursive
// step in with_stack_room() keeps it safe: when the current stack runs low, the step continues
// on a fresh thread with a large stack of its own, and the caller waits for it.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>

namespace tarnwick {
namespace detail {
// True when fewer bytes than a safe margin are left on the current thread's stack.
bool stack_is_low();
// Runs body(arg) on a new thread with a large stack and waits for it to finish; what it throws
// (such as std::bad_alloc) is thrown again on the caller's thread.
void run_on_new_stack(void (*body)(void*), void* arg);
}  // namespace detail

// Returns f(), run where there is enough stack for it.
template <class F>
auto with_stack_room(F&& f) -> std::invoke_result_t<F&> {
  using R = std::invoke_result_t<F&>;
  if (!detail::stack_is_low()) return f();
  if constexpr (std::is_void_v<R>) {
    detail::run_on_new_stack([](void* p) { (*static_cast<std::remove_reference_t<F>*>(p))(); }, &f);
  } else {
    struct Call {
      std::remove_reference_t<F>* f;
      std::optional<R> result;
    } call{&f, std::nullopt};
    detail::run_on_new_stack(
        [](void* p) {
          auto* c = static_cast<Call*>(p);
          c->result.emplace((*c->f)());
        },
        &call);
    return std::move(*call.result);
  }
}

}  // namespace tarnwick
