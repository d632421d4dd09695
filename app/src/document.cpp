/*
 * Keeps two separate signs of unsaved work: the flag the page reports and the baseline text last
 * opened or saved. The title uses the flag; differs() falls back on it only until a baseline
 * exists.
 */
#include "document.h"

#include <utility>

namespace tarnwick::app {

void Document::opened(std::filesystem::path path, SourceFormat format, std::string text) {
  path_ = std::move(path);
  format_ = format;
  text_ = std::move(text);
  modified_ = false;
}

void Document::saved_as(std::filesystem::path path, std::string text) {
  path_ = std::move(path);
  text_ = std::move(text);
}

void Document::started_with(std::string text) {
  // A baseline already set wins, so a reloaded page cannot replace it.
  if (!text_) text_ = std::move(text);
}

bool Document::differs(std::string_view text) const {
  return text_ ? text != *text_ : modified_;
}

std::optional<std::filesystem::path> Document::folder() const {
  if (!path_) return std::nullopt;
  return path_->parent_path();
}

std::string Document::name() const {
  return path_ ? path_->filename().string() : "Untitled";
}

std::string Document::title() const {
  if (!path_) return "tarnwick";
  return (modified_ ? "*" : "") + name() + " \u2014 tarnwick";
}

}  // namespace tarnwick::app
