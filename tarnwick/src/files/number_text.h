// Numbers as the command and the application write them for the user.
#pragma once

#include <string>

namespace tarnwick::files {

// "2,412": the digits of `n`, thousands grouped with commas.
std::string with_separators(unsigned long long n);

// "40,000 × 90,000 pixels", for a picture too large to draw: whole `columns` and `rows`
// (fractions dropped), which are not negative.
std::string pixel_size(double columns, double rows);

}  // namespace tarnwick::files
