// The `tarnwick` command: the flowchart of one function of a C or C++ file, on standard output.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/atomic_file.h"
#include "cli/diagnostic.h"
#include "cli/options.h"
#include "cli/picture.h"
#include "tarnwick/generate.h"
#include "tarnwick/version.h"

namespace {

using tarnwick::cli::Options;

constexpr int kFailure = 1;
constexpr int kUsageError = 2;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Returns the whole content of `file`, or nothing after telling why it cannot be read. An
// endless input (such as /dev/zero) ends when memory runs out.
std::optional<std::string> read_all(std::FILE* file, const std::string& shown_name) {
  try {
    std::string bytes;
    char chunk[1 << 16];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, n);
    if (!std::ferror(file)) return bytes;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "tarnwick: cannot read %s: out of memory\n", shown_name.c_str());
    return std::nullopt;
  }
  std::fprintf(stderr, "tarnwick: cannot read %s: %s\n", shown_name.c_str(), std::strerror(errno));
  return std::nullopt;
}

std::optional<std::string> read_source(const std::string& path) {
  if (path == "-") return read_all(stdin, "standard input");
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    std::fprintf(stderr, "tarnwick: cannot open %s: %s\n", path.c_str(), std::strerror(errno));
    return std::nullopt;
  }
  return read_all(file.get(), path);
}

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
    if (auto written = tarnwick::cli::write_file_atomically(*options.output, text); !written) {
      std::fprintf(stderr, "tarnwick: %s\n", written.error().c_str());
      return kFailure;
    }
    return 0;
  }
  return write_output(text);
}

int convert(const Options& options) {
  const std::optional<std::string> source = read_source(options.file);
  if (!source) return kFailure;
  const std::string name = options.file == "-" ? "<stdin>" : options.file;
  auto text = tarnwick::generate(*source, {.function = options.function,
                                           .format = options.format,
                                           .edges = options.curly ? tarnwick::EdgeStyle::Curved
                                                                  : tarnwick::EdgeStyle::Polyline,
                                           .source_name = name});
  if (!text) {
    // Written whole: a source line in the report may hold a NUL.
    const std::string report =
        tarnwick::cli::render_diagnostic(text.error(), *source, name, options.verbose);
    std::fwrite(report.data(), 1, report.size(), stderr);
    return kFailure;
  }
  return deliver(options, std::move(*text));
}

int run(std::span<const char* const> args) {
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
  }
  return kFailure;
}

}  // namespace

int main(int argc, char** argv) {
  // A source that parses into more than memory holds ends here, not in an abort.
  try {
    return run(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
  } catch (const std::bad_alloc&) {
    std::fputs("tarnwick: out of memory\n", stderr);
    return kFailure;
  }
}
