// Replacing a file's whole content without ever leaving it half written.
#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tarnwick::files {

// Why a write failed: the step, the system's error number, and whether the new content is in
// place all the same (only the folder's flush failed, so the rename may not survive a crash).
struct WriteFailure {
  std::string step;
  int error = 0;
  bool replaced = false;
  bool operator==(const WriteFailure&) const = default;
};

// Points at which tests watch the steps or make them fail; the defaults do nothing and flush.
struct WriteSeams {
  // Called with the temporary file's path when it has been created ("created") and just before
  // it is renamed into place ("renaming").
  std::function<void(std::string_view step, const std::filesystem::path& temp)> observe;
  // Flushes the open folder `fd` to disk; returns 0 or an errno.
  std::function<int(int fd)> sync_folder;
};

// Whether writing into a named pipe at the path waits for a process to read it (as a shell's
// redirection does), or fails at once with ENXIO when none does (a window must never hang on it).
enum class PipeReader { Wait, Required };

// Makes `contents` the whole content of the file at `path`, creating it if needed. A symbolic
// link at `path` is followed, and the file it leads to is replaced. Writes a temporary file,
// private from the start, in that file's folder, gives it the old file's permission bits, owner
// and group (those where the process may) or else 0666 less the umask, flushes it to disk,
// renames it over the file and flushes the folder. On failure the file that was there is
// untouched (unless `replaced`) and the temporary file is gone. A file the process may not
// write into is left as it is (EACCES), though its folder would take the rename. A named pipe
// or a device at `path` is written to as it stands instead, since a rename would put a regular
// file in its place; `reader` says what a pipe without a reader does.
std::expected<void, WriteFailure> write_file_atomically(const std::filesystem::path& path,
                                                        std::string_view contents,
                                                        const WriteSeams& seams = {},
                                                        PipeReader reader = PipeReader::Required);

// Whether write_file_atomically writes into the file at `path` as it stands, a named pipe or a
// device, rather than replacing it.
bool written_in_place(const std::filesystem::path& path);

}  // namespace tarnwick::files
