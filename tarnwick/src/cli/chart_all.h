// `tarnwick --all`: every function of every file charted into a folder.
#pragma once

#include "cli/options.h"

namespace tarnwick::cli {

// Charts every listed function of the files of `options` into `options.output_dir`, one file
// per function (named by OutputNames, written whole through a temporary file and a rename), on
// `options.jobs` threads. Reports each failing function as "FILE:LINE:COLUMN: error: ..." on
// standard error, and for each charted one the notes on what its chart leaves out, as for one
// function; shows progress there when it is a terminal, and ends with a summary line.
// Returns the exit status: 0, or 1 when a function failed or a file could not be read.
int run_all(const Options& options);

}  // namespace tarnwick::cli
