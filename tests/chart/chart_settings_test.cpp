// Charts under settings that change how lines are drawn, through the built
// program: a replaced GRAPHICS set, printer widths that leave no chart area,
// and more than 128 years a column.
#include <gtest/gtest.h>

#include "chart/chart_families.h"

namespace chart_test {
namespace {

// The expected lines with the plain characters of GRAPHICS=|+++-.
std::vector<std::string> WithAsciiGraphics(const std::vector<std::string>& lines) {
  const std::pair<std::string, std::string> replacements[] = {
      {"\u2500", "-"}, {"\u2502", "|"}, {"\u252C", "+"}, {"\u2514", "+"}, {"\u2518", "+"}};
  std::vector<std::string> result;
  for (std::string line : lines) {
    for (const auto& [glyph, ascii] : replacements) {
      for (size_t at = line.find(glyph); at != std::string::npos; at = line.find(glyph, at))
        line.replace(at, glyph.size(), ascii);
    }
    result.push_back(line);
  }
  return result;
}

TEST(ChartSettings, ReplacedGraphicsAreDrawnAndTestedAgainst) {
  const std::string installation = "GRAPHICS=|+++-\r\n";
  {
    SCOPED_TRACE("Normal: branch marks, a crossing, corners");
    ChartRun chart =
        RunChart(FivePersonFamily(), kArgs1960, installation);
    ExpectFinishedChart(chart, "John SMITH");
    EXPECT_EQ(ChartBody(chart), WithAsciiGraphics(kFivePersonLines));
  }
  {
    SCOPED_TRACE("Reverse: the corner ends the mother's run");
    ChartRun chart =
        RunChart(SmithFamily(), {"f=1", "s=1870", "y=2", "p=60", "m=R"}, installation);
    ExpectFinishedChart(chart, kSmithRootName);
    EXPECT_EQ(ChartBody(chart), WithAsciiGraphics(kSmithReverseLines));
  }
}

// MaxCols <= LabelWidth leaves no chart area: every line is its label, cut
// to MaxCols, with no text, run or dot (1958 would put a dot at 11), and the
// scale lines are blank.
TEST(ChartSettings, NoChartAreaLeavesTheLabelsAlone) {
  struct Case {
    const char* columns;
    std::vector<std::string> body;
  };
  const Case cases[] = {
      {"p=11", {"SMITH      ", "JONES      "}},
      {"p=3", {"SMI", "JON"}},
      {"p=0", {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    ChartRun chart = RunChart(SmithFamily(), {"f=1", "s=1958", "y=2", c.columns});
    ExpectFinishedChart(chart, kSmithRootName);
    const std::string blank(c.body[0].size(), ' ');
    std::vector<std::string> expected = {Heading(kSmithRootName), blank, blank, blank, blank};
    expected.insert(expected.end(), c.body.begin(), c.body.end());
    expected.insert(expected.end(), 4, blank);
    EXPECT_EQ(chart.lines, expected);
  }
}

// 255 years a column on 170 columns spans 43,350 years, past the 16-bit
// range: John (1700, column 12) still lies within the far end and is drawn.
// The decades from 2040 (position 11) fall on every other position down to
// -32640 at 147; beyond, the axis has left the 16-bit years.
TEST(ChartSettings, MoreThan128YearsAColumn) {
  EdbDatabase db;
  db.persons.push_back(John(1700));
  ChartRun chart = RunChart(db, {"f=1", "s=1785", "y=255", "p=170"});
  ExpectFinishedChart(chart, "John SMITH");
  std::string line = "SMITH     .John";
  for (int p = 16; p <= 147; p += 2) line += " .";
  line += std::string(23, ' ');
  EXPECT_EQ(ChartBody(chart), std::vector<std::string>{line});
}

}  // namespace
}  // namespace chart_test
