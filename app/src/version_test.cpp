// The version is set once, in the top-level CMakeLists.txt; every other place that states it is
// generated from it or must agree with it. Here, because this test program sees them all: the
// library, the application, the command, the page's package files and the build's package files.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "startup_context.h"
#include "tarnwick/version.h"

namespace tarnwick::app {
namespace {

std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string standard_output(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  EXPECT_TRUE(pipe) << command;
  std::string out;
  char buffer[256];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
  return out;
}

// What follows `before` in `text` up to `until`, or the text whole when `before` is absent, so
// that a failure shows what was found instead.
std::string between(const std::string& text, std::string_view before, char until) {
  const auto start = text.find(before);
  if (start == std::string::npos) return text;
  const auto from = start + before.size();
  return text.substr(from, text.find(until, from) - from);
}

TEST(Version, EveryPlaceStatesTheProjectVersion) {
  const std::string project = TARNWICK_PROJECT_VERSION;
  ASSERT_TRUE(std::regex_match(project, std::regex(R"(\d+\.\d+\.\d+)"))) << project;
  const auto package = nlohmann::json::parse(read(TARNWICK_SOURCE_DIR "/page/package.json"));
  const auto lock = nlohmann::json::parse(read(TARNWICK_SOURCE_DIR "/page/package-lock.json"));
  const std::string build = TARNWICK_BUILD_DIR;
  const struct {
    std::string_view place;
    std::string version;
  } places[] = {
      {"tarnwick::kVersion", std::string(kVersion)},
      {"the application's identity", startup_context().identity.version},
      {"tarnwick --version",
       between(standard_output("'" TARNWICK_COMMAND "' --version"), "tarnwick ", '\n')},
      {"page/package.json", package.value("version", "")},
      {"page/package-lock.json", lock.value("version", "")},
      {"page/package-lock.json, the page's own entry",
       lock.at("packages").at("").value("version", "")},
      {"tarnwick.pc", between(read(build + "/tarnwick/tarnwick.pc"), "\nVersion: ", '\n')},
      {"tarnwickConfigVersion.cmake", between(read(build + "/tarnwick/tarnwickConfigVersion.cmake"),
                                              "set(PACKAGE_VERSION \"", '"')},
      {"the Debian package (CPackConfig.cmake)",
       between(read(build + "/CPackConfig.cmake"), "set(CPACK_PACKAGE_VERSION \"", '"')},
  };
  for (const auto& [place, version] : places) EXPECT_EQ(version, project) << place;
}

}  // namespace
}  // namespace tarnwick::app
