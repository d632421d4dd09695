#include "deep_stack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <set>
#include <thread>

namespace tarnwick {
namespace {

// Recursion far deeper than a thread's default stack allows, returning a move-only value.
std::unique_ptr<int> count_down(int n, std::set<std::thread::id>& threads) {
  threads.insert(std::this_thread::get_id());
  if (n == 0) return std::make_unique<int>(0);
  char frame[512];
  std::memset(frame, n & 0xff, sizeof frame);
  auto below = with_stack_room([&] { return count_down(n - 1, threads); });
  return std::make_unique<int>(*below + 1 + (frame[n % sizeof frame] != static_cast<char>(n)));
}

TEST(WithStackRoom, RecursesDeeperThanOneStackByMovingToNewOnes) {
  constexpr int kDepth = 200'000;  // about 100 MB of frames
  std::set<std::thread::id> threads;
  auto result = count_down(kDepth, threads);
  EXPECT_EQ(*result, kDepth);
  EXPECT_GT(threads.size(), 1u);
}

// Running out of memory deep down must reach the caller, not end the program on another thread.
TEST(WithStackRoom, AnExceptionOnANewStackReachesTheCaller) {
  std::set<std::thread::id> threads;
  std::function<int(int)> descend = [&](int n) -> int {
    threads.insert(std::this_thread::get_id());
    char frame[512];
    std::memset(frame, n & 0xff, sizeof frame);
    if (n == 0) throw std::bad_alloc();
    return with_stack_room([&] { return descend(n - 1); }) + frame[n % sizeof frame];
  };
  EXPECT_THROW(descend(100'000), std::bad_alloc);
  EXPECT_GT(threads.size(), 1u);
}

TEST(WithStackRoom, RunsInPlaceWhileThereIsRoom) {
  const auto caller = std::this_thread::get_id();
  std::thread::id ran_on;
  with_stack_room([&] { ran_on = std::this_thread::get_id(); });
  EXPECT_EQ(ran_on, caller);
  EXPECT_EQ(with_stack_room([] { return 42; }), 42);
}

}  // namespace
}  // namespace tarnwick
