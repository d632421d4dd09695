// Files written whole or not at all.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace tarnwick::cli {

// Writes `bytes` to a new file beside `path`, flushes it to disk and renames it over `path`, so
// that `path` holds either its old content or all of `bytes`, never part of them. A new file
// gets the mode 0666 less the umask, a replaced one keeps its mode. Fails with a description
// (naming `path` and the system's reason) and leaves no temporary file behind.
std::expected<void, std::string> write_file_atomically(const std::filesystem::path& path,
                                                       std::string_view bytes);

}  // namespace tarnwick::cli
