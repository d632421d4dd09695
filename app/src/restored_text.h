// The text the page had before its process was lost, kept so that a reloaded page gets it back.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::app {

class RestoredText {
 public:
  // Records the latest text the page sent for charting.
  void remember(std::string_view code);

  // The page was lost and loaded again: take() hands back the latest text, once.
  void page_restarted();

  // The latest text once after page_restarted(), while one was remembered; nothing otherwise.
  std::optional<std::string> take();

  // The latest text the page sent for charting, shared rather than copied; null before any.
  std::shared_ptr<const std::string> latest();

 private:
  std::mutex mutex_;  // calls come from the window's thread and the conversion thread
  std::shared_ptr<const std::string> latest_;
  bool restarted_ = false;
};

}  // namespace tarnwick::app
