/*
 * Suggests a folder for saving, preferring that of the last chosen path to that of the opened
 * file.
 */
#include "chart_folder.h"

#include <filesystem>

namespace tarnwick::shell {
namespace {

std::optional<std::string> folder_of(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) return std::nullopt;
  return folder.string();
}

}  // namespace

void ChartFolder::chosen(const std::string& path) {
  // A bare name such as "area.svg" has no folder and leaves last_ alone; "/tmp/charts/area.png"
  // sets it to "/tmp/charts".
  if (auto folder = folder_of(path)) last_ = std::move(folder);
}

std::optional<std::string> ChartFolder::suggest(
    const std::optional<std::string>& opened_file) const {
  if (last_) return last_;
  if (opened_file) return folder_of(*opened_file);
  return std::nullopt;
}

}  // namespace tarnwick::shell
