// Recursion of any depth: the parser and the graph builder recurse once per nesting level of
// the source, and source can nest tens of thousands of levels deep. Wrapping each recursive
// step in with_stack_room() keeps it safe: when the current stack runs low, the step continues
// on a fresh thread with a stack of its own, and the caller waits for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

namespace tarnwick {

// Thrown by with_stack_room() when the stack runs low and no thread with a new one can be
// started: the nesting is too deep for the memory at hand. Running out of stack room is running
// out of memory, so it is a std::bad_alloc, which generate() returns as the error OutOfMemory.
class StackRoomExhausted : public std::bad_alloc {
 public:
  const char* what() const noexcept override;
};

namespace detail {
// Runs main(arg) on a new thread with a stack of `stack_size` bytes and waits for it to end;
// false, with main not run, when no such thread can be started. main must not throw.
using ThreadRunner = bool (*)(std::size_t stack_size, void (*main)(void*), void* arg);
bool run_on_thread(std::size_t stack_size, void (*main)(void*), void* arg);

// Frames at or above this address of the current thread's stack have a safe margin below them,
// as the last look at the stack found; the highest address before any look.
extern thread_local constinit std::uintptr_t roomy_above;
// stack_is_low() for a frame below roomy_above: looks at the stack and moves roomy_above.
bool stack_is_low_here(std::uintptr_t here);
// True when fewer bytes than a safe margin are left on the current thread's stack. Inline: it
// runs once per statement, and nearly always finds the frame above roomy_above.
inline bool stack_is_low() {
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  return here < roomy_above && stack_is_low_here(here);
}
// Runs body(arg) through `runner` on a new stack, trying smaller sizes when a thread with a
// large one cannot be had. Rethrows here whatever body threw; throws StackRoomExhausted,
// with body not run, when no size can be had.
void run_on_new_stack(void (*body)(void*), void* arg, ThreadRunner runner);
}  // namespace detail

// Returns f(), run where there is enough stack for it: here, or on a new thread the caller waits
// for. Whatever f throws is rethrown to the caller, on the caller's thread. Throws
// StackRoomExhausted, with f not run, when the stack is low and no new one can be had.
// `runner` starts the threads; tests replace it to make starting fail.
template <class F>
auto with_stack_room(F&& f, detail::ThreadRunner runner = detail::run_on_thread)
    -> std::invoke_result_t<F&> {
  using R = std::invoke_result_t<F&>;
  if (!detail::stack_is_low()) return f();
  if constexpr (std::is_void_v<R>) {
    detail::run_on_new_stack([](void* p) { (*static_cast<std::remove_reference_t<F>*>(p))(); }, &f,
                             runner);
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
        &call, runner);
    return std::move(*call.result);
  }
}

}  // namespace tarnwick
