/*
 * Exercises FileWriter on real files in a scratch folder of its own for each test. The first two
 * tests follow the permission as it is given, refused, used up and withdrawn, and look at the
 * folder to see that a refusal wrote nothing. The rest allow a path and check what the write
 * leaves on disk, or the exact sentence it fails with.
 */
#include "file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "testing/scratch_files.h"

namespace tarnwick::shell {
namespace {

namespace fs = std::filesystem;

using testing::names_in;
using testing::read_file;
using testing::write_file;

class FileWriterTest : public ::testing::Test {
 protected:
  std::string path(std::string_view name) const { return (dir_ / name).string(); }

  testing::TempDir scratch_;
  // Initialized from scratch_, so it must stay declared after it.
  fs::path dir_ = scratch_.path();
  FileWriter writer_;
};

TEST_F(FileWriterTest, RefusesEveryPathButTheOneJustChosen) {
  const std::string chosen = path("chosen.svg"), other = path("other.svg");
  EXPECT_FALSE(writer_.write(chosen, "<svg/>")) << "nothing chosen yet";
  writer_.allow(chosen);
  auto refused = writer_.write(other, "<svg/>");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "refused to write " + other +
                                 ": only the file just chosen in the save dialog may be written");
  // The permission for `chosen` is still unused here, so only the added slash can cause this
  // refusal.
  EXPECT_FALSE(writer_.write(chosen + "/", "<svg/>")) << "paths are compared exactly";
  EXPECT_TRUE(names_in(dir_).empty());

  // Succeeds although two writes were refused since allow(): a refusal does not use up the
  // permission.
  EXPECT_TRUE(writer_.write(chosen, "<svg/>"));
  EXPECT_FALSE(writer_.write(chosen, "<svg>again</svg>")) << "one choice allows one write";
  EXPECT_EQ(read_file(chosen), "<svg/>");

  writer_.allow(chosen);
  writer_.allow(std::nullopt);  // the user cancelled the next dialog
  // The empty answer replaced the permission given just before it, although that one had not been
  // used.
  EXPECT_FALSE(writer_.write(chosen, "<svg>again</svg>"));
  EXPECT_EQ(read_file(chosen), "<svg/>");
}

// A picture drawn off the window's thread takes the permission first, so that a dialog opened
// meanwhile cannot hand it to another path.
TEST_F(FileWriterTest, TakingThePermissionUsesItUp) {
  const std::string chosen = path("chosen.png"), other = path("other.png");
  writer_.allow(chosen);
  // Asking for the wrong path must leave the permission for `chosen` intact, as the next line
  // relies on it.
  EXPECT_FALSE(writer_.take(other));
  ASSERT_TRUE(writer_.take(chosen));
  EXPECT_FALSE(writer_.take(chosen)) << "taken once";
  EXPECT_FALSE(writer_.write(chosen, "png")) << "and then no more written";
  EXPECT_TRUE(names_in(dir_).empty());
}

TEST_F(FileWriterTest, ReplacesTheWholeFileAndKeepsItsPermissions) {
  const std::string target = path("chart.svg");
  // Far longer than the new content, so any rest of the old text would show in the comparison.
  write_file(target, std::string(10000, 'x'));
  // Unlike the 0644 a new file gets under the common umask 022, so the check below notices when
  // the old bits are not carried over.
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  writer_.allow(target);
  const std::string svg = "<svg><text>печать 打印</text></svg>\n";
  ASSERT_TRUE(writer_.write(target, svg));
  EXPECT_EQ(read_file(target), svg);
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(names_in(dir_), std::set<std::string>{"chart.svg"}) << "no temporary file is left";
}

TEST_F(FileWriterTest, CreatesANewFile) {
  const std::string target = path("new.svg");
  writer_.allow(target);
  // Empty contents still have to create the file.
  ASSERT_TRUE(writer_.write(target, ""));
  EXPECT_TRUE(fs::is_regular_file(target));
  EXPECT_EQ(fs::file_size(target), 0u);
}

// What the page shows the user: the file's name and the system's reason, in lower case.
TEST_F(FileWriterTest, AFailedSaveSaysWhichFileAndWhy) {
  write_file(dir_ / "file", "a file, not a folder");
  // One path has a parent that does not exist, the other a parent that is a regular file; the
  // system gives a different reason for each.
  const std::string missing = path("missing/chart.svg"), under_file = path("file/chart.svg");
  writer_.allow(missing);
  EXPECT_EQ(writer_.write(missing, "<svg/>").error(),
            "Could not save chart.svg: no such file or directory");
  // Each failed write used up its permission, so every path here is allowed anew.
  writer_.allow(under_file);
  EXPECT_EQ(writer_.write(under_file, "<svg/>").error(),
            "Could not save chart.svg: not a directory");
  const std::string folder = path("folder.svg");
  fs::create_directory(folder);
  writer_.allow(folder);
  EXPECT_EQ(writer_.write(folder, "<svg/>").error(), "Could not save folder.svg: is a directory");
  // A named pipe that nobody reads: the window must not wait for a reader that may never come.
  const std::string pipe = path("pipe.svg");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  writer_.allow(pipe);
  // This wording comes from could_not_save(), which replaces the system's text when the opening
  // step fails with ENXIO.
  EXPECT_EQ(writer_.write(pipe, "<svg/>").error(),
            "Could not save pipe.svg: no program is reading this named pipe");
}

}  // namespace
}  // namespace tarnwick::shell
