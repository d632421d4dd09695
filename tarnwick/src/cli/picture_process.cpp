/*
 * Draws pictures in a child process and talks to it over a socket pair. On the command's side,
 * render starts a renderer when there is none, and exchange sends it one DOT text and waits for
 * one answer. On the child's side, serve_pictures loops over the same messages and calls
 * render_picture for each. A broken exchange is how a crash is noticed: stop then collects the
 * child and clears socket_ and pid_, which makes the next attempt start another.
 */
#include "cli/picture_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/picture.h"

extern char** environ;

namespace tarnwick::cli {
namespace {

// One message each way: a length and that many bytes; a reply starts with a byte that says
// whether the bytes are the picture (1) or Graphviz's failure (0).
bool send_all(int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    // send may take only part of the bytes, hence the loop. With MSG_NOSIGNAL a renderer that has
    // died gives a plain error here; SIGPIPE would by default end the whole command.
    const ssize_t n = ::send(fd, bytes, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// False at the end of the stream or on an error.
bool receive_all(int fd, void* data, std::size_t size) {
  char* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::recv(fd, bytes, size, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool send_message(int fd, std::string_view text) {
  // The length goes out as eight bytes in the machine's own order, which works because both ends
  // run the same executable. A DOT text of 9 bytes thus takes 17 on the socket.
  const std::uint64_t size = text.size();
  return send_all(fd, &size, sizeof size) && send_all(fd, text.data(), text.size());
}

bool receive_message(int fd, std::string& text) {
  std::uint64_t size = 0;
  if (!receive_all(fd, &size, sizeof size)) return false;
  text.resize(size);
  return receive_all(fd, text.data(), text.size());
}

const char* name_of(Picture picture) {
  switch (picture) {
    case Picture::Png:
      return "png";
    case Picture::Pdf:
      return "pdf";
    case Picture::Svg:
      break;
  }
  return "svg";
}

std::string how_it_ended(int status) {
  if (WIFSIGNALED(status)) {
    const char* signal = strsignal(WTERMSIG(status));
    return "the renderer crashed (" + std::string(signal ? signal : "a signal") + ")";
  }
  if (WIFEXITED(status))
    return "the renderer stopped with status " + std::to_string(WEXITSTATUS(status));
  return "the renderer stopped";
}

}  // namespace

int serve_pictures(int argc, const char* const* args) {
  if (argc != 2) return 2;
  const std::string_view name = args[0];
  const Picture picture = name == "png"   ? Picture::Png
                          : name == "pdf" ? Picture::Pdf
                                          : Picture::Svg;
  double scale = 0;
  const std::string_view scale_text = args[1];
  std::from_chars(scale_text.data(), scale_text.data() + scale_text.size(), scale);
  // A text that from_chars cannot read leaves scale at 0, so this one test covers it too; written
  // with "!", it also turns away NaN.
  if (!(scale > 0)) return 2;
  // Replies go over the socket the command gave as standard input; whatever a library would
  // print on standard output goes to standard error instead.
  const int channel = STDIN_FILENO;
  if (::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return 1;
  std::string dot;
  while (receive_message(channel, dot)) {
    auto drawn = render_picture(dot, picture, scale);
    const char ok = drawn ? 1 : 0;
    if (!send_all(channel, &ok, 1) || !send_message(channel, drawn ? *drawn : drawn.error()))
      return 1;
  }
  return 0;
}

PictureProcess::PictureProcess(Picture picture, double scale) : picture_(picture), scale_(scale) {}

PictureProcess::~PictureProcess() {
  stop();
}

std::expected<void, std::string> PictureProcess::start() {
  std::array<int, 2> ends{};
  // Close-on-exec: no other renderer, started by another thread meanwhile, inherits this one.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) != 0)
    return std::unexpected(std::string("cannot start the renderer: ") + std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
  char scale[32];
  // Seventeen significant digits bring back exactly the same double when the child parses the
  // text.
  std::snprintf(scale, sizeof scale, "%.17g", scale_);
  std::string renderer_argument(kPictureRendererArgument);
  std::string picture = name_of(picture_);
  char program_name[] = "tarnwick";
  char* argv[] = {program_name, renderer_argument.data(), picture.data(), scale, nullptr};
  // The command blocks the interrupt signals in its threads; a renderer ends on them as usual.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  // /proc/self/exe is the running program itself, wherever it was started from. posix_spawn
  // returns its error number, so the message below is made from that and not from errno.
  const int failed = posix_spawn(&pid, "/proc/self/exe", &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  if (failed != 0) {
    ::close(ends[0]);
    return std::unexpected(std::string("cannot start the renderer: ") + std::strerror(failed));
  }
  // Set only once the spawn has succeeded: after a failed start both stay at -1 and a later render
  // can try again.
  socket_ = ends[0];
  pid_ = pid;
  return {};
}

std::string PictureProcess::stop() {
  // Closing must come before the wait: the renderer blocks reading its next text, and waitpid
  // would never return while this end is open. Calling stop again is harmless and gives an empty
  // text.
  if (socket_ >= 0) ::close(socket_);  // the renderer sees the end of its input and leaves
  socket_ = -1;
  if (pid_ < 0) return {};
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return how_it_ended(status);
}

std::expected<std::string, std::string> PictureProcess::exchange(std::string_view dot,
                                                                 Ended& ended) {
  ended = Ended::No;
  char ok = 0;
  std::string reply;
  if (send_message(socket_, dot) && receive_all(socket_, &ok, 1) &&
      receive_message(socket_, reply)) {
    if (ok) return reply;
    return std::unexpected(std::move(reply));
  }
  // A failed send, a missing status byte and a reply cut short all count as the renderer having
  // ended, so a half-received picture is never returned.
  ended = Ended::Yes;
  return std::unexpected(stop());
}

std::expected<std::string, std::string> PictureProcess::render(std::string_view dot) {
  std::string crashed;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (socket_ < 0) {
      if (auto started = start(); !started) return std::unexpected(started.error());
    }
    Ended ended = Ended::No;
    auto picture = exchange(dot, ended);
    // Graphviz's own failure returns here as well, without a second attempt, since the renderer
    // that reported it is still running. After a crash, socket_ is -1 and the next round starts a
    // new one.
    if (ended == Ended::No) return picture;
    crashed = picture.error();
  }
  return std::unexpected(crashed + " drawing it, also when started afresh");
}

}  // namespace tarnwick::cli
