/*
 * Groups a number's digits in one pass from the left, and joins two such numbers into a picture
 * size.
 */
#include "files/number_text.h"

namespace tarnwick::files {

std::string with_separators(unsigned long long n) {
  std::string digits = std::to_string(n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // With seven digits, 6 are left at i = 1 and 3 at i = 4: 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string pixel_size(double columns, double rows) {
  return with_separators(static_cast<unsigned long long>(columns)) + " × " +
         with_separators(static_cast<unsigned long long>(rows)) + " pixels";
}

}  // namespace tarnwick::files
