#include "deep_stack.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <thread>

namespace tarnwick {
namespace {

using detail::ThreadRunner;

// The threads a recursion ran on, and the largest stack among the new ones.
struct Seen {
  std::mutex mutex;
  std::set<std::thread::id> threads;
  std::size_t largest_stack = 0;

  void here() {
    std::lock_guard lock(mutex);
    if (!threads.insert(std::this_thread::get_id()).second || threads.size() == 1) return;
    pthread_attr_t attr;
    ASSERT_EQ(pthread_getattr_np(pthread_self(), &attr), 0);
    void* addr;
    std::size_t size;
    pthread_attr_getstack(&attr, &addr, &size);
    pthread_attr_destroy(&attr);
    largest_stack = std::max(largest_stack, size);
  }
};

struct Bottom : std::runtime_error {
  int depth;
  explicit Bottom(int d) : std::runtime_error("bottom"), depth(d) {}
};

// Recursion far deeper than a thread's default stack allows, returning a move-only value; at
// depth `throw_at` it throws instead. Levels from `lower_from` down start threads with `lower`,
// the others with `upper`.
struct CountDown {
  int throw_at = -1;
  ThreadRunner upper = detail::run_on_thread;
  int lower_from = -1;
  ThreadRunner lower = detail::run_on_thread;
  Seen seen{};
  int deepest = 0;  // the lowest n reached

  std::unique_ptr<int> operator()(int n) {
    seen.here();
    deepest = n;
    if (n == throw_at) throw Bottom(n);
    if (n == 0) return std::make_unique<int>(0);
    char frame[512];
    std::memset(frame, n & 0xff, sizeof frame);
    auto below = with_stack_room([&] { return (*this)(n - 1); }, n <= lower_from ? lower : upper);
    return std::make_unique<int>(*below + 1 + (frame[n % sizeof frame] != static_cast<char>(n)));
  }
};

constexpr int kDepth = 200'000;  // about 100 MB of frames
constexpr std::size_t kMiB = 1024 * 1024;

TEST(WithStackRoom, RecursesDeeperThanOneStackByMovingToNewOnes) {
  CountDown count;
  auto result = count(kDepth);
  EXPECT_EQ(*result, kDepth);
  EXPECT_GT(count.seen.threads.size(), 1u);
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

// Thrown many threads down, caught by the caller, with its payload.
TEST(WithStackRoom, CarriesAnExceptionBackToTheCaller) {
  CountDown count{.throw_at = 10};
  try {
    count(kDepth);
    ADD_FAILURE() << "nothing thrown";
  } catch (const Bottom& bottom) {
    EXPECT_EQ(bottom.depth, 10);
  }
  EXPECT_GT(count.seen.threads.size(), 1u);
}

bool refuse(std::size_t, void (*)(void*), void*) {
  return false;
}

bool refuse_large(std::size_t stack_size, void (*main)(void*), void* arg) {
  return stack_size <= 4 * kMiB && detail::run_on_thread(stack_size, main, arg);
}

// A thread that cannot be had with a large stack is tried with smaller ones; when none can be
// had the recursion stops with StackRoomExhausted where the stack ran low, never going on in
// place, also when threads are already running above it.
TEST(WithStackRoom, ThreadsThatCannotStart) {
  CountDown smaller{.upper = refuse_large};
  EXPECT_EQ(*smaller(kDepth), kDepth);
  EXPECT_GT(smaller.seen.threads.size(), 2u);
  EXPECT_LE(smaller.seen.largest_stack, 4 * kMiB);

  CountDown none{.upper = refuse};
  EXPECT_THROW(none(kDepth), StackRoomExhausted);
  EXPECT_GT(none.deepest, 0);
  EXPECT_EQ(none.seen.threads.size(), 1u);

  CountDown half{.upper = refuse_large, .lower_from = kDepth / 2, .lower = refuse};
  EXPECT_THROW(half(kDepth), StackRoomExhausted);
  EXPECT_GT(half.deepest, 0);
  EXPECT_LT(half.deepest, kDepth / 2);
  EXPECT_GT(half.seen.threads.size(), 2u);
}

TEST(WithStackRoom, NoThreadAtAllFailsWithoutRunningTheBody) {
  bool ran = false;
  EXPECT_THROW(
      detail::run_on_new_stack([](void* p) { *static_cast<bool*>(p) = true; }, &ran, refuse),
      StackRoomExhausted);
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace tarnwick
