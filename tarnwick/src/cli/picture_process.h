// Pictures drawn in a child process of the command, so that a crash of Graphviz ends only that
// child. Debian's Graphviz 2.42 keeps state from one layout to the next and, after some hundred
// to a few thousand graphs in one process, crashes in its crossing minimisation on a graph it
// draws without fault in a fresh process; it is not safe to use from several threads either.
#pragma once

#include <sys/types.h>

#include <expected>
#include <string>
#include <string_view>

#include "cli/options.h"

namespace tarnwick::cli {

// The argument that starts the command as a picture renderer (never typed by users).
inline constexpr std::string_view kPictureRendererArgument = "--internal-picture-renderer";

// The renderer's side: reads DOT texts from standard input and answers each with its picture
// or Graphviz's failure on standard output, until standard input ends. `args` are the
// arguments after kPictureRendererArgument. Returns the exit status.
int serve_pictures(int argc, const char* const* args);

// The command's side: one renderer process, started on first use by executing this program
// again (posix_spawn, safe beside other threads), used by one thread at a time.
class PictureProcess {
 public:
  PictureProcess(Picture picture, double scale);
  ~PictureProcess();
  PictureProcess(const PictureProcess&) = delete;
  PictureProcess& operator=(const PictureProcess&) = delete;

  // The picture of `dot`, or why there is none: Graphviz's own failure, or that the renderer
  // crashed drawing it. A renderer that crashes is replaced, and the graph is drawn once more
  // by the new one; only a graph that crashes a fresh renderer too fails.
  std::expected<std::string, std::string> render(std::string_view dot);

 private:
  enum class Ended { No, Yes };
  std::expected<void, std::string> start();
  // The renderer's answer to `dot`; when it ended without answering, `ended` is Yes and the
  // failure says how it ended.
  std::expected<std::string, std::string> exchange(std::string_view dot, Ended& ended);
  std::string stop();  // ends the renderer and says how it ended

  Picture picture_;
  double scale_;
  int socket_ = -1;
  pid_t pid_ = -1;
};

}  // namespace tarnwick::cli
