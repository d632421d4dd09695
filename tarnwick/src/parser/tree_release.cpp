#include "parser/tree_release.h"

#include <utility>

namespace tarnwick {
namespace {

// The release walks the tree with a stack of its own on the heap, so a small stack does; a small
// one is also more likely to be had where address space is limited.
constexpr std::size_t kStackSize = 256 * 1024;

void* release(void* tree) {
  ts_tree_delete(static_cast<TSTree*>(tree));
  return nullptr;
}

}  // namespace

bool start_thread(pthread_t& thread, void* (*main)(void*), void* arg) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  const bool started = pthread_attr_setstacksize(&attr, kStackSize) == 0 &&
                       pthread_create(&thread, &attr, main, arg) == 0;
  pthread_attr_destroy(&attr);
  return started;
}

TreeRelease::TreeRelease(TreePtr tree, ThreadStarter starter) {
  pthread_t thread;
  if (!starter(thread, release, tree.get())) return;  // `tree` releases it here
  tree.release();
  thread_ = thread;
}

TreeRelease& TreeRelease::operator=(TreeRelease&& other) noexcept {
  if (this != &other) {
    wait();
    thread_ = std::exchange(other.thread_, std::nullopt);
  }
  return *this;
}

void TreeRelease::wait() {
  if (!thread_) return;
  pthread_join(*thread_, nullptr);
  thread_.reset();
}

TreeRelease release_tree(TreePtr tree, std::size_t source_size) {
  if (source_size < kReleaseBesideFromBytes) return TreeRelease();  // `tree` releases it here
  return TreeRelease(std::move(tree));
}

}  // namespace tarnwick
