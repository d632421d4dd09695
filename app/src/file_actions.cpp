/*
 * Turns page requests, drops and close requests into steps on the desktop's asynchronous services,
 * and keeps the Document and window title in step with the outcome. Opening and closing both pass
 * through settle_unsaved(), which fetches the editor's text, compares it and may save it before
 * letting the action go on. Results travel through callbacks that capture `this`, so the object
 * has to outlive them. `busy_` spans such a chain and turns away requests that would overlap it.
 */
#include "file_actions.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <utility>

#include "files/atomic_write.h"
#include "shell/file_writer.h"
#include "source_text.h"

namespace tarnwick::app {
namespace {

using nlohmann::json;

std::string to_text(const json& value) {
  // File text may hold bytes that are not valid UTF-8; the replace handler substitutes them, where
  // the default one would throw.
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string in_quotes(std::string_view name) {
  return "\u201C" + std::string(name) + "\u201D";
}

}  // namespace

const std::vector<shell::FileFilter>& FileActions::source_filters() {
  static const std::vector<shell::FileFilter> filters = {
      {"C and C++ sources", {"c", "h", "cc", "cpp", "cxx", "hpp", "hh", "hxx", "ino"}},
      {"All files", {}},
  };
  return filters;
}

FileActions::FileActions(shell::Desktop& desktop, std::optional<std::filesystem::path> startup)
    : desktop_(desktop), startup_(std::move(startup)), title_(document_.title()) {}

void FileActions::page_request(std::string_view action, std::string_view args_json, Reply reply) {
  // With exceptions off, malformed JSON gives a discarded value, which is not an object, so the
  // checks below treat it like missing arguments.
  const json args = json::parse(args_json, nullptr, false);
  if (action == "ready") {
    const auto text = args.is_object() ? args.find("text") : json::const_iterator{};
    if (args.is_object() && text != args.end() && text->is_string())
      document_.started_with(text->get<std::string>());
    reply("null");
    // A page loaded again (after its process was lost) knows nothing of the file's text.
    if (std::exchange(page_loaded_, true) && document_.saved_text())
      desktop_.send_to_page("document-saved", to_text(json{{"text", *document_.saved_text()}}));
    // The exchange empties `startup_`, so a page that reports ready again does not reopen the file
    // over the user's work.
    if (auto startup = std::exchange(startup_, std::nullopt)) open_file(std::move(*startup), [] {});
  } else if (action == "edited") {
    const auto modified = args.is_object() ? args.find("modified") : json::const_iterator{};
    if (!args.is_object() || modified == args.end() || !modified->is_boolean())
      return reply(std::unexpected("edited needs a boolean `modified`"));
    document_.set_modified(modified->get<bool>());
    update_title();
    reply("null");
  } else if (action == "open") {
    if (busy_) return reply("null");
    busy_ = true;
    desktop_.choose_file_to_open("Open a C or C++ file", source_filters(),
                                 [this, reply](std::optional<std::string> path) {
                                   // Released before open_file(), which takes it again for the
                                   // read; a cancelled dialog leaves it released.
                                   busy_ = false;
                                   if (!path) return reply("null");
                                   open_file(*path, [reply] { reply("null"); });
                                 });
  } else if (action == "save" || action == "save_as") {
    const auto contents = args.is_object() ? args.find("contents") : json::const_iterator{};
    if (!args.is_object() || contents == args.end() || !contents->is_string())
      return reply(std::unexpected(std::string(action) + " needs a string `contents`"));
    // The answer is false because nothing was written, so the page can keep treating its text as
    // unsaved.
    if (busy_) return reply("false");
    busy_ = true;
    save(contents->get<std::string>(), action == "save_as", [this, reply](bool saved) {
      busy_ = false;
      reply(saved ? "true" : "false");
    });
  } else if (action == "quit") {
    reply("null");
    close_requested();
  } else {
    reply(std::unexpected("no document action " + std::string(action)));
  }
}

// Always false: whether the window may close is known once the page has given its text.
bool FileActions::close_requested() {
  // A further close request during a dialog, question or read is dropped, so two questions never
  // stack up.
  if (busy_) return false;
  busy_ = true;
  settle_unsaved(question_before("closing"), [this](bool go) {
    busy_ = false;
    if (go) desktop_.close_window();
  });
  return false;
}

bool FileActions::takes_drop(const std::vector<std::string>& paths) {
  return !busy_ && paths.size() == 1 && is_source_file_name(paths.front());
}

void FileActions::dropped(const std::vector<std::string>& paths) {
  // Checked again at the drop itself, since something else may have started after the paths were
  // first accepted.
  if (takes_drop(paths)) open_file(paths.front(), [] {});
}

void FileActions::open_file(std::filesystem::path path, std::function<void()> finished) {
  busy_ = true;
  // Shared by both callbacks, because open_file() returns before either needs to have run. The
  // background one captures no `this`, so it cannot touch the document from another thread.
  auto read = std::make_shared<std::expected<SourceText, std::string>>();
  desktop_.in_background(
      [path, read] { *read = read_source_file(path); },
      [this, path, read, finished = std::move(finished)] {
        if (!*read) {
          busy_ = false;
          notice(read->error(), true);
          return finished();
        }
        const std::string question =
            question_before("opening " + in_quotes(path.filename().string()));
        // The question comes after a successful read, so nobody is asked to give up edits for a
        // file that cannot be opened. `busy_` stays set until the answer arrives.
        settle_unsaved(question, [this, path, read, finished](bool go) {
          busy_ = false;
          if (go) {
            SourceText& source = **read;
            // opened() takes its own copy of the text, which leaves the original free to be moved
            // into the message; it also has to run first for name() to give the new file's name.
            document_.opened(path, source.format, source.text);
            desktop_.send_to_page(
                "document-opened",
                to_text(json{{"name", document_.name()}, {"text", std::move(source.text)}}));
            update_title();
          }
          finished();
        });
      });
}

void FileActions::settle_unsaved(std::string question, Then then) {
  current_text([this, question = std::move(question),
                then = std::move(then)](std::expected<std::string, std::string> text) {
    // A missing text never counts as unchanged: if the page fails to answer, the user is asked.
    if (text && !document_.differs(*text)) return then(true);
    // The question is modal, so the text asked about is the one to save.
    auto asked = std::make_shared<std::expected<std::string, std::string>>(std::move(text));
    desktop_.ask_unsaved(question, [this, asked, then](shell::UnsavedChoice choice) {
      switch (choice) {
        case shell::UnsavedChoice::Cancel:
          return then(false);
        case shell::UnsavedChoice::Discard:
          return then(true);
        case shell::UnsavedChoice::Save:
          // With no file open, this save shows the file dialog, and cancelling that yields false,
          // so the close or open is called off too.
          if (*asked) return save(std::move(**asked), false, then);
          // The first attempt gave no text, so the page gets a second chance before the save is
          // reported as failed.
          current_text([this, then](std::expected<std::string, std::string> text) {
            if (!text) {
              notice("Could not save " + document_.name() + ": " + text.error(), true);
              return then(false);
            }
            save(std::move(*text), false, then);
          });
          return;
      }
    });
  });
}

void FileActions::current_text(shell::Desktop::Text then) {
  // The page's answer and the timeout share one callback. Whichever comes first swaps it for null
  // and calls it; the later one finds null and does nothing, so `then` runs once.
  auto pending = std::make_shared<shell::Desktop::Text>(std::move(then));
  desktop_.page_text([pending](std::expected<std::string, std::string> text) {
    if (auto answer = std::exchange(*pending, nullptr)) answer(std::move(text));
  });
  // Already null if page_text() answered before returning, in which case no timer is needed.
  if (!*pending) return;
  desktop_.after(page_answer_limit, [pending] {
    if (auto answer = std::exchange(*pending, nullptr))
      answer(std::unexpected("the page did not answer"));
  });
}

void FileActions::save(std::string text, bool choose, Then then) {
  if (!choose && document_.path()) return write(*document_.path(), text, std::move(then));
  const std::optional<std::string> folder =
      document_.folder() ? std::optional(document_.folder()->string()) : std::nullopt;
  // Left empty without a file, so that "Untitled" is not passed on as a file name.
  const std::optional<std::string> name =
      document_.path() ? std::optional(document_.name()) : std::nullopt;
  desktop_.choose_file_to_save(
      "Save the C or C++ file", source_filters(), folder, name,
      [this, text = std::move(text), then = std::move(then)](std::optional<std::string> path) {
        if (!path) return then(false);
        write(*path, text, then);
      });
}

void FileActions::write(const std::filesystem::path& path, const std::string& text, Then then) {
  // The editor's text is encoded with the document's format, so a file opened with CRLF line
  // breaks keeps them under a new path as well.
  auto written = files::write_file_atomically(path, encode_source(text, document_.format()));
  if (!written) {
    notice(shell::could_not_save(path, written.error()), true);
    return then(false);
  }
  // `path` may refer to the document's own path; saved_as() takes its arguments by value, so the
  // copy exists before the member is overwritten. A failed write returns earlier and leaves the
  // document as it was.
  document_.saved_as(path, text);
  document_.set_modified(false);
  update_title();
  then(true);
}

void FileActions::notice(const std::string& text, bool failure) {
  desktop_.send_to_page("notice", to_text(json{{"text", text}, {"failure", failure}}));
}

void FileActions::update_title() {
  std::string title = document_.title();
  // Repeated reports of the same state stop here. With no file open the title is "tarnwick"
  // whatever the flag says, so edits then do not reach the window.
  if (title == title_) return;
  title_ = std::move(title);
  desktop_.set_title(title_);
}

std::string FileActions::question_before(std::string_view what) const {
  // Closing with area.cpp open gives: Save changes to “area.cpp” before closing?
  const std::string name =
      document_.path() ? in_quotes(document_.name()) : std::string("the text in the editor");
  return "Save changes to " + name + " before " + std::string(what) + "?";
}

std::optional<std::string> FileActions::opened_file() const {
  if (!document_.path()) return std::nullopt;
  return document_.path()->string();
}

}  // namespace tarnwick::app
