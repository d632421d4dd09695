/*
 * Checks decoding and encoding on bytes in memory, then reading on real files, then the file name
 * test. Valid bytes go through decode_source and back through encode_source; invalid ones must
 * give the exact place of the fault. The file tests compare whole failure sentences, so a change
 * of wording breaks them. Each of them works in a temporary folder of its own, made before the
 * test and removed after it.
 */
#include "source_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

namespace tarnwick::app {
namespace {

TEST(SourceTextTest, DecodesLineBreaksAndTheByteOrderMarkAndWritesThemBack) {
  struct Case {
    std::string bytes;
    std::string text;
    SourceFormat format;
  };
  // The case with a NUL passes its length, 4, because a std::string made from the bare literal
  // would end at the NUL.
  const Case cases[] = {
      {"int a;\nint b;\n", "int a;\nint b;\n", {"\n", false}},
      {"int a;\r\nint b;\r\n", "int a;\nint b;\n", {"\r\n", false}},
      {"int a;\rint b;\r", "int a;\nint b;\n", {"\r", false}},
      {"\xEF\xBB\xBFint \xC3\xA9;\r\n", "int \xC3\xA9;\n", {"\r\n", true}},
      {"", "", {"\n", false}},
      {"no break at all", "no break at all", {"\n", false}},
      {std::string("a\0b\n", 4), std::string("a\0b\n", 4), {"\n", false}},
      {"\xF0\x9F\x98\x80\n", "\xF0\x9F\x98\x80\n", {"\n", false}},
  };
  for (const Case& c : cases) {
    auto decoded = decode_source(c.bytes);
    ASSERT_TRUE(decoded) << c.bytes;
    EXPECT_EQ(decoded->text, c.text);
    EXPECT_EQ(decoded->format, c.format) << c.bytes;
    // This holds because no case mixes its line breaks: the format remembers one kind only.
    EXPECT_EQ(encode_source(decoded->text, decoded->format), c.bytes) << "written back as it was";
  }
}

TEST(SourceTextTest, MixedLineBreaksBecomeTheOneUsedMost) {
  // Three CR LF against one lone LF, so CR LF wins although the text itself gets "\n" throughout.
  auto decoded = decode_source("a\r\nb\r\nc\nd\r\n");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->text, "a\nb\nc\nd\n");
  EXPECT_EQ(decoded->format.line_break, "\r\n");
  EXPECT_EQ(decode_source("a\r\nb\nc\r\nd\n")->format.line_break, "\n") << "a tie keeps LF";
}

TEST(SourceTextTest, FindsTheFirstByteThatIsNotUtf8) {
  struct Case {
    std::string bytes;
    NotUtf8 where;
  };
  const Case cases[] = {
      {"int caf\xE9;\n", {7, 0xE9, 1}},    // Latin-1
      {"a\nb\r\n\xFF", {5, 0xFF, 3}},      // a stray byte on line 3
      {"\xC0\xAF", {0, 0xC0, 1}},          // overlong '/'
      {"x\xE0\x80\xAF", {1, 0xE0, 1}},     // overlong, three bytes
      {"\xED\xA0\x80", {0, 0xED, 1}},      // a surrogate
      {"\xF4\x90\x80\x80", {0, 0xF4, 1}},  // past U+10FFFF
      {"ok \xE2\x82", {3, 0xE2, 1}},       // cut short at the end
      {"\xEF\xBB\xBF\x80", {3, 0x80, 1}},  // after a byte-order mark: file offsets
  };
  for (const Case& c : cases) {
    auto decoded = decode_source(c.bytes);
    ASSERT_FALSE(decoded) << c.bytes;
    EXPECT_EQ(decoded.error(), c.where) << c.bytes;
  }
}

class SourceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    dir_ = std::filesystem::temp_directory_path() /
           ("tarnwick-source-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path file(const std::string& name, const std::string& bytes) {
    const auto path = dir_ / name;
    // The unnamed stream closes at the end of this statement, so the bytes are written out before
    // the caller reads the file.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::filesystem::path dir_;
};

TEST_F(SourceFileTest, ReadsAFileOrSaysWhyNot) {
  auto read = read_source_file(file("main.cpp", "int main() {\r\n}\r\n"));
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->text, "int main() {\n}\n");
  EXPECT_EQ(read->format.line_break, "\r\n");

  EXPECT_EQ(read_source_file(file("latin1.c", "int x;\n// caf\xE9\n")).error(),
            "Could not open latin1.c: it is not UTF-8 text (byte 0xe9 on line 2 is not UTF-8)");
  EXPECT_EQ(read_source_file(dir_ / "gone.c").error(),
            "Could not open gone.c: no such file or directory");
  std::filesystem::create_directory(dir_ / "folder.c");
  EXPECT_EQ(read_source_file(dir_ / "folder.c").error(), "Could not open folder.c: is a directory");
  // Root can read a file whatever its permission bits say, so the refusal can't be provoked there.
  if (::geteuid() != 0) {
    const auto secret = file("secret.c", "int main() {}\n");
    std::filesystem::permissions(secret, std::filesystem::perms::none);
    EXPECT_EQ(read_source_file(secret).error(), "Could not open secret.c: permission denied");
  }
}

TEST_F(SourceFileTest, RefusesAFileTooLargeToEdit) {
  const auto big = file("big.c", "");
  // Growing a file this way fills it with NUL bytes, which saves building 64 MiB in memory.
  std::filesystem::resize_file(big, kMaxSourceBytes + 1);
  EXPECT_EQ(read_source_file(big).error(), "Could not open big.c: it is larger than 64 MiB");
  std::filesystem::resize_file(big, kMaxSourceBytes);
  EXPECT_TRUE(read_source_file(big)) << "NUL bytes are text too, and the limit itself is fine";
}

TEST(SourceFileNameTest, KnowsTheCAndCppExtensions) {
  for (const char* name : {"a.c", "a.h", "a.cc", "a.cpp", "a.cxx", "a.hpp", "a.hh", "a.hxx",
                           "sketch.ino", "A.C", "MAIN.CPP", "/x/y.z/b.Hpp"})
    EXPECT_TRUE(is_source_file_name(name)) << name;
  // std::filesystem sees no extension in ".c", a name that only starts with a dot, nor in
  // "/x.c/y", where the dot belongs to the folder.
  for (const char* name : {"a.txt", "a.png", "Makefile", "a.c~", "a.cpp.orig", ".c", "c", "/x.c/y"})
    EXPECT_FALSE(is_source_file_name(name)) << name;
}

}  // namespace
}  // namespace tarnwick::app
