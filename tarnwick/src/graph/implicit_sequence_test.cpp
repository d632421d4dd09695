/*
 * Checks the pool against plain vectors of the same handles. The long test applies random
 * operations to both sides and compares them through the pool's queries; the short one covers the
 * empty handle.
 */
#include "graph/implicit_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace tarnwick {
namespace {

using Handle = SequencePool::Handle;

// Each sequence held twice: as a pool root and as a plain vector of its elements.
struct Model {
  Handle root;
  std::vector<Handle> elements;
};

// Random splits, joins, reversals and stampings, each followed by a check of every sequence
// touched (order, values, stamps, rank and root of each element) against the plain vectors.
TEST(ImplicitSequence, MatchesVectorsUnderRandomOperations) {
  // The fixed seed makes every run take the same steps, so a failure can be repeated.
  std::mt19937 random(7);
  SequencePool pool;
  std::vector<Model> sequences;
  std::vector<std::int64_t> stamps;  // by handle
  auto check = [&](const Model& s) {
    ASSERT_EQ(pool.size(s.root), s.elements.size());
    std::vector<Handle> seen;
    pool.for_each(s.root, [&](Handle h) {
      seen.push_back(h);
      // Asking for a stamp during the walk is fine: for_each has already pushed this element and
      // all its ancestors, so settle finds nothing owed and moves no links.
      EXPECT_EQ(pool.stamp_of(h), stamps[h]);
    });
    ASSERT_EQ(seen, s.elements);
    for (std::size_t p = 0; p < s.elements.size(); ++p) {
      const Handle h = s.elements[p];
      ASSERT_EQ(pool.rank(h), p);
      ASSERT_EQ(pool.root(h), s.root);
      ASSERT_EQ(pool.stamp_of(h), stamps[h]);
      ASSERT_EQ(pool.value(h), h * 3);
    }
  };
  auto pick = [&] { return static_cast<std::size_t>(random() % sequences.size()); };
  for (int step = 0; step < 5'000; ++step) {
    const int roll = static_cast<int>(random() % 100);
    // New elements stop at 400, except that one is still made when fewer than two sequences are
    // left, so that a join has two to choose from.
    if ((roll < 25 && stamps.size() < 400) || sequences.size() < 2) {
      // The pool hands out indices in order of creation, so the number of stamps so far is the
      // next handle.
      const auto h = static_cast<Handle>(stamps.size());
      stamps.push_back(static_cast<std::int64_t>(random() % 1000) - 500);
      ASSERT_EQ(pool.make(h * 3, stamps[h]), h);
      sequences.push_back({h, {h}});
    } else if (roll < 50) {
      std::size_t a = pick(), b = pick();
      // An element may be in only one sequence, so a sequence can't be joined to itself; the step
      // is given up.
      if (a == b) continue;
      Model& first = sequences[a];
      first.root = pool.join(first.root, sequences[b].root);
      first.elements.insert(first.elements.end(), sequences[b].elements.begin(),
                            sequences[b].elements.end());
      sequences.erase(sequences.begin() + static_cast<std::ptrdiff_t>(b));
      // Erasing b moves the later entries down by one: with a = 4 and b = 1, the joined sequence
      // is now at 3.
      check(sequences[a < b ? a : a - 1]);
    } else if (roll < 70) {
      Model& s = sequences[pick()];
      // The count runs from 0 to one past the size, so 3 elements give 0 to 4, which covers an
      // empty head, an empty tail and a count that is too large.
      const auto count = static_cast<std::uint32_t>(random() % (s.elements.size() + 2));
      auto [head, tail] = pool.split(s.root, count);
      const auto cut = s.elements.begin() + std::min<std::size_t>(count, s.elements.size());
      Model rest{tail, {cut, s.elements.end()}};
      s.elements.erase(cut, s.elements.end());
      s.root = head;
      check(s);
      check(rest);
      // This comes after both checks because push_back may move the vector's storage and leave s
      // dangling.
      if (rest.root != SequencePool::kEmpty) sequences.push_back(std::move(rest));
    } else if (roll < 85) {
      Model& s = sequences[pick()];
      s.root = pool.reverse(s.root);
      std::reverse(s.elements.begin(), s.elements.end());
      check(s);
    } else {
      Model& s = sequences[pick()];
      const std::int64_t base = static_cast<std::int64_t>(random() % 100'000) - 50'000;
      s.root = pool.stamp(s.root, base);
      // The pool stamps by current position, so the expected stamps follow the vector's present
      // order, whatever reversals came before.
      for (std::size_t p = 0; p < s.elements.size(); ++p)
        stamps[s.elements[p]] = base + static_cast<std::int64_t>(p);
      check(s);
    }
    // A split at 0 leaves s with the empty handle, and later steps should pick only sequences that
    // have elements.
    sequences.erase(std::remove_if(sequences.begin(), sequences.end(),
                                   [](const Model& s) { return s.root == SequencePool::kEmpty; }),
                    sequences.end());
    // An ASSERT that fails inside check leaves only the lambda, so the test itself has to stop
    // here.
    if (::testing::Test::HasFailure()) return;
  }
  // Sequences that later steps did not touch are checked once more, which shows whether work on
  // others disturbed them.
  for (const Model& s : sequences) check(s);
}

// Joining with kEmpty or splitting at 0 must hand back the very same handle, not just an equal
// sequence.
TEST(ImplicitSequence, EmptySequences) {
  SequencePool pool;
  const Handle one = pool.make(5);
  EXPECT_EQ(pool.join(SequencePool::kEmpty, one), one);
  EXPECT_EQ(pool.join(one, SequencePool::kEmpty), one);
  auto [none, all] = pool.split(one, 0);
  EXPECT_EQ(none, SequencePool::kEmpty);
  EXPECT_EQ(all, one);
  EXPECT_EQ(pool.size(SequencePool::kEmpty), 0u);
  EXPECT_EQ(pool.reverse(SequencePool::kEmpty), SequencePool::kEmpty);
  EXPECT_EQ(pool.stamp(SequencePool::kEmpty, 3), SequencePool::kEmpty);
}

}  // namespace
}  // namespace tarnwick
