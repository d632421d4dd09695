// The source file shown in the editor: where it lives, its name, how its text is written to
// disk, its text as last opened or saved, and whether the editor holds edits not saved yet.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "source_text.h"

namespace tarnwick::app {

class Document {
 public:
  // The file at `path`, whose text is `text`, was loaded into the editor; nothing is unsaved.
  void opened(std::filesystem::path path, SourceFormat format, std::string text);
  // The editor's `text` was written to `path`, which is now the document's file; the edits made
  // since the text was taken may still be unsaved, so the page reports that next.
  void saved_as(std::filesystem::path path, std::string text);
  // The editor's text before anything was opened or saved (the page's own).
  void started_with(std::string text);
  // The page says whether the editor holds unsaved edits.
  void set_modified(bool modified) { modified_ = modified; }

  // What the page last said; it comes a moment after the edit, so the title follows it but
  // nothing that would lose the text trusts it (see differs()).
  bool modified() const { return modified_; }
  // Whether the editor's `text` differs from the text as last opened or saved (the page's
  // word while neither is known).
  bool differs(std::string_view text) const;
  // The text as last opened or saved, once known.
  const std::optional<std::string>& saved_text() const { return text_; }
  // The opened file, if there is one.
  const std::optional<std::filesystem::path>& path() const { return path_; }
  // The folder of the opened file (where its neighbours, e.g. its charts, would be saved).
  std::optional<std::filesystem::path> folder() const;
  // The opened file's name ("main.cpp"), or "Untitled" while no file is open.
  std::string name() const;
  // How the text is written to disk: the opened file's line breaks and byte-order mark.
  const SourceFormat& format() const { return format_; }
  // The window title: "tarnwick" while no file is open, "main.cpp — tarnwick" for a file, with
  // a leading "*" while there are unsaved edits ("*main.cpp — tarnwick").
  std::string title() const;

 private:
  std::optional<std::filesystem::path> path_;
  SourceFormat format_;
  std::optional<std::string> text_;
  bool modified_ = false;
};

}  // namespace tarnwick::app
