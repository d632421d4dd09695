#include "files/atomic_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "testing/scratch_files.h"

namespace tarnwick::files {
namespace {

namespace fs = std::filesystem;

using testing::names_in;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

mode_t mode_of(const fs::path& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class AtomicWriteTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_umask_ = ::umask(022); }
  void TearDown() override { ::umask(saved_umask_); }

  // Writes `contents` to `path`, recording the temporary file's mode at each step.
  std::expected<void, WriteFailure> write(const fs::path& path, std::string_view contents) {
    temp_modes_.clear();
    WriteSeams seams;
    seams.observe = [this](std::string_view step, const fs::path& temp) {
      EXPECT_LE(temp.filename().string().size(), 32u);
      temp_modes_[std::string(step)] = mode_of(temp);
    };
    return write_file_atomically(path, contents, seams);
  }

  TempDir scratch_;
  fs::path dir_ = scratch_.path();
  mode_t saved_umask_ = 0;
  std::map<std::string, mode_t> temp_modes_;
};

// Each failure leaves the folder exactly as it was.
TEST_F(AtomicWriteTest, AFailedWriteLeavesTheOldFileWhole) {
  const std::string old_file = (dir_ / "chart.svg").string();
  write_file(old_file, "<svg>old</svg>");
  const std::string folder = (dir_ / "folder.svg").string();
  fs::create_directory(folder);
  write_file(fs::path(folder) / "inside", "kept");
  const auto before = names_in(dir_);

  // The target is a folder: the rename fails after the temporary file was written.
  auto into_folder = write_file_atomically(folder, "<svg>new</svg>");
  ASSERT_FALSE(into_folder);
  EXPECT_EQ(into_folder.error().step, "replacing");
  EXPECT_FALSE(into_folder.error().replaced);
  EXPECT_EQ(read_file(fs::path(folder) / "inside"), "kept");

  // The file grows past the size limit of the process, as on a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  auto too_big = write_file_atomically(old_file, std::string(100000, 'n'));
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
  std::signal(SIGXFSZ, SIG_DFL);
  ASSERT_FALSE(too_big);
  EXPECT_EQ(too_big.error(), (WriteFailure{"writing", EFBIG}));
  EXPECT_EQ(read_file(old_file), "<svg>old</svg>");

  // The folder does not exist.
  auto nowhere = write_file_atomically(dir_ / "missing/chart.svg", "<svg/>");
  ASSERT_FALSE(nowhere);
  EXPECT_EQ(nowhere.error(), (WriteFailure{"creating a temporary file", ENOENT}));

  EXPECT_EQ(names_in(dir_), before);
}

// No other user may read the new content before it is in place, whatever the final mode.
TEST_F(AtomicWriteTest, TheTemporaryFileIsPrivateUntilItGetsTheFinalMode) {
  struct Case {
    const char* name;
    mode_t umask;
    std::optional<mode_t> old_mode;  // none: a new file
    mode_t final_mode;
  };
  for (const Case& c : {Case{"private file", 022, 0600, 0600}, Case{"shared file", 077, 0664, 0664},
                        Case{"new file", 027, std::nullopt, 0640},
                        Case{"new file, no umask", 0, std::nullopt, 0666}}) {
    SCOPED_TRACE(c.name);
    const fs::path target = dir_ / "chart.svg";
    fs::remove(target);
    if (c.old_mode) {
      write_file(target, "old");
      ASSERT_EQ(::chmod(target.c_str(), *c.old_mode), 0);
    }
    ::umask(c.umask);
    ASSERT_TRUE(write(target, "<svg/>"));
    EXPECT_EQ(temp_modes_["created"], 0600 & ~c.umask);
    EXPECT_EQ(temp_modes_["renaming"], c.final_mode);
    EXPECT_EQ(mode_of(target), c.final_mode);
    EXPECT_EQ(read_file(target), "<svg/>");
  }
}

// A read-only file is left as it is, as the shell's ">" leaves it, though its folder would take
// the replacement; a user bound by permission bits writes (root is not, so the test drops root's
// rights in a child process when it has them).
TEST_F(AtomicWriteTest, AReadOnlyFileIsNotReplaced) {
  constexpr uid_t kNobody = 65534;
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(dir_.c_str(), kNobody, kNobody), 0);
  }
  struct Case {
    const char* name;
    mode_t mode;
    bool replaced;
  };
  for (const Case& c : {Case{"read-only", 0444, false}, Case{"writable", 0644, true}}) {
    SCOPED_TRACE(c.name);
    const fs::path target = dir_ / "chart.svg";
    write_file(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
    if (root) {
      ASSERT_EQ(::chown(target.c_str(), kNobody, kNobody), 0);
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(3);
      const auto written = write_file_atomically(target, "<svg/>");
      ::_exit(written                                                               ? 0
              : written.error() == WriteFailure{"checking the permissions", EACCES} ? 1
                                                                                    : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.replaced ? 0 : 1);
    EXPECT_EQ(read_file(target), c.replaced ? "<svg/>" : "old");
    EXPECT_EQ(names_in(dir_), (std::set<std::string>{"chart.svg"}));
    fs::remove(target);
  }
}

TEST_F(AtomicWriteTest, SavesThroughSymbolicLinksAtTheirTarget) {
  fs::create_directory(dir_ / "real");
  write_file(dir_ / "real/chart.svg", "old");
  ASSERT_EQ(::chmod((dir_ / "real/chart.svg").c_str(), 0640), 0);
  fs::create_symlink("real/chart.svg", dir_ / "link.svg");  // relative to the link's folder
  fs::create_symlink(dir_ / "link.svg", dir_ / "link-to-link.svg");

  ASSERT_TRUE(write(dir_ / "link-to-link.svg", "<svg>new</svg>"));
  EXPECT_EQ(read_file(dir_ / "real/chart.svg"), "<svg>new</svg>");
  EXPECT_EQ(mode_of(dir_ / "real/chart.svg"), 0640);
  EXPECT_EQ(fs::read_symlink(dir_ / "link.svg"), "real/chart.svg");
  EXPECT_EQ(fs::read_symlink(dir_ / "link-to-link.svg"), dir_ / "link.svg");
  EXPECT_EQ(names_in(dir_ / "real"), std::set<std::string>{"chart.svg"});

  // A link to a file not yet there creates that file.
  fs::create_symlink("real/new.svg", dir_ / "dangling.svg");
  ASSERT_TRUE(write(dir_ / "dangling.svg", "<svg/>"));
  EXPECT_EQ(read_file(dir_ / "real/new.svg"), "<svg/>");
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.svg"));

  // Links that lead round in a circle lead nowhere.
  fs::create_symlink("loop-b.svg", dir_ / "loop-a.svg");
  fs::create_symlink("loop-a.svg", dir_ / "loop-b.svg");
  EXPECT_EQ(write(dir_ / "loop-a.svg", "<svg/>").error(),
            (WriteFailure{"following the path", ELOOP}));
  EXPECT_EQ(names_in(dir_), (std::set<std::string>{"dangling.svg", "link-to-link.svg", "link.svg",
                                                   "loop-a.svg", "loop-b.svg", "real"}));
}

TEST_F(AtomicWriteTest, KeepsOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  const fs::path target = dir_ / "chart.svg";
  write_file(target, "old");
  ASSERT_EQ(::chown(target.c_str(), 4321, 4322), 0);
  ASSERT_EQ(::chmod(target.c_str(), 02640), 0);  // the set-group-ID bit survives the owner
  ASSERT_TRUE(write(target, "<svg/>"));
  struct stat info;
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 4321u);
  EXPECT_EQ(info.st_gid, 4322u);
  EXPECT_EQ(info.st_mode & 07777, 02640u);
}

