// The chart of the SMITH family through the built program: John Albert SMITH
// (1950), his parents William (1910) and Mary Ann JONES (circa 1915), married
// 1935, William's undated father George, Mary's father Henry (1885). Normal
// and Reverse mode and with Ahnentafel numbers, compared byte for byte.
#include <gtest/gtest.h>

#include "chart/chart_families.h"

namespace chart_test {
namespace {

TEST(WorkedExample, NormalModeWholeChart) {
  ChartRun chart = RunChart(SmithFamily(), kArgs1960);
  ExpectFinishedChart(chart, kSmithRootName);
  std::string expected = Heading(kSmithRootName) + "\r\n";
  for (const auto* part : {&kScale1960, &kSmithNormalLines, &kScale1960})
    for (const std::string& line : *part) expected += Cp437(line) + "\r\n";
  EXPECT_EQ(chart.chart, expected);
}

TEST(WorkedExample, ReverseModeWholeChart) {
  // 1870 at 12, rising to 1960 at 57.
  const std::vector<std::string> scale = {
      "           1    1    1    1    1    1    1    1    1    1   ",
      "           8    8    8    9    9    9    9    9    9    9   ",
      "           7    8    9    0    1    2    3    4    5    6   ",
      "           0    0    0    0    0    0    0    0    0    0   ",
  };
  ChartRun chart = RunChart(SmithFamily(), {"f=1", "s=1870", "y=2", "p=60", "m=R"});
  ExpectFinishedChart(chart, kSmithRootName);
  std::string expected = Heading(kSmithRootName) + "\r\n";
  for (const auto* part : {&scale, &kSmithReverseLines, &scale})
    for (const std::string& line : *part) expected += Cp437(line) + "\r\n";
  EXPECT_EQ(chart.chart, expected);
}

// The label area grows to 23 columns and holds the number; everything else
// moves 12 positions to the right (72 columns keep the whole chart).
TEST(WorkedExample, AhnentafelNumbersMoveEverythingTwelveRight) {
  ChartRun chart = RunChart(SmithFamily(), {"f=1", "s=1960", "y=2", "p=72", "a=Y"});
  ExpectFinishedChart(chart, kSmithRootName);
  const std::string twelve(12, ' ');
  std::vector<std::string> expected = {Heading(kSmithRootName)};
  for (const std::string& line : kScale1960) expected.push_back(twelve + Cp437(line));
  expected.push_back("          1 SMITH      " + Cp437(kSmithNormalLines[0]).substr(11));
  expected.push_back("          3 JONES      " + Cp437(kSmithNormalLines[1]).substr(11));
  for (const std::string& line : kScale1960) expected.push_back(twelve + Cp437(line));
  EXPECT_EQ(chart.lines, expected);
}

}  // namespace
}  // namespace chart_test
