// Prints the DOT text of the source on standard input, or the error message.
#include <tarnwick/generate.h>

#include <iostream>
#include <iterator>
#include <string>

int main() {
  const std::string source(std::istreambuf_iterator<char>(std::cin), {});
  auto dot = tarnwick::generate(source, "", std::nullopt, true, false);
  std::cout << (dot ? *dot : dot.error().message());
  return dot ? 0 : 1;
}
