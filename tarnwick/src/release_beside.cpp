#include "release_beside.h"

namespace tarnwick {
namespace {

// A release keeps its own stack on the heap, so a small one does; a small one is also more
// likely to be had where address space is limited.
constexpr std::size_t kStackSize = 256 * 1024;

}  // namespace

bool start_thread(pthread_t& thread, void* (*main)(void*), void* arg) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  const bool started = pthread_attr_setstacksize(&attr, kStackSize) == 0 &&
                       pthread_create(&thread, &attr, main, arg) == 0;
  pthread_attr_destroy(&attr);
  return started;
}

ReleaseBeside& ReleaseBeside::operator=(ReleaseBeside&& other) noexcept {
  if (this != &other) {
    wait();
    thread_ = std::exchange(other.thread_, {});
  }
  return *this;
}

void ReleaseBeside::wait() {
  if (!thread_) return;
  pthread_join(*thread_, nullptr);
  thread_.reset();
}

ReleaseBeside release_beside(AstRef tree, std::size_t text_bytes) {
  if (text_bytes < kReleaseBesideFromBytes) return {};  // `tree` releases it here
  // Without memory for the box, `tree` releases it here.
  std::unique_ptr<AstRef> box(new (std::nothrow) AstRef(std::move(tree)));
  return ReleaseBeside(std::move(box));
}

}  // namespace tarnwick
