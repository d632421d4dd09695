// The node pool: the statement tree's memory, taken in large blocks and released all at once.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace tarnwick {

// Blocks of memory handed out front to back and never reused piecemeal: each node (with its
// handle's counts) and each list of children takes a slice, and all blocks go with the last
// holder. The count needs no atomics, as a pool is used by one thread at a time: the one that
// makes nodes from it, then the one that takes them over after joining it (a large body's
// slices are made in pools of their own, on threads of their own).
// Inline but for new blocks: every node and list is allocated and released through it.
class NodePool {
 public:
  void retain() { ++holders_; }
  void release() {
    if (--holders_ == 0) destroy();
  }
  void* allocate(std::size_t bytes) {
    bytes = rounded(bytes);
    if (bytes > kBlockBytes) return ::operator new(bytes);  // a long list of children
    if (used_ + bytes > kBlockBytes) add_block();
    void* slice = blocks_.back().get() + used_;
    used_ += bytes;
    return slice;
  }
  void deallocate(void* slice, std::size_t bytes) {
    if (rounded(bytes) > kBlockBytes) ::operator delete(slice);
  }

 private:
  static constexpr std::size_t kBlockBytes = 64 * 1024;
  static constexpr std::size_t kAlign = alignof(std::max_align_t);
  static constexpr std::size_t rounded(std::size_t bytes) {
    return (bytes + kAlign - 1) / kAlign * kAlign;
  }
  void add_block();
  // Out of line: inlined into the standard library's handle code, GCC cannot follow the count
  // and warns of a use after free.
  [[gnu::noinline]] void destroy();

  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::size_t used_ = kBlockBytes;
  std::size_t holders_ = 0;
};

namespace detail {
// The pool of the innermost NodePoolScope open on this thread, or null.
extern thread_local constinit NodePool* current_node_pool;
}  // namespace detail

// While a scope is open on a thread, make_node() on that thread takes the nodes (and the lists of
// children made there) from one pool, which is freed when the last thing made from it is released
// (not the scope: nodes outlive it). A tree's nodes are thus allocated in large blocks instead
// of one by one. Scopes nest; the innermost one is used.
class NodePoolScope {
 public:
  NodePoolScope();
  NodePoolScope(const NodePoolScope&) = delete;
  NodePoolScope& operator=(const NodePoolScope&) = delete;
  ~NodePoolScope();

 private:
  NodePool* pool_;
  NodePool* outer_;
};

// Memory for the statement tree: from the pool of the NodePoolScope open on the thread when the
// allocator was made, so that what a tree holds lies beside its nodes and goes with them, or
// from the heap outside a scope. Every copy holds the pool, so the pool lives as long as
// anything made from it.
template <class T>
class TreeAllocator {
 public:
  using value_type = T;
  TreeAllocator() : pool_(detail::current_node_pool) { hold(); }
  TreeAllocator(const TreeAllocator& other) : pool_(other.pool_) { hold(); }
  template <class U>
  TreeAllocator(const TreeAllocator<U>& other) : pool_(other.pool()) {
    hold();
  }
  TreeAllocator& operator=(const TreeAllocator&) = delete;
  ~TreeAllocator() {
    if (pool_) pool_->release();
  }

  T* allocate(std::size_t n) {
    if (!pool_) return std::allocator<T>().allocate(n);
    return static_cast<T*>(pool_->allocate(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) {
    if (!pool_) return std::allocator<T>().deallocate(p, n);
    pool_->deallocate(p, n * sizeof(T));
  }
  NodePool* pool() const { return pool_; }
  template <class U>
  bool operator==(const TreeAllocator<U>& other) const {
    return pool_ == other.pool();
  }

 private:
  void hold() {
    if (pool_) pool_->retain();
  }
  NodePool* pool_;
};

}  // namespace tarnwick
