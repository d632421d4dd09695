// The page's file-writing service: it may write only the file the user just chose.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "files/atomic_write.h"

namespace tarnwick::shell {

// The system's description of the error number `error`, starting in lower case
// ("no such file or directory"), for the sentences the user reads.
std::string system_reason(int error);

// The sentence for the user when writing `path` failed: "Could not save NAME: REASON".
std::string could_not_save(const std::filesystem::path& path, const files::WriteFailure& failure);

class FileWriter {
 public:
  // Records the save dialog's latest answer: the chosen path, or nothing when it was cancelled.
  // Only that path is writable from now on, once.
  void allow(std::optional<std::string> path);

  // Uses up the permission to write `path`; fails with a description when it is not the path
  // allowed last.
  std::expected<void, std::string> take(std::string_view path);

  // Writes `contents` atomically to `path` if it is the path allowed last, which it uses up.
  // Fails with a description when the path is refused, or with the sentence for the user
  // "Could not save NAME: REASON" (the file's name, the system's reason) when the write fails.
  std::expected<void, std::string> write(std::string_view path, std::string_view contents);

 private:
  std::optional<std::string> allowed_;
};

}  // namespace tarnwick::shell
