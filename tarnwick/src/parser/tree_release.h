// Releasing tree-sitter's syntax tree of a long text beside the work that follows the
// translation: the statement tree holds copies of all it needs, and the release of a large tree
// takes a tenth of the parse's time.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <optional>

#include "parser/ts_handles.h"

namespace tarnwick {

// Starts main(arg) on a new thread and stores its handle in `thread`; false, with main not
// run, when no thread can be started.
using ThreadStarter = bool (*)(pthread_t& thread, void* (*main)(void*), void* arg);
bool start_thread(pthread_t& thread, void* (*main)(void*), void* arg);

// A syntax tree being released on a thread of its own, which wait() and the destructor wait
// for, so that no work of the release outlives its handle.
class TreeRelease {
 public:
  TreeRelease() = default;
  // Releases `tree` on a thread that `starter` starts, or here and now when none can be started.
  explicit TreeRelease(TreePtr tree, ThreadStarter starter = start_thread);
  TreeRelease(TreeRelease&& other) noexcept : thread_(other.thread_) { other.thread_.reset(); }
  TreeRelease& operator=(TreeRelease&& other) noexcept;
  ~TreeRelease() { wait(); }

  // Returns once the tree is released.
  void wait();
  // True while a thread releasing the tree has not been waited for.
  bool pending() const { return thread_.has_value(); }

 private:
  std::optional<pthread_t> thread_;
};

// Texts from this many bytes on have their syntax trees released beside the caller: for shorter
// ones starting a thread and waiting for it cost more than the release itself (a text of 13 KB
// converted slower with the thread, one of 32 KB no slower; tarnwick_bench_generate).
inline constexpr std::size_t kReleaseBesideFromBytes = 24 * 1024;

// Releases the syntax tree of a text of `source_size` bytes: beside the caller when the tree is
// large enough to pay for starting a thread, here and now otherwise.
TreeRelease release_tree(TreePtr tree, std::size_t source_size);

}  // namespace tarnwick
