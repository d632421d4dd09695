/*
 * Keeps each sequence as a binary tree in one shared node vector, where an element's position is
 * the number of elements to its left and random priorities keep the expected depth logarithmic.
 * Joining and splitting walk down the trees, calling push before a node's children are read or
 * changed and update afterwards. Reversing and stamping change only the root and leave a debt
 * there, which push hands down one level at a time.
 */
#include "graph/implicit_sequence.h"

namespace tarnwick {

SequencePool::Handle SequencePool::make(std::uint32_t value, std::int64_t stamp) {
  Node node;
  node.priority = static_cast<std::uint32_t>(random_());
  node.value = value;
  node.stamp = stamp;
  nodes_.push_back(node);
  return static_cast<Handle>(nodes_.size() - 1);
}

void SequencePool::apply_reverse(Handle x) {
  if (x == kEmpty) return;
  Node& n = nodes_[x];
  std::swap(n.left, n.right);
  n.reversed = !n.reversed;
  // The stamps owed below now run the other way, from the new first position.
  if (n.stamped) {
    // With base 10, step 1 and 4 elements, this gives base 13 and step -1, so every element keeps
    // the stamp it had before the reversal.
    n.stamp_base += n.stamp_step * (n.size - 1);
    n.stamp_step = -n.stamp_step;
  }
}

void SequencePool::apply_stamp(Handle x, std::int64_t base, std::int64_t step) {
  if (x == kEmpty) return;
  Node& n = nodes_[x];
  n.stamp = base + step * size(n.left);
  // A stamping covers the whole subtree, so it may overwrite an older one that is still owed.
  n.stamped = true;
  n.stamp_base = base;
  n.stamp_step = step;
}

void SequencePool::push(Handle x) {
  Node& n = nodes_[x];
  // The reversal must go down first: the owed stamps count positions in the reversed order, and
  // apply_reverse would turn them round again if the children already had them.
  if (n.reversed) {
    apply_reverse(n.left);
    apply_reverse(n.right);
    n.reversed = false;
  }
  if (n.stamped) {
    apply_stamp(n.left, n.stamp_base, n.stamp_step);
    // The right subtree starts after the left one and the node itself: with base 10, step 1 and 2
    // elements on the left, the node has 12 and the right side starts at 13.
    apply_stamp(n.right, n.stamp_base + n.stamp_step * (size(n.left) + 1), n.stamp_step);
    n.stamped = false;
  }
}

void SequencePool::update(Handle x) {
  Node& n = nodes_[x];
  n.size = 1 + size(n.left) + size(n.right);
  if (n.left != kEmpty) nodes_[n.left].parent = x;
  if (n.right != kEmpty) nodes_[n.right].parent = x;
}

SequencePool::Handle SequencePool::join_trees(Handle a, Handle b) {
  if (a == kEmpty) return b;
  if (b == kEmpty) return a;
  if (nodes_[a].priority > nodes_[b].priority) {
    push(a);
    nodes_[a].right = join_trees(nodes_[a].right, b);
    update(a);
    return a;
  }
  push(b);
  nodes_[b].left = join_trees(a, nodes_[b].left);
  update(b);
  return b;
}

std::pair<SequencePool::Handle, SequencePool::Handle> SequencePool::split_tree(
    Handle s, std::uint32_t count) {
  if (s == kEmpty) return {kEmpty, kEmpty};
  push(s);
  Node& n = nodes_[s];
  if (count <= size(n.left)) {
    auto [first, rest] = split_tree(n.left, count);
    nodes_[s].left = rest;
    update(s);
    return {first, s};
  }
  // The left subtree and s itself count towards the first part. With count 3 and 2 elements on the
  // left, 0 are still wanted from the right; a count past the end runs down to kEmpty and leaves
  // the second part empty.
  auto [first, rest] = split_tree(n.right, count - size(n.left) - 1);
  nodes_[s].right = first;
  update(s);
  return {s, rest};
}

SequencePool::Handle SequencePool::join(Handle a, Handle b) {
  return detach(join_trees(a, b));
}

std::pair<SequencePool::Handle, SequencePool::Handle> SequencePool::split(Handle s,
                                                                          std::uint32_t count) {
  auto [first, rest] = split_tree(s, count);
  // Either root may have been an inner node that still names its old parent, which would lead
  // root, rank and settle out of the sequence.
  return {detach(first), detach(rest)};
}

SequencePool::Handle SequencePool::reverse(Handle s) {
  apply_reverse(s);
  return s;
}

SequencePool::Handle SequencePool::stamp(Handle s, std::int64_t base) {
  apply_stamp(s, base, 1);
  return s;
}

SequencePool::Handle SequencePool::root(Handle element) const {
  while (nodes_[element].parent != kEmpty) element = nodes_[element].parent;
  return element;
}

void SequencePool::settle(Handle element) {
  std::vector<Handle> path;
  for (Handle x = element; x != kEmpty; x = nodes_[x].parent) path.push_back(x);
  // Root first, because a push can add to the debts of the next node on the path. Pushing never
  // changes parent links, so the path stays valid.
  for (auto it = path.rbegin(); it != path.rend(); ++it) push(*it);
}

std::uint32_t SequencePool::rank(Handle element) {
  // Sizes to the left and the left or right side of each ancestor count only once pending
  // reversals on the path are carried out.
  settle(element);
  std::uint32_t position = size(nodes_[element].left);
  for (Handle x = element; nodes_[x].parent != kEmpty; x = nodes_[x].parent) {
    const Node& up = nodes_[nodes_[x].parent];
    if (up.right == x) position += size(up.left) + 1;
  }
  return position;
}

std::int64_t SequencePool::stamp_of(Handle element) {
  settle(element);
  return nodes_[element].stamp;
}

}  // namespace tarnwick
