#include "cli/output_names.h"

namespace tarnwick::cli {
namespace {

// Leaves room for "-NNN" and the extension under the usual limit of 255 bytes.
constexpr std::size_t kLongest = 200;

bool kept(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '~';
}

std::string safe(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    std::string piece;
    // A leading "::" is escaped instead: a name beginning with "." would be a hidden file.
    if (!out.empty() && name.compare(i, 2, "::") == 0) {
      piece = ".";
      ++i;
    } else if (kept(name[i])) {
      piece = name[i];
    } else {
      const auto byte = static_cast<unsigned char>(name[i]);
      piece = {'%', kHex[byte >> 4], kHex[byte & 15]};
    }
    if (out.size() + piece.size() > kLongest) break;
    out += piece;
  }
  return out;
}

}  // namespace

std::string OutputNames::next(std::string_view qualified_name) {
  std::string base = safe(qualified_name);
  const std::size_t count = ++given_[base];
  if (count > 1) base += "-" + std::to_string(count);
  return base + extension_;
}

}  // namespace tarnwick::cli
