/*
 * Checks Document alone, with no window or page, by calling its methods in the order a session
 * would and reading back the title, folder, format and comparison result. The paths are only
 * labels here, since Document never touches the disk.
 */
#include "document.h"

#include <gtest/gtest.h>

namespace tarnwick::app {
namespace {

TEST(DocumentTest, TitleNamesTheOpenedFileAndMarksUnsavedEdits) {
  Document document;
  EXPECT_EQ(document.title(), "tarnwick");
  document.set_modified(true);
  EXPECT_EQ(document.title(), "tarnwick") << "without a file the title stays plain";
  EXPECT_EQ(document.name(), "Untitled");
  EXPECT_FALSE(document.folder());

  document.opened("/src/shapes/area.cpp", {"\r\n", true}, "int area;\n");
  EXPECT_FALSE(document.modified()) << "a freshly opened file has nothing unsaved";
  EXPECT_EQ(document.title(), "area.cpp \u2014 tarnwick");
  EXPECT_EQ(document.folder(), std::filesystem::path("/src/shapes"));
  EXPECT_EQ(document.format(), (SourceFormat{"\r\n", true}));
  document.set_modified(true);
  EXPECT_EQ(document.title(), "*area.cpp \u2014 tarnwick");
  document.set_modified(false);
  EXPECT_EQ(document.title(), "area.cpp \u2014 tarnwick");
}

// saved_as() takes no format, so the line break given to opened() has to survive the move to
// another folder and extension.
TEST(DocumentTest, SavingAsMovesTheDocumentAndKeepsItsFormat) {
  Document document;
  document.opened("/a/one.c", {"\r\n", false}, "int one;\n");
  document.set_modified(true);
  document.saved_as("/b/two.cc", "int two;\n");
  EXPECT_EQ(document.path(), std::filesystem::path("/b/two.cc"));
  EXPECT_EQ(document.folder(), std::filesystem::path("/b"));
  EXPECT_EQ(document.format().line_break, "\r\n");
  EXPECT_TRUE(document.modified()) << "edits made while saving are for the page to report";
  EXPECT_EQ(document.title(), "*two.cc \u2014 tarnwick");
}

TEST(DocumentTest, TheTextDiffersFromTheOneLastOpenedOrSavedWhateverThePageSaid) {
  Document document;
  document.set_modified(true);
  EXPECT_TRUE(document.differs("int sample;\n")) << "with no text known, the page's word holds";
  document.set_modified(false);
  EXPECT_FALSE(document.differs("int sample;\n"));

  document.started_with("int sample;\n");
  // Flag and text disagree from here on: the flag says modified while the text equals the
  // baseline, and the text must win.
  document.set_modified(true);
  EXPECT_FALSE(document.differs("int sample;\n")) << "a page that lost track says modified";
  document.opened("/a/one.c", {"\n", false}, "int one;\n");
  // The opposite case: opened() cleared the flag, yet one extra newline already counts as a
  // difference.
  EXPECT_TRUE(document.differs("int one;\n\n")) << "the page has not reported this edit yet";
  EXPECT_FALSE(document.differs("int one;\n"));
  document.started_with("int sample;\n");
  EXPECT_EQ(document.saved_text(), "int one;\n") << "a page loaded again starts from nothing";
  // Saving replaces the baseline, so the text that matched before now differs.
  document.saved_as("/a/two.c", "int two;\n");
  EXPECT_TRUE(document.differs("int one;\n"));
  EXPECT_FALSE(document.differs("int two;\n"));
}

}  // namespace
}  // namespace tarnwick::app
