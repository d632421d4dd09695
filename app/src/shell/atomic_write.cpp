#include "atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

namespace tarnwick::shell {
namespace {

namespace fs = std::filesystem;

fs::path folder_of(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

std::unexpected<std::string> failure(const fs::path& path, std::string_view step, int error) {
  return std::unexpected("cannot write " + path.string() + ": " + std::string(step) + ": " +
                         std::generic_category().message(error));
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

  // Creates a new file with a name no other file has; returns the failing errno, or 0.
  int create(const fs::path& target) {
    const fs::path dir = folder_of(target);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      char suffix[16];
      std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
      fs::path candidate = dir / ("." + target.filename().string() + suffix);
      fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0) {
        path_ = std::move(candidate);
        return 0;
      }
      if (errno != EEXIST) return errno;
    }
    return EEXIST;
  }

  // Writes all of `bytes`; returns the failing errno, or 0.
  int write_all(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) return errno;
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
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

}  // namespace

std::expected<void, std::string> write_file_atomically(const fs::path& path,
                                                       std::string_view contents) {
  if (!path.has_filename()) return failure(path, "no file name", EISDIR);
  TempFile temp;
  if (int error = temp.create(path)) return failure(path, "creating a temporary file", error);
  if (int error = temp.write_all(contents)) return failure(path, "writing", error);
  struct stat old;
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
    ::fchmod(temp.fd(), old.st_mode & 07777);
  if (int error = temp.finish()) return failure(path, "flushing", error);
  if (::rename(temp.path().c_str(), path.c_str()) != 0) return failure(path, "replacing", errno);
  temp.keep();
  // Make the rename itself durable; the new content is in place whatever this answers.
  if (int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return {};
}

}  // namespace tarnwick::shell
