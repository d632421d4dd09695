// Test helper: running programs, with the scratch folders and files they work on.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "testing/scratch_files.h"

namespace tarnwick::testing {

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

}  // namespace tarnwick::testing
