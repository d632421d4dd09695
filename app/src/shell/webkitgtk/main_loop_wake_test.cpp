/*
 * Checks when, where and how often MainLoopWake runs its function on the default main context. The
 * tests queue wakes first and then turn the loop by hand with run_pending, so nothing runs before
 * that call and the results can be compared exactly.
 */
#include "main_loop_wake.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace tarnwick::shell::webkitgtk {
namespace {

// Runs the default main context until nothing is ready.
void run_pending() {
  // FALSE makes an iteration return instead of waiting when nothing is ready, which ends the loop.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

// A competing idle source's priority; `name` becomes the last part of the test's name.
struct Queued {
  const char* name;
  gint priority;
};

class MainLoopWakeTest : public testing::TestWithParam<Queued> {};

// Work the main loop had queued before a command thread's answer was ready still lets the
// answer go first.
TEST_P(MainLoopWakeTest, RunsAheadOfWorkQueuedBefore) {
  std::vector<std::string> order;
  g_idle_add_full(
      GetParam().priority,
      [](gpointer data) {
        static_cast<std::vector<std::string>*>(data)->push_back("queued");
        return G_SOURCE_REMOVE;
      },
      &order, nullptr);
  MainLoopWake wake([&] { order.push_back("woken"); });
  // Joined before the loop runs, so both sources are pending by then and only their priorities
  // decide the order.
  std::thread([&] { wake.wake(); }).join();
  run_pending();
  EXPECT_EQ(order, (std::vector<std::string>{"woken", "queued"}));
}

// GLib runs lower numbers first. The closest rival here is G_PRIORITY_DEFAULT at 0, still behind
// the wake's G_PRIORITY_HIGH at -100.
INSTANTIATE_TEST_SUITE_P(Priorities, MainLoopWakeTest,
                         testing::Values(Queued{"idle", G_PRIORITY_DEFAULT_IDLE},
                                         Queued{"redraw", GDK_PRIORITY_REDRAW},
                                         Queued{"high_idle", G_PRIORITY_HIGH_IDLE},
                                         Queued{"default", G_PRIORITY_DEFAULT}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MainLoopWake, WakesFromSeveralThreadsRunOnceOnTheMainThread) {
  int runs = 0;
  std::thread::id ran_on;
  MainLoopWake wake([&] {
    ++runs;
    ran_on = std::this_thread::get_id();
  });
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back([&] { wake.wake(); });
  // With all four wakes made before the loop runs, they share one pending source, hence a single
  // run.
  for (auto& thread : threads) thread.join();
  run_pending();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ran_on, std::this_thread::get_id());
  // The first run cleared the pending mark, so this wake queues a new source.
  wake.wake();
  run_pending();
  EXPECT_EQ(runs, 2);
}

TEST(MainLoopWake, APendingWakeIsDroppedWithIt) {
  int runs = 0;
  {
    MainLoopWake wake([&] { ++runs; });
    // The scope ends with the wake still queued; a source left behind would call into the
    // destroyed object.
    wake.wake();
  }
  run_pending();
  EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace tarnwick::shell::webkitgtk
