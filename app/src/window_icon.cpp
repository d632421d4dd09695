#include "window_icon.h"

#include <cstdint>

namespace tarnwick::app {
namespace {

constexpr int kSize = 48;
// app/icons/window-icon-48x48.rgba, turned into a list of bytes when the build is configured.
constexpr std::uint8_t kPixels[] = {
#include "window_icon_pixels.inc"
};
static_assert(sizeof kPixels == kSize * kSize * 4);

}  // namespace

shell::Icon window_icon() {
  return {kSize, kSize, kPixels};
}

}  // namespace tarnwick::app
