// The `tarnwick` command: the flowchart of one function of a C or C++ file, on standard output.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>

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

// Returns the whole content of `file`, or nothing after telling why it cannot be read.
std::optional<std::string> read_all(std::FILE* file, const std::string& shown_name) {
  std::string bytes;
  char chunk[1 << 16];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, n);
  if (std::ferror(file)) {
    std::fprintf(stderr, "tarnwick: cannot read %s: %s\n", shown_name.c_str(),
                 std::strerror(errno));
    return std::nullopt;
  }
  return bytes;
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
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "tarnwick: cannot write the output: %s\n", std::strerror(errno));
    return kFailure;
  }
  return 0;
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
    std::fputs(tarnwick::cli::render_diagnostic(text.error(), name).c_str(), stderr);
    return kFailure;
  }
  return deliver(options, std::move(*text));
}

}  // namespace

int main(int argc, char** argv) {
  auto options =
      tarnwick::cli::parse_options(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
  if (!options) {
    std::fprintf(stderr, "tarnwick: %s\nTry 'tarnwick --help' for more information.\n",
                 options.error().c_str());
    return kUsageError;
  }
  switch (options->action) {
    case Options::Action::Help:
      std::fputs(tarnwick::cli::kUsage, stdout);
      return std::fflush(stdout) == 0 ? 0 : kFailure;
    case Options::Action::Version:
      std::printf("tarnwick %.*s\n", static_cast<int>(tarnwick::kVersion.size()),
                  tarnwick::kVersion.data());
      return std::fflush(stdout) == 0 ? 0 : kFailure;
    case Options::Action::Convert:
      return convert(*options);
  }
  return kFailure;
}