// The folder holds any name it can hold: the temporary name never is the longer one.
TEST_F(AtomicWriteTest, WritesNamesUpToTheLongestTheFolderTakes) {
  for (std::size_t length : {200, 242, 250, 255}) {
    const std::string name = std::string(length - 4, 'n') + ".svg";
    ASSERT_TRUE(write(dir_ / name, name)) << length;
    EXPECT_EQ(read_file(dir_ / name), name);
  }
  EXPECT_EQ(names_in(dir_).size(), 4u) << "no temporary file is left";
}

TEST_F(AtomicWriteTest, AFailedFlushOfTheFolderIsReported) {
  const fs::path target = dir_ / "chart.svg";
  WriteSeams seams;
  seams.sync_folder = [](int) { return EIO; };
  EXPECT_EQ(write_file_atomically(target, "<svg/>", seams).error(),
            (WriteFailure{"flushing the folder", EIO, /*replaced=*/true}));
  EXPECT_EQ(read_file(target), "<svg/>") << "the rename happened; only its durability is in doubt";
  EXPECT_EQ(names_in(dir_), std::set<std::string>{"chart.svg"});
}

// A named pipe stays one and passes the content on: a rename would put a regular file in its
// place, and whoever reads the pipe would wait for ever.
TEST_F(AtomicWriteTest, WritesIntoANamedPipeAsItStands) {
  const fs::path pipe = dir_ / "chart.dot";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Opened without waiting for a writer, so that the write finds a reader and nothing blocks.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const auto written = write(pipe, "digraph {}\n");
  char buffer[64];
  const ssize_t got = ::read(reader, buffer, sizeof buffer);
  ::close(reader);
  EXPECT_TRUE(written.has_value());
  EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0), "digraph {}\n");
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(names_in(dir_), (std::set<std::string>{"chart.dot"}));
}

// A pipe reached through /dev/fd (as /dev/stdout reaches a shell's pipe) is written into too,
// though the link the kernel shows for it names no file.
TEST_F(AtomicWriteTest, WritesIntoAPipeReachedThroughDevFd) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
  const fs::path link = "/dev/fd/" + std::to_string(ends[1]);
  EXPECT_TRUE(written_in_place(link));
  const auto written = write(link, "digraph {}\n");
  char buffer[64];
  const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
  ::close(ends[0]);
  ::close(ends[1]);
  EXPECT_TRUE(written.has_value()) << (written ? "" : written.error().step);
  EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0), "digraph {}\n");
}

// A pipe nobody reads fails at once unless the caller waits for a reader: the window saves on its
// own thread, which must never hang on it.
TEST_F(AtomicWriteTest, FailsAtOnceOnANamedPipeWithoutAReader) {
  const fs::path pipe = dir_ / "chart.dot";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const auto written = write_file_atomically(pipe, "digraph {}\n");
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error(), (WriteFailure{"opening", ENXIO, false}));
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(names_in(dir_), (std::set<std::string>{"chart.dot"}));
}

}  // namespace
}  // namespace tarnwick::files
