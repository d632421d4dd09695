// Replacing a file's whole content without ever leaving it half written.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace tarnwick::shell {

// Makes `contents` the whole content of the file at `path`, creating it if needed: writes a
// temporary file in the same folder, flushes it to disk and renames it over `path`. An existing
// file keeps its permission bits. On failure returns a description; the file that was at `path`
// is untouched and the temporary file is gone.
std::expected<void, std::string> write_file_atomically(const std::filesystem::path& path,
                                                       std::string_view contents);

}  // namespace tarnwick::shell
