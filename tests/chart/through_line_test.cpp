#include "chart/through_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Columns 11 to 40 are the chart's; a line with two connections passing
// through and a person's text beyond the far end.
struct Fixture {
  ChartLayout layout;
  ChartLine chars;
  ChartLineContent line;
  Fixture() {
    layout.has_chart_area = true;
    layout.first_column = 11;
    layout.MaxCols = 40;
    chars.chars.fill(' ');
    chars.chars[15] = '|';
    chars.chars[30] = '|';
    line.line = &chars;
    line.connectors = {{15, ConnectorMark::kVertical}, {30, ConnectorMark::kVertical}};
    PersonPlaced beyond;
    beyond.column = 41;
    beyond.length = 12;
    line.persons.push_back(beyond);
  }
};

// A line is taken for the one before only where nothing the strokes are
// made of differs: each change below, within the chart's columns, would
// give the picture a stroke, a run or a text over a connection.
TEST(ThroughLineTest, OnlyALineLikeTheOneBeforeInEveryMarkIsTakenForIt) {
  struct Case {
    const char* what;
    std::function<void(Fixture&)> change;
    size_t open_count;
    bool same;
  };
  const Case cases[] = {
      {"the same line", [](Fixture&) {}, 2, true},
      {"the label differs", [](Fixture& f) { f.chars.chars[3] = 'X'; }, 2, true},
      {"beyond the far end differs", [](Fixture& f) { f.chars.chars[41] = 'Y'; }, 2, true},
      {"a stroke was closed since", [](Fixture&) {}, 0, false},
      {"a run", [](Fixture& f) { f.chars.chars[20] = '-'; }, 2, false},
      {"the last column differs", [](Fixture& f) { f.chars.chars[40] = '-'; }, 2, false},
      {"the first column differs", [](Fixture& f) { f.chars.chars[11] = '-'; }, 2, false},
      {"a connection ends", [](Fixture& f) { f.line.connectors[1].mark = ConnectorMark::kCorner; },
       2, false},
      {"a connection moves", [](Fixture& f) { f.line.connectors[1].column = 31; }, 2, false},
      {"one more connection",
       [](Fixture& f) { f.line.connectors.push_back({20, ConnectorMark::kVertical}); }, 2, false},
      {"a text reaches the first column",
       [](Fixture& f) {
         f.line.persons[0].column = 2;
         f.line.persons[0].length = 10;
       },
       2, false},
      {"a text ends before it",
       [](Fixture& f) {
         f.line.persons[0].column = 2;
         f.line.persons[0].length = 9;
       },
       2, true},
      {"a text at the far end", [](Fixture& f) { f.line.persons[0].column = 40; }, 2, false},
  };
  for (const Case& c : cases) {
    Fixture before;
    ThroughLine kept;
    EXPECT_FALSE(SameThroughLine(before.layout, before.line, 2, kept)) << "nothing remembered yet";
    RememberThroughLine(before.layout, before.line, kept);
    Fixture now;
    c.change(now);
    EXPECT_EQ(SameThroughLine(now.layout, now.line, c.open_count, kept), c.same) << c.what;
  }
}

// A line with a text in the chart's columns is not remembered: the one
// after it may show a connection it covered.
TEST(ThroughLineTest, ALineWithATextInTheChartIsNotRemembered) {
  Fixture covered;
  covered.line.persons[0].column = 14;
  ThroughLine kept;
  RememberThroughLine(covered.layout, covered.line, kept);
  EXPECT_FALSE(SameThroughLine(covered.layout, covered.line, 2, kept));
  Fixture plain;
  EXPECT_FALSE(SameThroughLine(plain.layout, plain.line, 2, kept));
}

}  // namespace
