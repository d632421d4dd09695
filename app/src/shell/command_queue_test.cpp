#include "command_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

namespace tarnwick::shell {
namespace {

using namespace std::chrono_literals;
using Answer = CommandQueue::Answer;

// A handler that answers "NAME ARGS" on the thread it runs on, and waits for `gate` first when
// the command is "slow".
struct Handler {
  std::shared_future<void> gate;
  std::thread::id* ran_on;
  Answer operator()(std::string_view name, std::string_view args) const {
    *ran_on = std::this_thread::get_id();
    if (name == "slow") gate.wait();
    if (name == "fail") return std::unexpected("failed " + std::string(args));
    return std::string(name) + " " + std::string(args);
  }
};

TEST(CommandQueueTest, RunsCallsOffTheCallersThreadAndAnswersInOrder) {
  std::promise<void> open;
  std::thread::id ran_on;
  std::counting_semaphore<16> woken(0);
  CommandQueue queue(Handler{open.get_future().share(), &ran_on}, [&] { woken.release(); });

  std::vector<std::string> answers;
  const auto record = [&](Answer answer) {
    answers.push_back(answer ? *answer : "error: " + answer.error());
  };
  // The first call blocks its thread until the test opens the gate: pushing and delivering on
  // this thread go on meanwhile, as the window's events would.
  queue.push("slow", "1", record);
  queue.push("fail", "2", record);
  queue.push("fast", "3", record);
  EXPECT_FALSE(woken.try_acquire_for(50ms)) << "answered before the slow call ended";
  queue.deliver();
  EXPECT_TRUE(answers.empty());

  open.set_value();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(woken.try_acquire_for(10s));
  EXPECT_NE(ran_on, std::this_thread::get_id());
  queue.deliver();
  EXPECT_EQ(answers, (std::vector<std::string>{"slow 1", "error: failed 2", "fast 3"}));
  queue.deliver();
  EXPECT_EQ(answers.size(), 3u) << "each answer is delivered once";
}

TEST(CommandQueueTest, EndsWhileCallsAreStillQueued) {
  std::promise<void> open;
  std::thread::id ran_on;
  int replies = 0;
  std::thread opener;
  {
    CommandQueue queue(Handler{open.get_future().share(), &ran_on}, [] {});
    queue.push("slow", "", [&](Answer) { ++replies; });
    queue.push("fast", "", [&](Answer) { ++replies; });
    opener = std::thread([&] {
      std::this_thread::sleep_for(20ms);
      open.set_value();
    });
  }  // waits for the slow call, drops the other
  opener.join();
  EXPECT_EQ(replies, 0);
}

}  // namespace
}  // namespace tarnwick::shell
