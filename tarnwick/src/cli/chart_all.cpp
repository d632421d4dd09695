#include "cli/chart_all.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <new>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cli/input_files.h"
#include "cli/interrupt_cleanup.h"
#include "cli/left_out_notes.h"
#include "cli/output_names.h"
#include "cli/picture_process.h"
#include "cli/read_source.h"
#include "cli/syntax_warning.h"
#include "files/number_text.h"
#include "tarnwick/explain.h"
#include "tarnwick/generate_all.h"

namespace tarnwick::cli {
namespace {

namespace fs = std::filesystem;

// One function's outcome: a chart waiting in a temporary file, or why there is none.
struct Outcome {
  std::size_t line = 0, column = 0;
  std::string qualified_name;
  std::string temporary;    // the written chart; empty when it failed
  std::string error;        // the failure's message
  std::string notes;        // on the statements the chart leaves out, one line each
  std::string warning;      // on a syntax error in the function, once its chart is written
  std::string syntax_note;  // on a syntax error in the function, when its chart failed
};

struct FileOutcome {
  bool read = false;
  std::vector<Outcome> functions;
};

unsigned available_cores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

std::string counted(std::size_t n, std::string_view one, std::string_view many) {
  return files::with_separators(n) + " " + std::string(n == 1 ? one : many);
}

// Writes `text` whole into a new temporary file in `dir`; returns its path, or the reason.
std::expected<std::string, std::string> write_temporary(const fs::path& dir, std::string_view text,
                                                        mode_t mode) {
  std::string path = (dir / ".tarnwick-XXXXXX").string();
  int fd = -1;
  // Remembered as it is made: an interrupt in between would leave it.
  hold_interrupts([&] {
    fd = mkstemp(path.data());
    if (fd >= 0) remember_temporary(path);
  });
  if (fd < 0) return std::unexpected(std::strerror(errno));
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  const int write_errno = errno;
  fchmod(fd, mode);
  if (::close(fd) != 0 || written < text.size()) {
    const int why = written < text.size() ? write_errno : errno;
    ::unlink(path.c_str());
    forget_temporary(path);
    return std::unexpected(std::strerror(why != 0 ? why : EIO));
  }
  return path;
}

// Runs on a worker thread, where an exception would end the program: memory running out counts
// the file as not read. Pictures are drawn by the thread's own renderer process, `pictures`.
FileOutcome chart_file(const std::string& path, const Options& options, const fs::path& dir,
                       mode_t mode, PictureProcess* pictures) try {
  const std::optional<std::string> source = read_source(path);
  if (!source) return {};
  FileOutcome outcome{.read = true, .functions = {}};
  const std::string shown = shown_name(path);
  const tarnwick::Options chart{
      .format = options.format,
      .edges = options.curly ? EdgeStyle::Curved : EdgeStyle::Polyline,
      .source_name = shown,
      .all_statements = options.all_statements,
  };
  // The functions come in source order: one pass over the file places all their notes, and
  // one all their warnings (a locator each, as a warning may stand before a function's notes).
  SourceLocator notes_at(*source);
  SourceLocator warnings_at(*source);
  for (FunctionChart& f : generate_all(*source, chart)) {
    Outcome o{.line = f.function.line,
              .column = f.function.column,
              .qualified_name = std::move(f.function.qualified_name),
              .temporary = {},
              .error = {},
              .notes = render_left_out_notes(f.left_out, notes_at, shown),
              .warning = render_syntax_warning(f.syntax_error, warnings_at, shown),
              .syntax_note = f.chart ? std::string()
                                     : render_syntax_note(f.chart.error(), warnings_at, shown)};
    if (!f.chart) {
      o.error =
          "cannot chart '" + o.qualified_name + "': " + explain(f.chart.error(), *source).headline;
    } else if (auto bytes = pictures ? pictures->render(*f.chart) : std::move(*f.chart); !bytes) {
      o.error = "cannot draw '" + o.qualified_name + "': " + bytes.error();
    } else if (auto written = write_temporary(dir, *bytes, mode)) {
      o.temporary = std::move(*written);
    } else {
      o.error = "cannot write the chart of '" + o.qualified_name + "': " + written.error();
    }
    outcome.functions.push_back(std::move(o));
  }
  return outcome;
} catch (const std::bad_alloc&) {
  std::fprintf(stderr, "tarnwick: cannot chart %s: out of memory\n", path.c_str());
  return {};
}

}  // namespace

int run_all(const Options& options) {
  const fs::path dir = options.output_dir;
  std::error_code made;
  fs::create_directories(dir, made);
  if (made || !fs::is_directory(dir)) {
    std::fprintf(stderr, "tarnwick: cannot make the folder %s: %s\n", dir.c_str(),
                 made ? made.message().c_str() : "not a folder");
    return 1;
  }
  // mkstemp makes files private; a chart gets the mode any new file of the user gets.
  const mode_t mask = umask(0);
  umask(mask);
  const mode_t mode = 0666 & ~mask;
  // A folder that takes no file is said once, not once for every function.
  if (auto trial = write_temporary(dir, "", mode); !trial) {
    std::fprintf(stderr, "tarnwick: cannot write in the folder %s: %s\n", dir.c_str(),
                 trial.error().c_str());
    return 1;
  } else {
    ::unlink(trial->c_str());
    forget_temporary(*trial);
  }
  const std::vector<std::string>& files = options.files;
  // A chart named like a source in DIR must not replace it.
  const InputFiles inputs(files);
  // The largest files first, so that no long one starts last.
  std::vector<std::size_t> order(files.size());
  std::iota(order.begin(), order.end(), 0);
  std::vector<std::uintmax_t> sizes(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::error_code ignored;
    sizes[i] = files[i] == "-" ? 0 : fs::file_size(files[i], ignored);
    if (ignored) sizes[i] = 0;
  }
  std::ranges::sort(order, {}, [&](std::size_t i) { return std::pair(~sizes[i], i); });

  std::vector<std::optional<FileOutcome>> outcomes(files.size());
  std::mutex mutex;
  std::condition_variable finished;
  std::size_t files_finished = 0, functions_finished = 0;
  std::atomic<std::size_t> next{0};
  const unsigned workers = static_cast<unsigned>(std::min<std::size_t>(
      options.jobs ? options.jobs : available_cores(), std::max<std::size_t>(files.size(), 1)));
  std::vector<std::jthread> pool;
  for (unsigned w = 0; w < workers; ++w)
    pool.emplace_back([&] {
      std::optional<PictureProcess> pictures;
      if (options.picture) pictures.emplace(*options.picture, options.scale);
      for (std::size_t k; (k = next++) < order.size();) {
        FileOutcome outcome =
            chart_file(files[order[k]], options, dir, mode, pictures ? &*pictures : nullptr);
        const std::lock_guard lock(mutex);
        functions_finished += outcome.functions.size();
        ++files_finished;
        outcomes[order[k]] = std::move(outcome);
        finished.notify_all();
      }
    });

  // Files are named, reported and counted in the order they were given, whatever order the
  // threads finish them in, so that each run gives the same names and the same report.
  const bool progress = isatty(STDERR_FILENO) == 1;
  auto clear_progress = [&] {
    if (progress) std::fputs("\r\033[K", stderr);
  };
  OutputNames names(options.picture == Picture::Svg     ? ".svg"
                    : options.picture == Picture::Png   ? ".png"
                    : options.picture == Picture::Pdf   ? ".pdf"
                    : options.format == Format::Tikz    ? ".tex"
                    : options.format == Format::Mermaid ? ".mmd"
                                                        : ".dot");
  std::size_t charted = 0, failed = 0, files_read = 0, unreadable = 0, without_functions = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::unique_lock lock(mutex);
    while (!outcomes[i]) {
      if (progress)
        std::fprintf(stderr, "\r\033[Kcharting: %zu of %zu files, %s functions", files_finished,
                     files.size(), files::with_separators(functions_finished).c_str());
      finished.wait_for(lock, std::chrono::milliseconds(100));
    }
    FileOutcome outcome = std::move(*outcomes[i]);
    outcomes[i].reset();
    lock.unlock();
    if (!outcome.read) {
      ++unreadable;
      continue;
    }
    ++files_read;
    const std::string shown = shown_name(files[i]);
    // As --list says it: a file of no function is most likely not the one meant.
    if (outcome.functions.empty()) {
      ++without_functions;
      clear_progress();
      std::fprintf(stderr, "%s: error: no function definition found\n", shown.c_str());
      continue;
    }
    for (Outcome& f : outcome.functions) {
      const fs::path target = dir / names.next(f.qualified_name);
      if (!f.temporary.empty()) {
        if (auto input = inputs.named_by(target))
          f.error = "cannot write " + target.string() + ": it is the input file " + *input;
        else if (std::rename(f.temporary.c_str(), target.c_str()) != 0)
          f.error = "cannot write " + target.string() + ": " + std::strerror(errno);
        if (!f.error.empty()) ::unlink(f.temporary.c_str());
        forget_temporary(f.temporary);
      }
      if (f.error.empty()) {
        ++charted;
        if (!f.notes.empty() || !f.warning.empty()) {
          clear_progress();
          std::fputs((f.notes + f.warning).c_str(), stderr);
        }
        continue;
      }
      ++failed;
      clear_progress();
      std::fprintf(stderr, "%s:%zu:%zu: error: %s\n%s", shown.c_str(), f.line, f.column,
                   f.error.c_str(), f.syntax_note.c_str());
    }
  }
  pool.clear();
  clear_progress();
  std::string summary = "charted " + counted(charted, "function", "functions") + " in " +
                        counted(files_read, "file", "files") + ", " +
                        files::with_separators(failed) + " failed";
  if (without_functions > 0)
    summary += ", " + counted(without_functions, "file", "files") + " without any function";
  if (unreadable > 0) summary += ", " + counted(unreadable, "file", "files") + " not read";
  std::fprintf(stderr, "%s\n", summary.c_str());
  return failed == 0 && unreadable == 0 && without_functions == 0 ? 0 : 1;
}

}  // namespace tarnwick::cli
