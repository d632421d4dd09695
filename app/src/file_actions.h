// The window's source file: opening (the dialog, the command line, a drop), saving, and the
// question before unsaved edits would be lost, on the shell's services for files.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document.h"
#include "shell/shell.h"

namespace tarnwick::app {

// The page's requests (page_request), with their arguments and answers (JSON):
// - "ready" {"text"?: TEXT}: the page, showing TEXT, can take documents; opens the file given
//   at start, once; a page loaded again is sent the text as last opened or saved. null.
// - "edited" {"modified": BOOL}: whether the editor holds unsaved edits (for the title). null.
// - "open" {}: the open dialog, then the chosen file. null once done, whatever the outcome.
// - "save" {"contents": TEXT}: writes TEXT to the opened file (asks for a path when none is
//   open); "save_as" the same, always asking. true when written, false when not.
// - "quit" {}: closes the window, after the question when there are unsaved edits. null.
// What the page is sent (Desktop::send_to_page):
// - "document-opened" {"name", "text"}: show TEXT, the opened file's; nothing is unsaved.
// - "document-saved" {"text"}: the text as last opened or saved, which edits differ from.
// - "notice" {"text", "failure"}: a sentence for the user, e.g. why a file was not opened.
// Before the editor's text would be let go (closing, opening, a drop), the page is asked for
// it and it is compared with the text as last opened or saved: the page's own report of its
// edits comes a moment late. A page that gives no text in `page_answer_limit` is asked about.
class FileActions final : public shell::DocumentHandler {
 public:
  static constexpr std::chrono::milliseconds page_answer_limit{3000};

  // The dialogs' filters: C and C++ sources, and every file.
  static const std::vector<shell::FileFilter>& source_filters();

  // Works through `desktop`, which must outlive this; opens `startup` once the page is ready.
  FileActions(shell::Desktop& desktop, std::optional<std::filesystem::path> startup);

  void page_request(std::string_view action, std::string_view args_json, Reply reply) override;
  bool close_requested() override;
  // One C or C++ source file (by its name), while nothing else is under way.
  bool takes_drop(const std::vector<std::string>& paths) override;
  void dropped(const std::vector<std::string>& paths) override;
  std::optional<std::string> opened_file() const override;

  const Document& document() const { return document_; }

 private:
  using Then = std::function<void(bool done)>;

  // Reads `path` off the window's thread; shows it once unsaved edits are settled, or says why
  // it cannot be opened and changes nothing.
  void open_file(std::filesystem::path path, std::function<void()> finished);
  // Calls `then(true)` when the editor's text is the one last opened or saved; otherwise (or
  // when the page gives no text) asks `question` and calls it with true after Save (once
  // saved) or Discard, with false after Cancel or a failed save.
  void settle_unsaved(std::string question, Then then);
  // The page's text, or why there is none, within page_answer_limit.
  void current_text(shell::Desktop::Text then);
  // Writes `text` to the opened file, or to a path asked for first (always with `choose`).
  void save(std::string text, bool choose, Then then);
  void write(const std::filesystem::path& path, const std::string& text, Then then);
  void notice(const std::string& text, bool failure);
  void update_title();
  std::string question_before(std::string_view what) const;

  shell::Desktop& desktop_;
  std::optional<std::filesystem::path> startup_;
  Document document_;
  std::string title_;
  bool page_loaded_ = false;  // the page has been ready once
  bool busy_ = false;         // a dialog, question or read is under way
};

}  // namespace tarnwick::app
