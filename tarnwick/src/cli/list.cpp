/*
 * Lists each input's functions in order, one write per file; a bad file only marks the exit
 * status, while failed output ends the run.
 */
#include "cli/list.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/read_source.h"
#include "tarnwick/functions.h"

namespace tarnwick::cli {

int run_list(const Options& options) {
  int status = 0;
  for (const std::string& path : options.files) {
    const std::optional<std::string> source = read_source(path);
    if (!source) {
      status = 1;
      continue;
    }
    const std::string file = shown_name(path);
    const std::vector<FunctionInfo> functions = list_functions(*source);
    if (functions.empty()) {
      std::fprintf(stderr, "%s: error: no function definition found\n", file.c_str());
      status = 1;
    }
    std::string lines;
    for (const FunctionInfo& f : functions)
      lines += file + ':' + std::to_string(f.line) + ':' + std::to_string(f.column) + '\t' +
               f.qualified_name + '\t' + f.signature + '\n';
    // A file without functions gives 0 == 0 and the loop goes on; a short write sets the stream's
    // error flag, tested below.
    if (std::fwrite(lines.data(), 1, lines.size(), stdout) != lines.size()) break;
  }
  // Buffered text may fail only when flushed; ferror also catches an earlier failed write.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "tarnwick: cannot write the output: %s\n", std::strerror(errno));
    return 1;
  }
  return status;
}

}  // namespace tarnwick::cli
