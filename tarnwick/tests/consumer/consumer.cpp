// Prints the DOT text of the source on standard input, or the error message.
#include <tarnwick/generate.h>

#include <iostream>
#include <iterator>
#include <string>

// The program's own C++ grammar and tree-sitter, as far as the library could mistake them for
// its own: were it to call these, it would get no language and no parser.
extern "C" const void* tree_sitter_cpp() {
  return nullptr;
}
extern "C" void* ts_parser_new() {
  return nullptr;
}

int main() {
  const std::string source(std::istreambuf_iterator<char>(std::cin), {});
  auto dot = tarnwick::generate(source, "", std::nullopt, true, false);
  std::cout << (dot ? *dot : dot.error().message());
  return dot ? 0 : 1;
}
