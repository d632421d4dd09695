/*
 * Tells whether an output path leads to one of the inputs by comparing device and inode numbers,
 * not path text, so different spellings of one file match.
 */
#include "cli/input_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include "cli/read_source.h"

namespace tarnwick::cli {

InputFiles::InputFiles(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    struct stat status {};
    const int found = path == "-" ? fstat(STDIN_FILENO, &status) : stat(path.c_str(), &status);
    if (found == 0) inputs_.push_back({status.st_dev, status.st_ino, shown_name(path)});
  }
}

std::optional<std::string> InputFiles::named_by(const std::filesystem::path& output) const {
  struct stat status {};
  // Any failure of stat() counts as no match, not just a missing file.
  if (stat(output.c_str(), &status) != 0) return std::nullopt;
  for (const Identity& input : inputs_)
    if (input.device == status.st_dev && input.inode == status.st_ino) return input.shown;
  return std::nullopt;
}

}  // namespace tarnwick::cli
