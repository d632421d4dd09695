// Sequences that split, join and reverse in logarithmic time (implicit treaps), for moving
// whole in-lists of edges at once.
#pragma once

#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace tarnwick {

// A pool of elements, each carrying a 32-bit value and a 64-bit stamp, arranged in sequences.
// A sequence is named by the handle of its root element; kEmpty names the empty sequence.
// Every operation consumes the sequences it is given and returns the ones it makes; an element
// belongs to exactly one sequence at a time. Reversing and stamping are lazy, so they cost
// O(1) until the elements are looked at; the other operations take expected O(log n).
class SequencePool {
 public:
  using Handle = std::uint32_t;
  static constexpr Handle kEmpty = std::numeric_limits<Handle>::max();

  // A new one-element sequence.
  Handle make(std::uint32_t value, std::int64_t stamp = 0);
  // The sequence a followed by b.
  Handle join(Handle a, Handle b);
  // The first `count` elements of s (all when s is shorter), and the rest.
  std::pair<Handle, Handle> split(Handle s, std::uint32_t count);
  // s in reverse order.
  Handle reverse(Handle s);
  // s with the element at position p stamped base + p.
  Handle stamp(Handle s, std::int64_t base);

  std::uint32_t size(Handle s) const { return s == kEmpty ? 0 : nodes_[s].size; }
  // The sequence that holds the element.
  Handle root(Handle element) const;
  // The element's position in its sequence.
  std::uint32_t rank(Handle element);
  std::uint32_t value(Handle element) const { return nodes_[element].value; }
  // The element's stamp (settles pending stamps above it).
  std::int64_t stamp_of(Handle element);

  // Calls f(element) for every element of s in order; value() and stamp_of() are exact there.
  template <class F>
  void for_each(Handle s, F&& f) {
    std::vector<Handle> path;
    for (Handle x = s; x != kEmpty || !path.empty();) {
      if (x != kEmpty) {
        push(x);
        path.push_back(x);
        x = nodes_[x].left;
      } else {
        x = path.back();
        path.pop_back();
        f(x);
        x = nodes_[x].right;
      }
    }
  }

 private:
  struct Node {
    Handle left = kEmpty, right = kEmpty, parent = kEmpty;
    std::uint32_t size = 1;
    std::uint32_t priority;
    std::uint32_t value;
    std::int64_t stamp;
    // Owed to the children, reversal first: the children of a node are already in their final
    // places, and its own stamp is final.
    bool reversed = false;
    bool stamped = false;
    std::int64_t stamp_base = 0, stamp_step = 1;  // position p gets stamp_base + p * stamp_step
  };

  void apply_reverse(Handle x);
  void apply_stamp(Handle x, std::int64_t base, std::int64_t step);
  void push(Handle x);
  // Sets x's size and its children's parent links.
  void update(Handle x);
  // Pushes everything owed on the way from the root down to the element.
  void settle(Handle element);
  Handle join_trees(Handle a, Handle b);
  std::pair<Handle, Handle> split_tree(Handle s, std::uint32_t count);
  Handle detach(Handle s) {
    if (s != kEmpty) nodes_[s].parent = kEmpty;
    return s;
  }

  std::vector<Node> nodes_;
  std::minstd_rand random_{20240601};
};

}  // namespace tarnwick
