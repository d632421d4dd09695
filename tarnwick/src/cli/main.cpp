// The `tarnwick` command: the flowchart of one function of a C or C++ file, on standard output.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/chart_all.h"
#include "cli/chart_one.h"
#include "cli/input_files.h"
#include "cli/interrupt_cleanup.h"
#include "cli/left_out_notes.h"
#include "cli/list.h"
#include "cli/options.h"
#include "cli/picture.h"
#include "cli/picture_process.h"
#include "cli/read_source.h"
#include "cli/syntax_warning.h"
#include "files/atomic_write.h"
#include "tarnwick/version.h"

namespace {

using tarnwick::cli::Options;
using tarnwick::cli::Picture;

constexpr int kFailure = 1;
constexpr int kUsageError = 2;

// Writes `text` to standard output, whole, and flushes it; tells why when that fails.
int write_output(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "tarnwick: cannot write the output: %s\n", std::strerror(errno));
    return kFailure;
  }
  return 0;
}

// Writes `text` (or the picture drawn from it) where the options ask for it.
int deliver(const Options& options, std::string text) {
  if (options.picture) {
    auto picture = tarnwick::cli::render_picture(text, *options.picture, options.scale);
    if (!picture) {
      std::fprintf(stderr, "tarnwick: %s\n", picture.error().c_str());
      return kFailure;
    }
    text = std::move(*picture);
  }
  if (options.output) {
    std::expected<void, tarnwick::files::WriteFailure> written;
    auto write = [&] {
      written = tarnwick::files::write_file_atomically(*options.output, text, {},
                                                       tarnwick::files::PipeReader::Wait);
    };
    // An interrupt waits for the file to be replaced whole or left as it was, and for its
    // temporary file to be gone; a named pipe, which has none, may wait for its reader as long
    // as the user likes.
    if (tarnwick::files::written_in_place(*options.output))
      write();
    else
      tarnwick::cli::hold_interrupts(write);
    if (!written) {
      std::fprintf(stderr, "tarnwick: cannot write %s: %s\n", options.output->c_str(),
                   std::strerror(written.error().error));
      return kFailure;
    }
    return 0;
  }
  return write_output(text);
}

int convert(const Options& options) {
  const std::string& path = options.files.front();
  // Binary bytes would only garble the terminal (as gzip, tarnwick refuses them there).
  if (!options.output && (options.picture == Picture::Png || options.picture == Picture::Pdf) &&
      isatty(STDOUT_FILENO) == 1) {
    std::fprintf(stderr,
                 "tarnwick: a %s picture is not written to a terminal; -o FILE or a redirection "
                 "takes it\n",
                 options.picture == Picture::Png ? "PNG" : "PDF");
    return kFailure;
  }
  if (options.output) {
    // The output is written through a rename, which would replace the source for good.
    if (auto input = tarnwick::cli::InputFiles(options.files).named_by(*options.output)) {
      std::fprintf(stderr, "tarnwick: cannot write %s: it is the input file %s\n",
                   options.output->c_str(), input->c_str());
      return kFailure;
    }
  }
  const std::optional<std::string> source = tarnwick::cli::read_source(path);
  if (!source) return kFailure;
  const std::string name = tarnwick::cli::shown_name(path);
  auto done = tarnwick::cli::chart_one(*source, options, name);
  if (!done) {
    // Written whole: a source line in the report may hold a NUL.
    std::fwrite(done.error().data(), 1, done.error().size(), stderr);
    return kFailure;
  }
  std::fputs(done->notes.c_str(), stderr);
  std::fputs(tarnwick::cli::render_left_out_notes(done->conversion.left_out, *source, name).c_str(),
             stderr);
  const int status = deliver(options, std::move(done->conversion.text));
  if (status == 0) {
    std::fputs(
        tarnwick::cli::render_syntax_warning(done->conversion.syntax_error, *source, name).c_str(),
        stderr);
  }
  return status;
}

int run(std::span<const char* const> args) {
  tarnwick::cli::remove_temporaries_on_interrupt();
  auto options = tarnwick::cli::parse_options(args);
  if (!options) {
    std::fprintf(stderr, "tarnwick: %s\nTry 'tarnwick --help' for more information.\n",
                 options.error().c_str());
    return kUsageError;
  }
  switch (options->action) {
    case Options::Action::Help:
      return write_output(tarnwick::cli::kUsage);
    case Options::Action::Version:
      return write_output("tarnwick " + std::string(tarnwick::kVersion) + "\n");
    case Options::Action::Convert:
      return convert(*options);
    case Options::Action::List:
      return tarnwick::cli::run_list(*options);
    case Options::Action::All:
      return tarnwick::cli::run_all(*options);
  }
  return kFailure;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && argv[1] == tarnwick::cli::kPictureRendererArgument)
    return tarnwick::cli::serve_pictures(argc - 2, argv + 2);
  // A source that parses into more than memory holds ends here, not in an abort.
  try {
    return run(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
  } catch (const std::bad_alloc&) {
    std::fputs("tarnwick: out of memory\n", stderr);
    return kFailure;
  }
}
