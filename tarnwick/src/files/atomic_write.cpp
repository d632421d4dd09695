#include "files/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>

namespace tarnwick::files {
namespace {

namespace fs = std::filesystem;

fs::path folder_of(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

std::unexpected<WriteFailure> failure(std::string_view step, int error, bool replaced = false) {
  return std::unexpected(WriteFailure{std::string(step), error, replaced});
}

// The file a chain of symbolic links at `path` leads to (which need not exist), or the errno.
std::expected<fs::path, int> follow_links(fs::path path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) {
      if (errno == ENOENT) return path;
      return std::unexpected(errno);
    }
    if (!S_ISLNK(info.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0) return std::unexpected(errno);
    target.resize(static_cast<std::size_t>(length));
    path = fs::path(target).is_absolute() ? fs::path(target) : folder_of(path) / target;
  }
  return std::unexpected(ELOOP);
}

// The process's umask, read without setting it: other threads may be creating files.
mode_t current_umask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("Umask:"))
      return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// Writes all of `bytes` to `fd`; returns the failing errno, or 0.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// A temporary file beside the target; removed on destruction unless it was renamed into place.
class TempFile {
 public:
  TempFile() = default;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }

  // Creates a new file only its owner may read, with a short name of fixed length, so that any
  // target name that fits the folder leaves room for it; returns the failing errno, or 0.
  int create(const fs::path& dir) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      char name[32];
      std::snprintf(name, sizeof name, ".tarnwick-%08x.tmp", static_cast<unsigned>(random()));
      fs::path candidate = dir / name;
      fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd_ >= 0) {
        path_ = std::move(candidate);
        return 0;
      }
      if (errno != EEXIST) return errno;
    }
    return EEXIST;
  }

  // Flushes the content to disk and closes the file; returns the failing errno, or 0.
  int finish() {
    const int synced = ::fsync(fd_) == 0 ? 0 : errno;
    const int closed = ::close(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    return synced ? synced : closed;
  }

  int fd() const { return fd_; }
  const fs::path& path() const { return path_; }
  void keep() { path_.clear(); }

 private:
  int fd_ = -1;
  fs::path path_;
};

// Gives the file at `fd` the owner and group of `old`, or the group alone when the process may
// not give files away; returns 0 or the errno of another failure.
int keep_owner(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) == 0) return 0;
  if (errno != EPERM) return errno;
  if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0 || errno == EPERM) return 0;
  return errno;
}

// Opens the file at `path` as it stands for writing. A pipe is first opened without waiting, which
// fails with ENXIO while nobody reads it; the descriptor then blocks again, so that a slow reader
// gets the whole content.
int open_in_place(const fs::path& path, PipeReader reader) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0 && errno == ENXIO && reader == PipeReader::Wait)
    return ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// Writes `contents` into the file at `path` as it stands.
std::expected<void, WriteFailure> write_in_place(const fs::path& path, std::string_view contents,
                                                 PipeReader reader) {
  const int fd = open_in_place(path, reader);
  if (fd < 0) return failure("opening", errno);
  const int error = write_all(fd, contents);
  const int closed = ::close(fd) == 0 ? 0 : errno;
  if (error || closed) return failure("writing", error ? error : closed);
  return {};
}

int sync_folder(const fs::path& dir, const WriteSeams& seams) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder the process may write but not read cannot be opened to be flushed.
  if (fd < 0) return errno == EACCES ? 0 : errno;
  int error = seams.sync_folder ? seams.sync_folder(fd) : (::fsync(fd) == 0 ? 0 : errno);
  if (::close(fd) != 0 && !error) error = errno;
  return error;
}

}  // namespace

// A rename would replace a named pipe or a device with a regular file. The kernel follows the
// links itself, also those of /dev/fd to a pipe or a socket, whose text ("pipe:[1234]") names
// no file to follow.
bool written_in_place(const fs::path& path) {
  struct stat existing;
  return ::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) &&
         !S_ISDIR(existing.st_mode);
}

std::expected<void, WriteFailure> write_file_atomically(const fs::path& path,
                                                        std::string_view contents,
                                                        const WriteSeams& seams,
                                                        PipeReader reader) {
  if (!path.has_filename()) return failure("finding the file name", EISDIR);
  if (written_in_place(path)) return write_in_place(path, contents, reader);
  const auto target = follow_links(path);
  if (!target) return failure("following the path", target.error());
  // A file made read-only is not replaced, as writing into it is refused.
  if (::faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES)
    return failure("checking the permissions", EACCES);
  const fs::path dir = folder_of(*target);

  TempFile temp;
  if (int error = temp.create(dir)) return failure("creating a temporary file", error);
  if (seams.observe) seams.observe("created", temp.path());
  if (int error = write_all(temp.fd(), contents)) return failure("writing", error);

  struct stat old;
  const bool existed = ::stat(target->c_str(), &old) == 0 && S_ISREG(old.st_mode);
  // Owner first: changing it may clear the set-user-ID and set-group-ID bits.
  if (existed)
    if (int error = keep_owner(temp.fd(), old)) return failure("keeping the owner", error);
  const mode_t mode = existed ? old.st_mode & 07777 : 0666 & ~current_umask();
  if (::fchmod(temp.fd(), mode) != 0) return failure("setting the permissions", errno);
  if (int error = temp.finish()) return failure("flushing", error);

  if (seams.observe) seams.observe("renaming", temp.path());
  if (::rename(temp.path().c_str(), target->c_str()) != 0) return failure("replacing", errno);
  temp.keep();
  if (int error = sync_folder(dir, seams))
    return failure("flushing the folder", error, /*replaced=*/true);
  return {};
}

}  // namespace tarnwick::files
