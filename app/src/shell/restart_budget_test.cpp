/*
 * Feeds RestartBudget made-up times instead of reading the clock, so a minute of losses is tested
 * without waiting.
 */
#include "restart_budget.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarnwick::shell {
namespace {

using namespace std::chrono_literals;

// The two lists run in parallel: restarted[i] is the answer expected for the loss at losses[i].
struct Case {
  const char* name;
  std::vector<int> losses;  // seconds after the start
  std::vector<bool> restarted;
};

class RestartBudgetTest : public testing::TestWithParam<Case> {};

// Three restarts per minute.
TEST_P(RestartBudgetTest, AllowsAFewRestartsInAShortTime) {
  const Case& c = GetParam();
  RestartBudget budget(3, 60s);
  // Only the differences between times matter to take(), so any fixed start will do.
  const auto start = RestartBudget::Clock::time_point{} + 1000h;
  std::vector<bool> restarted;
  for (int second : c.losses)
    restarted.push_back(budget.take(start + std::chrono::seconds(second)));
  EXPECT_EQ(restarted, c.restarted);
}

// In OldestOutOfTheMinute the loss at 0 is exactly 60 s old at second 60 and drops out, which
// leaves 20 and 40 and allows the restart; at 61 the restarts at 20, 40 and 60 fill the budget.
INSTANTIATE_TEST_SUITE_P(
    Losses, RestartBudgetTest,
    testing::Values(
        Case{"OneLoss", {0}, {true}}, Case{"FourAtOnce", {0, 0, 0, 0}, {true, true, true, false}},
        Case{"FourthWithinTheMinute", {0, 20, 40, 59}, {true, true, true, false}},
        Case{"OldestOutOfTheMinute", {0, 20, 40, 60, 61}, {true, true, true, true, false}},
        // A refused loss ends the program; were it to go on, refusals count nothing.
        Case{"RefusedCountNothing", {0, 1, 2, 3, 4, 60}, {true, true, true, false, false, true}},
        Case{"NowAndThen", {0, 100, 200, 300, 400}, {true, true, true, true, true}}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace tarnwick::shell
