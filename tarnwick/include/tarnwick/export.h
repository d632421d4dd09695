// Marks the library's public API. The library is built with hidden visibility, so a shared
// libtarnwick exports these names only, and a static one keeps everything else local.
#pragma once

#define TARNWICK_EXPORT __attribute__((visibility("default")))
