// The page's file-writing service: it may write only the file the user just chose.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::shell {

class FileWriter {
 public:
  // Records the save dialog's latest answer: the chosen path, or nothing when it was cancelled.
  // Only that path is writable from now on, once.
  void allow(std::optional<std::string> path);

  // Writes `contents` atomically to `path` if it is the path allowed last, which it uses up.
  // Fails with a description when the path is refused, or with the sentence for the user
  // "Could not save NAME: REASON" (the file's name, the system's reason) when the write fails.
  std::expected<void, std::string> write(std::string_view path, std::string_view contents);

 private:
  std::optional<std::string> allowed_;
};

}  // namespace tarnwick::shell
