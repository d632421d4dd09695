#include "startup_context.h"

#include "page_assets.h"
#include "tarnwick/version.h"
#include "window_icon.h"

namespace tarnwick::app {

std::expected<shell::Asset, std::string> serve_page_asset(std::string_view path) {
  const auto asset = find_page_asset(path);
  if (!asset) return std::unexpected("not found: " + std::string(path));
  auto bytes = decompress(*asset);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  return shell::Asset{std::string(asset->content_type), std::move(*bytes)};
}

shell::Context startup_context() {
  shell::WindowSettings window{
      .label = "main",
      .entry = "index.html",
      .title = "tarnwick",
      .width = 800,
      .height = 600,
      // The page's panes keep their controls apart down to this size: narrower, the file
      // buttons went out at the left, the picker's name and Follow caret at the right.
      .min_width = 500,
      .min_height = 400,
      .resizable = true,
      .fullscreen = false,
      .maximized = false,
      .visible = true,
      .focused = true,
      .decorated = true,
      .transparent = false,
      .always_on_top = false,
      .skip_taskbar = false,
  };
  return {
      .identity = {.name = "tarnwick-gui",
                   .version = std::string(tarnwick::kVersion),
                   .description = "tarnwick gui",
                   .authors = "the tarnwick developers"},
      .window = std::move(window),
      .assets = serve_page_asset,
      .icon = window_icon(),
  };
}

}  // namespace tarnwick::app
