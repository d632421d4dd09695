/*
 * Puts new content in place by renaming a finished temporary file over the target. TempFile owns
 * the descriptor and the temporary name, and must be used in the order constructor, error(),
 * fill(), replace(). Its steps hand back errno values, which write_file_atomically turns into
 * messages; on an early return the destructor cleans up.
 */
#include "cli/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

namespace tarnwick::cli {
namespace {

namespace fs = std::filesystem;

std::unexpected<std::string> failure(const fs::path& path, int error) {
  return std::unexpected("cannot write " + path.string() + ": " +
                         std::generic_category().message(error));
}

// A temporary file beside the target, removed unless it was renamed into place.
class TempFile {
 public:
  explicit TempFile(const fs::path& target) {
    // The target's own folder, as rename() cannot cross file systems; a bare "a.dot" gives ".".
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::random_device random;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      char name[32];
      std::snprintf(name, sizeof name, ".tarnwick-%08x.tmp", static_cast<unsigned>(random()));
      path_ = dir / name;
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      error_ = fd_ < 0 ? errno : 0;
      // Only a name already taken is worth another random try; success (0) and other errors end
      // the loop.
      if (error_ != EEXIST) break;
    }
    // Without a file of our own, the destructor must not unlink the last name tried: it may be
    // someone else's.
    if (fd_ < 0) path_.clear();
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }

  int error() const { return error_; }

  // Writes all of `bytes`, flushes them to disk and closes the file; returns errno or 0.
  int fill(std::string_view bytes, const fs::path& target) {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) return errno;
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    struct stat old;
    // With no regular file at `target`, the mode from open() stands.
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::fchmod(fd_, old.st_mode & 07777) != 0)
      return errno;
    if (::fsync(fd_) != 0) return errno;
    const int closed = ::close(fd_);
    // Keeps the destructor from closing the descriptor again, even when close() failed.
    fd_ = -1;
    return closed == 0 ? 0 : errno;
  }

  // Renames the file over `target`; returns errno or 0.
  int replace(const fs::path& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) return errno;
    // The name is gone now, so the destructor has nothing to unlink.
    path_.clear();
    return 0;
  }

 private:
  int fd_ = -1;
  int error_ = 0;
  fs::path path_;
};

}  // namespace

std::expected<void, std::string> write_file_atomically(const fs::path& path,
                                                       std::string_view bytes) {
  // A path such as "out/" names no file.
  if (!path.has_filename()) return failure(path, EISDIR);
  TempFile temp(path);
  if (int error = temp.error()) return failure(path, error);
  if (int error = temp.fill(bytes, path)) return failure(path, error);
  if (int error = temp.replace(path)) return failure(path, error);
  // The rename itself becomes durable once the folder is flushed.
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return failure(path, errno);
  // errno is saved before close() can change it. A failure from here on leaves the new content in
  // place.
  const int synced = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  if (synced) return failure(path, synced);
  return {};
}

}  // namespace tarnwick::cli
