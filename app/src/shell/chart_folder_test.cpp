#include "chart_folder.h"

#include <gtest/gtest.h>

namespace tarnwick::shell {
namespace {

TEST(ChartFolder, LastSavedChartThenOpenedFileThenNothing) {
  ChartFolder folder;
  EXPECT_EQ(folder.suggest(std::nullopt), std::nullopt);
  EXPECT_EQ(folder.suggest("/home/ann/src/shape.cpp"), "/home/ann/src");
  folder.chosen("/tmp/charts/area.png");
  EXPECT_EQ(folder.suggest("/home/ann/src/shape.cpp"), "/tmp/charts");
  EXPECT_EQ(folder.suggest(std::nullopt), "/tmp/charts");
  // A bare name names no folder, and leaves the last one as it was.
  folder.chosen("area.svg");
  EXPECT_EQ(folder.suggest(std::nullopt), "/tmp/charts");
  folder.chosen("/srv/out/main.pdf");
  EXPECT_EQ(folder.suggest(std::nullopt), "/srv/out");
}

}  // namespace
}  // namespace tarnwick::shell
