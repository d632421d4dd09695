#include "content_type.h"

#include <array>
#include <utility>

namespace tarnwick::app {

std::string_view content_type_for(std::string_view path) {
  // The web view needs `application/wasm` to compile the Graphviz module from its stream.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".ico", "image/x-icon"},
      {".wasm", "application/wasm"},
      {".map", "application/json"},
      {".svg", "image/svg+xml"},
  }};
  for (const auto& [extension, type] : kTypes)
    if (path.ends_with(extension)) return type;
  return "application/octet-stream";
}

}  // namespace tarnwick::app
