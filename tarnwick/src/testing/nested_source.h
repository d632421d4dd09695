// Test helper: a function `main` whose body nests one construct `depth` levels deep.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick::testing {

// `open` repeated `depth` times, then `inner`, then `close` repeated as often, as the body of
// `main`.
inline std::string nested(int depth, std::string_view open, std::string_view inner,
                          std::string_view close) {
  std::string body;
  for (int i = 0; i < depth; ++i) body += open;
  body += inner;
  for (int i = 0; i < depth; ++i) body += close;
  return "int main() {\n" + body + "\n}\n";
}

}  // namespace tarnwick::testing
