#include "document.h"

#include <utility>

namespace tarnwick::app {

void Document::opened(std::filesystem::path path, SourceFormat format) {
  path_ = std::move(path);
  format_ = format;
  modified_ = false;
}

void Document::saved_as(std::filesystem::path path) {
  path_ = std::move(path);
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
