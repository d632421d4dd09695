/*
 * Tests how FileActions opens, saves and lets go of the editor's document, against a fake of the
 * window's services. A request from the page or the window leaves a callback in one of the fake's
 * slots; the test then releases it with choose(), answer() or pass() and checks the recorded
 * events, questions, titles, closes and the bytes on disk. The fake's `editor_text` stands for the
 * page's text: opening a file sets it, tests change it to play typing, and it is compared with the
 * text last opened or saved before a question is asked.
 */
#include "file_actions.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "testing/scratch_files.h"

namespace tarnwick::app {
namespace {

using nlohmann::json;
using shell::UnsavedChoice;
using testing::read_file;

// The window's services, answered by the test: each dialog and question waits in its slot until
// the test answers it; background work runs at once; the page shows each opened text and gives
// its text at once, unless `page_hangs`; time passes when the test says so.
class FakeDesktop final : public shell::Desktop {
 public:
  // Keeps `chosen` instead of calling it, so a test can look at the title, the filters and the
  // still missing answer before choose() delivers a path. A second dialog before that would
  // replace the first callback.
  void choose_file_to_open(const std::string& title, const std::vector<shell::FileFilter>& filters,
                           Chosen chosen) override {
    dialogs.push_back(title);
    open_filters = filters;
    pending_choice = std::move(chosen);
  }
  void choose_file_to_save(const std::string& title, const std::vector<shell::FileFilter>&,
                           const std::optional<std::string>& folder,
                           const std::optional<std::string>& name, Chosen chosen) override {
    dialogs.push_back(title);
    suggested = {folder, name};
    pending_choice = std::move(chosen);
  }
  void ask_unsaved(const std::string& question,
                   std::function<void(UnsavedChoice)> answered) override {
    questions.push_back(question);
    pending_answer = std::move(answered);
  }
  void set_title(const std::string& title) override { titles.push_back(title); }
  // Runs both steps before returning, so work handed over here is finished when the call that
  // started it returns, and the tests need no waiting.
  void in_background(std::function<void()> work, std::function<void()> then) override {
    work();
    then();
  }
  // A hanging page keeps the callback in `unanswered`, which lets a test deliver the text too late
  // or not at all. Otherwise the callback gets `editor_text` as it stands, an error included.
  void page_text(Text text) override {
    if (page_hangs)
      unanswered.push_back(std::move(text));
    else
      text(editor_text);
  }
  // Stores the due time on the fake clock, not the delay, so pass() can compare it with `now` in
  // however many steps the time passes.
  void after(std::chrono::milliseconds delay, std::function<void()> then) override {
    timers.push_back({now + delay, std::move(then)});
  }
  void send_to_page(std::string_view name, std::string detail) override {
    sent.push_back({std::string(name), json::parse(detail)});
    // Opening replaces the editor's text as the page would; without this a later close would
    // compare the old text with the newly opened file and ask. Other events, such as "notice" and
    // "document-saved", leave the text alone.
    if (name == "document-opened") editor_text = sent.back().second["text"].get<std::string>();
  }
  // Counts instead of ending anything, so a test can go on using the same FileActions after a
  // close.
  void close_window() override { ++closes; }

  // Empties the slot before the callback runs, so a callback that opens another dialog does not
  // lose its new slot afterwards. No path means the dialog was cancelled. With no dialog waiting,
  // the empty std::function throws std::bad_function_call.
  void choose(std::optional<std::string> path) {
    std::exchange(pending_choice, nullptr)(std::move(path));
  }
  void answer(UnsavedChoice choice) { std::exchange(pending_answer, nullptr)(choice); }
  // A timer is due once `now` reaches its time: with a limit L, passing L - 1 ms leaves it waiting
  // and 1 ms more fires it. A fired timer is removed, so it runs once.
  void pass(std::chrono::milliseconds time) {
    now += time;
    std::erase_if(timers, [this](auto& timer) {
      if (timer.first > now) return false;
      timer.second();
      return true;
    });
  }

