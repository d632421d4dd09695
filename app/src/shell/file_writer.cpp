/*
 * Writes a file only after its exact path was allowed: allow() sets the one permission, take()
 * compares and clears it, and write() takes it before it touches the disk. A failed write becomes
 * a sentence for the user that names the file without its folder.
 */
#include "file_writer.h"

#include <cctype>
#include <cerrno>
#include <system_error>
#include <utility>

namespace tarnwick::shell {

std::string system_reason(int error) {
  std::string reason = std::generic_category().message(error);
  // The cast keeps a byte above 127 from reaching tolower() as a negative number, which is
  // undefined.
  if (!reason.empty())
    reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
  return reason;
}

std::string could_not_save(const std::filesystem::path& path, const files::WriteFailure& failure) {
  // The system's words for a named pipe that nobody reads are "no such device or address".
  const std::string reason = failure.step == "opening" && failure.error == ENXIO
                                 ? "no program is reading this named pipe"
                                 : system_reason(failure.error);
  return "Could not save " + path.filename().string() + ": " + reason;
}

void FileWriter::allow(std::optional<std::string> path) {
  allowed_ = std::move(path);
}

std::expected<void, std::string> FileWriter::take(std::string_view path) {
  // The paths are compared as text, so "/a/b.svg/" does not match "/a/b.svg". A refusal leaves the
  // permission in place.
  if (!allowed_ || *allowed_ != path)
    return std::unexpected("refused to write " + std::string(path) +
                           ": only the file just chosen in the save dialog may be written");
  allowed_.reset();
  return {};
}

std::expected<void, std::string> FileWriter::write(std::string_view path,
                                                   std::string_view contents) {
  // The permission is used up even when the write below fails, so another try needs a new allow().
  if (auto taken = take(path); !taken) return taken;
  const std::filesystem::path file{std::string(path)};
  auto written = files::write_file_atomically(file, contents);
  if (written) return {};
  return std::unexpected(could_not_save(file, written.error()));
}

}  // namespace tarnwick::shell
