/*
 * Counts the granted restarts in a sliding window: one exactly span_ old has already left it, and
 * a refused one is never recorded.
 */
#include "restart_budget.h"

namespace tarnwick::shell {

bool RestartBudget::take(Clock::time_point now) {
  while (!recent_.empty() && now - recent_.front() >= span_) recent_.pop_front();
  if (recent_.size() >= restarts_) return false;
  recent_.push_back(now);
  return true;
}

}  // namespace tarnwick::shell
