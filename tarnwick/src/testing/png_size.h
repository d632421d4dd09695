// Test helper: the size of a PNG picture.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace tarnwick::testing {

// Width and height from the header chunk of `png`, which is checked to start as a PNG does.
inline std::pair<std::uint32_t, std::uint32_t> png_size(std::string_view png) {
  auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png[at + i]);
    return v;
  };
  EXPECT_TRUE(png.starts_with("\x89PNG\r\n\x1a\n"));
  return {be32(16), be32(20)};
}

}  // namespace tarnwick::testing
