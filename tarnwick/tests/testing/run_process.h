// Test helper: running programs and scratch folders.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::testing {

// A folder under the system's temporary folder, removed with everything in it on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct ProcessResult {
  int status = -1;  // the exit status, or 128 + the signal number that ended the program
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs `argv` (argv[0] looked up in PATH unless it holds a slash) in the folder `dir` (the
// current one when empty), with `input` on standard input, and waits for it to end. A program
// that cannot be started gives status 127.
ProcessResult run_process(const std::vector<std::string>& argv, std::string_view input = {},
                          const std::filesystem::path& dir = {});

// Writes `bytes` to `path`, replacing the file.
void write_file(const std::filesystem::path& path, std::string_view bytes);
// Returns the content of `path`, or "" when it cannot be read.
std::string read_file(const std::filesystem::path& path);

}  // namespace tarnwick::testing
