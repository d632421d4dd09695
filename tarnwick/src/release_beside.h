// Releasing a large statement tree on a thread of its own while the caller goes on with work
// that no longer reads it: the release touches every node once more, a cache miss or two each in
// a tree this large.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "ast.h"

namespace tarnwick {

// Starts main(arg) on a new thread and stores its handle in `thread`; false, with main not
// run, when no thread can be started.
using ThreadStarter = bool (*)(pthread_t& thread, void* (*main)(void*), void* arg);
bool start_thread(pthread_t& thread, void* (*main)(void*), void* arg);

// What one owner holds, being released on a thread of its own, which wait() and the destructor
// wait for, so that no work of the release outlives its handle.
class ReleaseBeside {
 public:
  ReleaseBeside() = default;
  // Releases what `owner` holds on a thread that `starter` starts, or here and now when none can
  // be started. `Deleter` must be stateless.
  template <class T, class Deleter>
  explicit ReleaseBeside(std::unique_ptr<T, Deleter> owner, ThreadStarter starter = start_thread) {
    auto release = [](void* held) -> void* {
      Deleter()(static_cast<T*>(held));
      return nullptr;
    };
    pthread_t thread;
    if (!owner || !starter(thread, release, owner.get())) return;  // `owner` releases it here
    owner.release();
    thread_ = thread;
  }
  ReleaseBeside(ReleaseBeside&& other) noexcept : thread_(std::exchange(other.thread_, {})) {}
  ReleaseBeside& operator=(ReleaseBeside&& other) noexcept;
  ~ReleaseBeside() { wait(); }

  // Returns once all is released.
  void wait();
  // True while a thread releasing it has not been waited for.
  bool pending() const { return thread_.has_value(); }

 private:
  std::optional<pthread_t> thread_;
};

// Statement trees made from this many bytes on are released beside the caller: for smaller ones
// starting a thread and waiting for it cost about what the release itself does (0.03 ms for
// 1,000 statements, 0.6 ms for 10,000; tarnwick_bench_stages).
inline constexpr std::size_t kReleaseBesideFromBytes = 64 * 1024;

// Releases `tree`, which alone holds a statement tree made from `text_bytes` bytes: beside the
// caller when it is large enough to pay for starting a thread, here and now otherwise.
ReleaseBeside release_beside(AstRef tree, std::size_t text_bytes);

}  // namespace tarnwick
