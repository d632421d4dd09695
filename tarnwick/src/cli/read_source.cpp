/*
 * Reads a whole input into one string, in chunks of 64 KiB. read_source chooses the stream,
 * read_all empties it, and both report a failure on standard error and return nothing.
 */
#include "cli/read_source.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace tarnwick::cli {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// An endless input (such as /dev/zero) ends when memory runs out.
std::optional<std::string> read_all(std::FILE* file, const std::string& shown) {
  try {
    std::string bytes;
    char chunk[1 << 16];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, n);
    // fread gives 0 at the end of the input and on an error alike; ferror tells them apart. An
    // empty file is therefore an empty string, not a failure.
    if (!std::ferror(file)) return bytes;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "tarnwick: cannot read %s: out of memory\n", shown.c_str());
    return std::nullopt;
  }
  std::fprintf(stderr, "tarnwick: cannot read %s: %s\n", shown.c_str(), std::strerror(errno));
  return std::nullopt;
}

}  // namespace

std::optional<std::string> read_source(const std::string& path) {
  // Standard input is passed on without a FileCloser, so it stays open.
  if (path == "-") return read_all(stdin, "standard input");
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    std::fprintf(stderr, "tarnwick: cannot open %s: %s\n", path.c_str(), std::strerror(errno));
    return std::nullopt;
  }
  return read_all(file.get(), path);
}

std::string shown_name(const std::string& path) {
  return path == "-" ? "<stdin>" : path;
}

}  // namespace tarnwick::cli
