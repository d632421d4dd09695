#include "node_pool.h"

namespace tarnwick {

void NodePool::add_block() {
  // Not zeroed: every slice is constructed before it is read.
  blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(kBlockBytes));
  used_ = 0;
}

void NodePool::destroy() {
  delete this;
}

namespace detail {
thread_local constinit NodePool* current_node_pool = nullptr;
}  // namespace detail

NodePoolScope::NodePoolScope() : pool_(new NodePool), outer_(detail::current_node_pool) {
  pool_->retain();
  detail::current_node_pool = pool_;
}

NodePoolScope::~NodePoolScope() {
  detail::current_node_pool = outer_;
  pool_->release();
}

}  // namespace tarnwick
