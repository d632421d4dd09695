/*
 * Keeps the latest remembered text behind a mutex and gives it out through take() at most once per
 * restart.
 */
#include "restored_text.h"

namespace tarnwick::app {

void RestoredText::remember(std::string_view code) {
  std::lock_guard lock(mutex_);
  latest_ = std::make_shared<const std::string>(code);
}

void RestoredText::page_restarted() {
  std::lock_guard lock(mutex_);
  restarted_ = true;
}

std::optional<std::string> RestoredText::take() {
  std::lock_guard lock(mutex_);
  if (!restarted_) return std::nullopt;
  // Cleared before latest_ is looked at, so a restart with nothing remembered is used up too.
  restarted_ = false;
  if (!latest_) return std::nullopt;
  return *latest_;
}

std::shared_ptr<const std::string> RestoredText::latest() {
  std::lock_guard lock(mutex_);
  return latest_;
}

}  // namespace tarnwick::app