  std::vector<std::string> dialogs, questions, titles;
  std::vector<shell::FileFilter> open_filters;
  // Folder and name offered by the latest save dialog.
  std::pair<std::optional<std::string>, std::optional<std::string>> suggested;
  std::vector<std::pair<std::string, json>> sent;
  // Starts with the same text that edit() types, so a test with no file open has something to
  // save. Putting an error here makes the page fail to give its text.
  std::expected<std::string, std::string> editor_text = "int edited;\n";
  int closes = 0;
  bool page_hangs = false;
  std::vector<Text> unanswered;
  std::chrono::milliseconds now{0};
  std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> timers;
  Chosen pending_choice;
  std::function<void(UnsavedChoice)> pending_answer;
};

class FileActionsTest : public ::testing::Test {
 protected:
  std::string file(const std::string& name, const std::string& bytes) {
    testing::write_file(dir_ / name, bytes);
    return (dir_ / name).string();
  }
  // The page's request; the answer it got (a failure as "failed: TEXT"), or "" while none came.
  std::string request(FileActions& actions, std::string_view action,
                      const json& args = json::object()) {
    // The answer is shared with the callback, because a dialog or question may deliver it after
    // this function has returned; later_answer() reads it then. A new request replaces
    // `last_answer_`, so later_answer() speaks of the latest request.
    auto answer = std::make_shared<std::string>();
    actions.page_request(action, args.dump(), [answer](std::expected<std::string, std::string> a) {
      *answer = a ? *a : "failed: " + a.error();
    });
    last_answer_ = answer;
    return *answer;
  }
  std::string later_answer() const { return *last_answer_; }
  // Types in the editor, and the page reports whether its text is modified.
  void edit(FileActions& actions, bool modified = true) {
    // The text changes before the report. With `modified` false it is left as it is, so just the
    // report says that the edits are gone.
    if (modified) desktop_.editor_text = "int edited;\n";
    request(actions, "edited", {{"modified", modified}});
  }
  // Opens `path` through the open dialog, with no unsaved edits.
  void open(FileActions& actions, const std::string& path) {
    request(actions, "open");
    desktop_.choose(path);
    // Fails when the file was refused, since the last event is then a notice. It ends this helper,
    // not the test that called it.
    ASSERT_EQ(desktop_.sent.back().first, "document-opened");
  }

