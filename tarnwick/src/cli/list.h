// `tarnwick --list`: the functions of each file, one a line.
#pragma once

#include "cli/options.h"

namespace tarnwick::cli {

// Writes "FILE:LINE:COLUMN<TAB>qualified name<TAB>signature" for every function of every file
// of `options` to standard output. Returns the exit status: 0, or 1 when a file cannot be
// read, defines no function (said on standard error), or the output cannot be written.
int run_list(const Options& options);

}  // namespace tarnwick::cli
