#include "file_writer.h"

#include <utility>

#include "atomic_write.h"

namespace tarnwick::shell {

void FileWriter::allow(std::optional<std::string> path) {
  allowed_ = std::move(path);
}

std::expected<void, std::string> FileWriter::write(std::string_view path,
                                                   std::string_view contents) {
  if (!allowed_ || *allowed_ != path)
    return std::unexpected("refused to write " + std::string(path) +
                           ": only the file just chosen in the save dialog may be written");
  allowed_.reset();
  return write_file_atomically(std::filesystem::path(std::string(path)), contents);
}

}  // namespace tarnwick::shell
