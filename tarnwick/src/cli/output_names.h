// The names of the files `tarnwick --all` writes: one per function, safe and unique.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tarnwick::cli {

class OutputNames {
 public:
  explicit OutputNames(std::string extension) : extension_(std::move(extension)) {}

  // A file name not given before, ending in the extension: `qualified_name` with each "::"
  // but a leading one made "." and every other byte but ASCII letters, digits, "_" and "~"
  // written as %XX (so "/" and a leading "." never reach the name), cut to 200 bytes; the
  // second time the same name would be given it gets "-2", the third time "-3", and so on.
  std::string next(std::string_view qualified_name);

 private:
  std::string extension_;
  std::unordered_map<std::string, std::size_t> given_;  // how often each name was asked for
};

}  // namespace tarnwick::cli
