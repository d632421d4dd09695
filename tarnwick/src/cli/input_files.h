// The files the command reads, so that no output ever replaces one of them.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::cli {

class InputFiles {
 public:
  // Notes which files `paths` ("-" is standard input) are now, through any links; a path that
  // cannot be reached is left out (reading it fails on its own).
  explicit InputFiles(const std::vector<std::string>& paths);

  // The name diagnostics give the input that `output` names (after following its symbolic
  // links, or as a hard link), or nothing when `output` is no input or does not exist.
  std::optional<std::string> named_by(const std::filesystem::path& output) const;

 private:
  struct Identity {
    dev_t device;
    ino_t inode;
    std::string shown;
  };
  std::vector<Identity> inputs_;
};

}  // namespace tarnwick::cli