  FakeDesktop desktop_;
  testing::TempDir scratch_;
  // Initialized from `scratch_`, so it has to stay declared after it.
  std::filesystem::path dir_ = scratch_.path();
  std::shared_ptr<std::string> last_answer_;
};

TEST_F(FileActionsTest, OpensTheChosenFileAndNamesItInTheTitle) {
  FileActions actions(desktop_, std::nullopt);
  // The CRLF line ends on disk reach the page as plain \n, as the event's text below shows.
  const auto path = file("area.cpp", "int area() {\r\n  return 1;\r\n}\r\n");
  EXPECT_EQ(request(actions, "open"), "") << "the answer waits for the dialog";
  EXPECT_EQ(desktop_.dialogs, std::vector<std::string>{"Open a C or C++ file"});
  ASSERT_EQ(desktop_.open_filters.size(), 2u);
  EXPECT_EQ(desktop_.open_filters[0].name, "C and C++ sources");
  EXPECT_EQ(desktop_.open_filters[0].extensions,
            (std::vector<std::string>{"c", "h", "cc", "cpp", "cxx", "hpp", "hh", "hxx", "ino"}));
  EXPECT_EQ(desktop_.open_filters[1].name, "All files");
  EXPECT_TRUE(desktop_.open_filters[1].extensions.empty());
  desktop_.choose(path);
  EXPECT_EQ(later_answer(), "null");
  ASSERT_EQ(desktop_.sent.size(), 1u);
  EXPECT_EQ(desktop_.sent[0].first, "document-opened");
  EXPECT_EQ(desktop_.sent[0].second,
            (json{{"name", "area.cpp"}, {"text", "int area() {\n  return 1;\n}\n"}}));
  EXPECT_EQ(desktop_.titles, std::vector<std::string>{"area.cpp \u2014 tarnwick"});
  EXPECT_EQ(actions.document().folder(), dir_);

  // Three reports give two new titles: the first adds the star, the second changes nothing, the
  // third takes the star off.
  edit(actions);
  edit(actions);
  edit(actions, false);
  EXPECT_EQ(desktop_.titles,
            (std::vector<std::string>{"area.cpp \u2014 tarnwick", "*area.cpp \u2014 tarnwick",
                                      "area.cpp \u2014 tarnwick"}))
      << "the title changes only when the mark does";
  EXPECT_EQ(request(actions, "edited", {{"modified", "yes"}}),
            "failed: edited needs a boolean `modified`");
}

TEST_F(FileActionsTest, ACancelledDialogChangesNothing) {
  FileActions actions(desktop_, std::nullopt);
  request(actions, "open");
  desktop_.choose(std::nullopt);
  EXPECT_EQ(later_answer(), "null");
  EXPECT_TRUE(desktop_.sent.empty());
  EXPECT_TRUE(desktop_.titles.empty());
}

TEST_F(FileActionsTest, AFileThatCannotBeOpenedIsRefusedWithTheReasonAndNothingChanges) {
  FileActions actions(desktop_, std::nullopt);
  // An edited document is open, so a refused file that replaced something or led to a question
  // would show up in the checks below.
  open(actions, file("first.c", "int first;\n"));
  edit(actions);
  const auto titles = desktop_.titles;
  // In the first file 0xe9 begins a three-byte UTF-8 sequence but ';' follows it, so the text is
  // not valid UTF-8. The second file is never written.
  for (const auto& [path, message] :
       {std::pair{
            file("latin1.c", "int caf\xE9;\n"),
            "Could not open latin1.c: it is not UTF-8 text (byte 0xe9 on line 1 is not UTF-8)"},
        std::pair{(dir_ / "missing.c").string(),
                  "Could not open missing.c: no such file or directory"}}) {
    request(actions, "open");
    desktop_.choose(path);
    // The request itself does not fail; the reason reaches the user through the "notice" event.
    EXPECT_EQ(later_answer(), "null");
    EXPECT_EQ(desktop_.sent.back(),
              (std::pair<std::string, json>{"notice", {{"text", message}, {"failure", true}}}));
    EXPECT_TRUE(desktop_.questions.empty()) << "nothing is asked about a file that is not opened";
  }
  EXPECT_EQ(desktop_.titles, titles);
  EXPECT_EQ(actions.document().name(), "first.c");
  EXPECT_TRUE(actions.document().modified());
}

TEST_F(FileActionsTest, SaveWritesTheOpenedFileInItsOwnFormat) {
  FileActions actions(desktop_, std::nullopt);
  // A UTF-8 byte order mark and a CRLF line end. The contents the page hands back have neither, so
  // the save has to put both back, also on the added line.
  const auto path = file("win.c", "\xEF\xBB\xBFint a;\r\n");
  open(actions, path);
  edit(actions);
  EXPECT_EQ(request(actions, "save", {{"contents", "int a;\nint b;\n"}}), "true");
  EXPECT_TRUE(desktop_.dialogs.size() == 1) << "the opened file is saved without a dialog";
  EXPECT_EQ(read_file(path), "\xEF\xBB\xBFint a;\r\nint b;\r\n");
  EXPECT_EQ(desktop_.titles.back(), "win.c \u2014 tarnwick");
  EXPECT_FALSE(actions.document().modified());
  EXPECT_EQ(request(actions, "save", json::object()), "failed: save needs a string `contents`");
}

TEST_F(FileActionsTest, SaveAsAsksForTheNewPathAndMovesTheDocumentThere) {
  FileActions actions(desktop_, std::nullopt);
  EXPECT_EQ(actions.opened_file(), std::nullopt);
  const auto first = file("one.cpp", "int one;\n");
  open(actions, first);
  EXPECT_EQ(actions.opened_file(), first);
  EXPECT_EQ(request(actions, "save_as", {{"contents", "int two;\n"}}), "");
  EXPECT_EQ(desktop_.dialogs.back(), "Save the C or C++ file");
  EXPECT_EQ(desktop_.suggested, (std::pair<std::optional<std::string>, std::optional<std::string>>{
                                    dir_.string(), "one.cpp"}));
  const auto second = (dir_ / "two.cpp").string();
  desktop_.choose(second);
  EXPECT_EQ(later_answer(), "true");
  EXPECT_EQ(read_file(second), "int two;\n");
  // The old file keeps its bytes: the document moves to the new path, and nothing is renamed.
  EXPECT_EQ(read_file(first), "int one;\n");
  EXPECT_EQ(actions.document().path(), std::filesystem::path(second));
  EXPECT_EQ(actions.opened_file(), second) << "the chart dialogs open beside the file saved as";
  EXPECT_EQ(desktop_.titles.back(), "two.cpp \u2014 tarnwick");

  // Cancelling answers "false" where a written file answers "true", so the page can tell that
  // nothing was saved.
  request(actions, "save_as", {{"contents", "int three;\n"}});
  desktop_.choose(std::nullopt);
  EXPECT_EQ(later_answer(), "false");
  EXPECT_EQ(read_file(second), "int two;\n");
}

TEST_F(FileActionsTest, SaveWithNoFileOpenAsksForAPath) {
  FileActions actions(desktop_, std::nullopt);
  // With no path to write to, a plain save goes through the save dialog, and the chosen path
  // becomes the document's, as the title shows.
  request(actions, "save", {{"contents", "int main() {}\n"}});
  EXPECT_EQ(desktop_.dialogs, std::vector<std::string>{"Save the C or C++ file"});
  EXPECT_EQ(desktop_.suggested,
            (std::pair<std::optional<std::string>, std::optional<std::string>>{}));
  desktop_.choose((dir_ / "new.cc").string());
  EXPECT_EQ(later_answer(), "true");
  EXPECT_EQ(read_file((dir_ / "new.cc").string()), "int main() {}\n");
  EXPECT_EQ(desktop_.titles.back(), "new.cc \u2014 tarnwick");
}

TEST_F(FileActionsTest, AFailedSaveSaysWhyAndKeepsTheEdits) {
  FileActions actions(desktop_, std::nullopt);
  const auto path = file("kept.c", "int kept;\n");
  open(actions, path);
  edit(actions);
  // Taking the folder away makes the write fail without relying on file permissions, which would
  // not stop a test run as root.
  std::filesystem::remove_all(dir_);
  // A failed write answers "false" and is explained by a notice; the "failed: " form is what a
  // missing `contents` gets.
  EXPECT_EQ(request(actions, "save", {{"contents", "int lost;\n"}}), "false");
  EXPECT_EQ(
      desktop_.sent.back(),
      (std::pair<std::string, json>{
          "notice",
          {{"text", "Could not save kept.c: no such file or directory"}, {"failure", true}}}));
  EXPECT_TRUE(actions.document().modified());
  EXPECT_EQ(desktop_.titles.back(), "*kept.c \u2014 tarnwick");
}

TEST_F(FileActionsTest, ClosingAsksOnlyWhenThereAreUnsavedEdits) {
  FileActions actions(desktop_, std::nullopt);
  // False even with nothing to ask about: the page's text is fetched first and the close comes
  // through close_window(). The fake answers at once, so the count is already 1 on return.
  EXPECT_FALSE(actions.close_requested()) << "the window closes once the page gave its text";
  EXPECT_EQ(desktop_.closes, 1);
  const auto path = file("main.cpp", "int main() {}\n");
  open(actions, path);
  actions.close_requested();
  EXPECT_EQ(desktop_.closes, 2);
  EXPECT_TRUE(desktop_.questions.empty());
  edit(actions);

  struct Case {
    UnsavedChoice choice;
    bool closed;
    std::string on_disk;
  };
  // The order matters: Cancel and Discard leave the document modified, so the next case still has
  // something to ask about, while Save clears it and comes last. Discard closes with the old text
  // on disk, Save with "int edited;\n".
  for (const Case& c : {Case{UnsavedChoice::Cancel, false, "int main() {}\n"},
                        Case{UnsavedChoice::Discard, true, "int main() {}\n"},
                        Case{UnsavedChoice::Save, true, "int edited;\n"}}) {
    desktop_.closes = 0;
    EXPECT_FALSE(actions.close_requested()) << "the window stays until the user answers";
    EXPECT_EQ(desktop_.questions.back(), "Save changes to \u201Cmain.cpp\u201D before closing?");
    EXPECT_FALSE(actions.close_requested()) << "a second close while asking asks nothing more";
    EXPECT_EQ(desktop_.questions.size(), 1u);
    desktop_.answer(c.choice);
    EXPECT_EQ(desktop_.closes, c.closed ? 1 : 0);
    EXPECT_EQ(read_file(path), c.on_disk);
    // Cleared so that the size check above sees the questions of one round.
    desktop_.questions.clear();
    if (c.choice == UnsavedChoice::Save) {
      EXPECT_FALSE(actions.document().modified());
    }
  }
}

// Each way of letting the editor's text go, started by the test.
struct LettingGo {
  std::string name;
  std::string question;
  // In `start`, `other` is the path of the file to open; in `done` it is that file's text.
  std::function<void(FileActions&, FakeDesktop&, const std::string& other)> start;
  std::function<bool(const FakeDesktop&, const std::string& other)> done;
};

std::vector<LettingGo> ways_of_letting_go() {
  const auto closed = [](const FakeDesktop& desktop, const std::string&) {
    // Exactly one close: each way starts with a new fake at 0, and a cancelled try must not add to
    // it.
    return desktop.closes == 1;
  };
  const auto opened = [](const FakeDesktop& desktop, const std::string& other) {
    // The fake sets `editor_text` when a file is opened, so finding the other file's text there
    // means that the opening went through.
    return desktop.editor_text == other;
  };
  return {
      {"close", "Save changes to \u201Cmain.cpp\u201D before closing?",
       [](FileActions& actions, FakeDesktop&, const std::string&) { actions.close_requested(); },
       closed},
      {"quit", "Save changes to \u201Cmain.cpp\u201D before closing?",
       [](FileActions& actions, FakeDesktop&, const std::string&) {
         actions.page_request("quit", "{}", [](auto) {});
       },
       closed},
      {"open", "Save changes to \u201Cmain.cpp\u201D before opening \u201Cother.c\u201D?",
       [](FileActions& actions, FakeDesktop& desktop, const std::string& other) {
         // The question names the chosen file, so it can come after the choice at the earliest;
         // hence the dialog is answered here.
         actions.page_request("open", "{}", [](auto) {});
         desktop.choose(other);
       },
       opened},
      {"drop", "Save changes to \u201Cmain.cpp\u201D before opening \u201Cother.c\u201D?",
       [](FileActions& actions, FakeDesktop&, const std::string& other) {
         actions.dropped({other});
       },
       opened},
  };
}

TEST_F(FileActionsTest, AnEditThePageHasNotReportedYetIsAskedAbout) {
  for (const LettingGo& way : ways_of_letting_go()) {
    SCOPED_TRACE(way.name);
    // A new desktop for each way keeps the counts and questions of one from leaking into the next.
    FakeDesktop desktop;
    FileActions actions(desktop, std::nullopt);
    // Written again in each round, as the save in the round before left an extra line in it.
    const auto path = file("main.cpp", "int main() {}\n");
    const auto other = file("other.c", "int other;\n");
    // Nothing is modified yet, so the drop opens the file without a question.
    actions.dropped({path});
    desktop.editor_text = "int main() {}\n\n";  // typed; the page's report is still on its way
    way.start(actions, desktop, other);
    // No "edited" report was sent, so the question has to come from comparing the page's text with
    // the opened one.
    ASSERT_EQ(desktop.questions, std::vector<std::string>{way.question});
    desktop.answer(UnsavedChoice::Cancel);
    EXPECT_FALSE(way.done(desktop, "int other;\n"));
    EXPECT_EQ(desktop.editor_text, "int main() {}\n\n");

    // A cancelled try must leave the way free for a second one.
    way.start(actions, desktop, other);
    desktop.answer(UnsavedChoice::Save);
    EXPECT_EQ(read_file(path), "int main() {}\n\n") << "the text asked about is saved";
    EXPECT_TRUE(way.done(desktop, "int other;\n"));
  }
}

TEST_F(FileActionsTest, TheTextAsOpenedOrSavedIsLetGoWithoutAQuestionWhateverThePageSaid) {
  for (const LettingGo& way : ways_of_letting_go()) {
    SCOPED_TRACE(way.name);
    FakeDesktop desktop;
    FileActions actions(desktop, std::nullopt);
    const auto path = file("main.cpp", "int main() {}\n");
    const auto other = file("other.c", "int other;\n");
    actions.dropped({path});
    // Typed and taken back, or reported by a page loaded again that lost the opened text.
    actions.page_request("edited", R"({"modified": true})", [](auto) {});
    // The report says modified, but the text equals the one opened, and the text decides.
    way.start(actions, desktop, other);
    EXPECT_TRUE(desktop.questions.empty());
    EXPECT_TRUE(way.done(desktop, "int other;\n"));
  }

  FileActions actions(desktop_, std::nullopt);
  open(actions, file("saved.c", "int saved;\n"));
  desktop_.editor_text = "int saved_as;\n";
  // Saving moves the text to compare with from "int saved;\n" to "int saved_as;\n"; if it stayed
  // behind, the close below would ask.
  request(actions, "save_as", {{"contents", desktop_.editor_text.value()}});
  desktop_.choose((dir_ / "saved_as.c").string());
  edit(actions);
  // edit() has put its own text in the editor, so the saved one is put back after it, while the
  // report of a modification stands.
  desktop_.editor_text = "int saved_as;\n";
  actions.close_requested();
  EXPECT_TRUE(desktop_.questions.empty()) << "the text as saved last counts";
  EXPECT_EQ(desktop_.closes, 1);
}

TEST_F(FileActionsTest, APageThatGivesNoTextIsAskedAboutAfterTheLimit) {
  FileActions actions(desktop_, std::nullopt);
  const auto path = file("hung.c", "int hung;\n");
  open(actions, path);
  desktop_.page_hangs = true;
  EXPECT_FALSE(actions.close_requested());
  desktop_.pass(FileActions::page_answer_limit - std::chrono::milliseconds(1));
  EXPECT_TRUE(desktop_.questions.empty()) << "the page has a moment to answer";
  EXPECT_FALSE(actions.close_requested()) << "one close at a time";
  EXPECT_EQ(desktop_.unanswered.size(), 1u);
  // Reaches the limit exactly. With no text to compare, the question is asked although no edit was
  // reported.
  desktop_.pass(std::chrono::milliseconds(1));
  ASSERT_EQ(desktop_.questions,
            std::vector<std::string>{"Save changes to \u201Chung.c\u201D before closing?"});
  // This is the text on disk, which in time would have let the window close without a question.
  desktop_.unanswered.front()("int hung;\n");
  EXPECT_EQ(desktop_.questions.size(), 1u) << "a late answer changes nothing";

  desktop_.answer(UnsavedChoice::Save);
  EXPECT_EQ(desktop_.unanswered.size(), 2u) << "the page is asked again for the text to save";
  // The second request for the text has its own limit. When it runs out the save fails, the window
  // stays and the file keeps its bytes.
  desktop_.pass(FileActions::page_answer_limit);
  EXPECT_EQ(desktop_.closes, 0);
  EXPECT_EQ(desktop_.sent.back().second["text"], "Could not save hung.c: the page did not answer");
  EXPECT_EQ(read_file(path), "int hung;\n");

  actions.close_requested();
  desktop_.pass(FileActions::page_answer_limit);
  // Discarding needs no text from the page, so a window with a hung page can still be closed.
  desktop_.answer(UnsavedChoice::Discard);
  EXPECT_EQ(desktop_.closes, 1);
}

TEST_F(FileActionsTest, APageLoadedAgainIsToldTheTextAsLastOpenedOrSaved) {
  FileActions actions(desktop_, std::nullopt);
  // The first "ready" gives the page's starting text as the one to compare with, which lets the
  // close below pass without a question.
  EXPECT_EQ(request(actions, "ready", {{"text", "int sample;\n"}}), "null");
  EXPECT_TRUE(desktop_.sent.empty()) << "a page loaded the first time knows its text";
  desktop_.editor_text = "int sample;\n";
  request(actions, "edited", {{"modified", true}});
  actions.close_requested();
  EXPECT_TRUE(desktop_.questions.empty()) << "the sample as the page started with it";
  EXPECT_EQ(desktop_.closes, 1);

  open(actions, file("kept.c", "int kept;\n"));
  // The page now shows its sample again while the document is still kept.c. It is sent the
  // document's saved text, and its own text does not replace that.
  request(actions, "ready", {{"text", "int sample;\n"}});
  EXPECT_EQ(desktop_.sent.back(),
            (std::pair<std::string, json>{"document-saved", {{"text", "int kept;\n"}}}));
  EXPECT_EQ(actions.document().saved_text(), "int kept;\n");
}

TEST_F(FileActionsTest, ASaveThatFailsWhileClosingKeepsTheWindowAndSaysWhy) {
  FileActions actions(desktop_, std::nullopt);
  open(actions, file("doomed.c", "int doomed;\n"));
  edit(actions);
  std::filesystem::remove_all(dir_);
  EXPECT_FALSE(actions.close_requested());
  desktop_.answer(UnsavedChoice::Save);
  EXPECT_EQ(desktop_.closes, 0);
  EXPECT_EQ(desktop_.sent.back().second["text"],
            "Could not save doomed.c: no such file or directory");

  // Fails at once, unlike a hung page, so no time has to pass before the question.
  desktop_.editor_text = std::unexpected("the page did not answer");
  EXPECT_FALSE(actions.close_requested());
  desktop_.answer(UnsavedChoice::Save);
  EXPECT_EQ(desktop_.closes, 0);
  // The folder is still missing, but the message tells of the page: without its text there is
  // nothing to write.
  EXPECT_EQ(desktop_.sent.back().second["text"],
            "Could not save doomed.c: the page did not answer");
}

TEST_F(FileActionsTest, ClosingTheEditedTextOfNoFileAsksForAPathOnSave) {
  FileActions actions(desktop_, std::nullopt);
  edit(actions);
  // Unlike "open", "quit" is answered while the question still waits.
  request(actions, "quit");
  EXPECT_EQ(later_answer(), "null");
  EXPECT_EQ(desktop_.questions,
            std::vector<std::string>{"Save changes to the text in the editor before closing?"});
  desktop_.answer(UnsavedChoice::Save);
  ASSERT_EQ(desktop_.dialogs, std::vector<std::string>{"Save the C or C++ file"});
  // Cancelling the path also cancels the close, and the next quit asks afresh.
  desktop_.choose(std::nullopt);
  EXPECT_EQ(desktop_.closes, 0) << "cancelling the path keeps the window";
  request(actions, "quit");
  desktop_.answer(UnsavedChoice::Save);
  desktop_.choose((dir_ / "kept.cpp").string());
  EXPECT_EQ(desktop_.closes, 1);
  EXPECT_EQ(read_file((dir_ / "kept.cpp").string()), "int edited;\n");
}

TEST_F(FileActionsTest, OpeningAnotherFileAsksFirstAndCancelKeepsEverything) {
  FileActions actions(desktop_, std::nullopt);
  const auto first = file("first.c", "int first;\n");
  const auto second = file("second.c", "int second;\n");
  open(actions, first);
  edit(actions);
  // Remembered to show that a cancelled opening sends the page nothing.
  const std::size_t sent = desktop_.sent.size();

  request(actions, "open");
  desktop_.choose(second);
  EXPECT_EQ(later_answer(), "") << "waits for the answer to the question";
  EXPECT_EQ(desktop_.questions.back(),
            "Save changes to \u201Cfirst.c\u201D before opening \u201Csecond.c\u201D?");
  desktop_.answer(UnsavedChoice::Cancel);
  EXPECT_EQ(later_answer(), "null");
  EXPECT_EQ(desktop_.sent.size(), sent);
  EXPECT_EQ(actions.document().name(), "first.c");
  EXPECT_TRUE(actions.document().modified());

  request(actions, "open");
  desktop_.choose(second);
  // Save comes before open: first.c gets the edited text, and the document left is second.c,
  // unmodified.
  desktop_.answer(UnsavedChoice::Save);
  EXPECT_EQ(read_file(first), "int edited;\n");
  EXPECT_EQ(desktop_.sent.back().second["name"], "second.c");
  EXPECT_EQ(desktop_.titles.back(), "second.c \u2014 tarnwick");
  EXPECT_FALSE(actions.document().modified());
}

TEST_F(FileActionsTest, TakesOneDroppedSourceFileAfterTheQuestion) {
  FileActions actions(desktop_, std::nullopt);
  const auto dropped = file("dropped.hpp", "struct S {};\n");
  // Refused in turn: a file that is no C or C++ source, two paths, even if they are the same, and
  // an empty drop.
  EXPECT_FALSE(actions.takes_drop({file("notes.txt", "x")}));
  EXPECT_FALSE(actions.takes_drop({dropped, dropped}));
  EXPECT_FALSE(actions.takes_drop({}));
  ASSERT_TRUE(actions.takes_drop({dropped}));
  edit(actions);
  // No file is open here, but the edited text still has to be asked about.
  actions.dropped({dropped});
  EXPECT_FALSE(actions.takes_drop({dropped})) << "nothing more is taken while asking";
  desktop_.answer(UnsavedChoice::Discard);
  EXPECT_EQ(desktop_.sent.back().second,
            (json{{"name", "dropped.hpp"}, {"text", "struct S {};\n"}}));
  EXPECT_TRUE(actions.takes_drop({dropped}));
}

TEST_F(FileActionsTest, OpensTheStartupFileOnceThePageIsReady) {
  FileActions actions(desktop_, file("start.ino", "void loop() {}\n"));
  // Making the FileActions sends nothing; the startup file goes to the page when it reports
  // "ready".
  EXPECT_TRUE(desktop_.sent.empty());
  EXPECT_EQ(request(actions, "ready"), "null");
  EXPECT_EQ(desktop_.sent.back().second["text"], "void loop() {}\n");
  EXPECT_EQ(desktop_.titles.back(), "start.ino \u2014 tarnwick");
  request(actions, "ready");
  // One opening and one "document-saved": the startup file is used once, so a reload does not open
  // it again over later work.
  ASSERT_EQ(desktop_.sent.size(), 2u);
  EXPECT_EQ(desktop_.sent.back().first, "document-saved") << "a page loaded again gets no file";

  FakeDesktop other;
  // A startup file that does not exist is reported by a notice once the page is ready, not while
  // constructing.
  FileActions missing(other, dir_ / "nowhere.c");
  EXPECT_EQ(request(missing, "ready"), "null");
  EXPECT_EQ(other.sent.back().second["text"],
            "Could not open nowhere.c: no such file or directory");
  EXPECT_TRUE(other.titles.empty()) << "the sample stays, untitled";
}

}  // namespace
}  // namespace tarnwick::app
