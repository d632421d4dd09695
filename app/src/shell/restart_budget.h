// How often a lost page may be loaded again: a page that is lost again at once every time
// would otherwise be reloaded forever.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>

namespace tarnwick::shell {

class RestartBudget {
 public:
  using Clock = std::chrono::steady_clock;

  // Allows at most `restarts` restarts within any span of `span`.
  RestartBudget(std::size_t restarts, Clock::duration span) : restarts_(restarts), span_(span) {}

  // Records that the page was lost at `now`; true when it may be loaded again.
  bool take(Clock::time_point now);

 private:
  std::size_t restarts_;
  Clock::duration span_;
  std::deque<Clock::time_point> recent_;  // the restarts within the last span, oldest first
};

}  // namespace tarnwick::shell
