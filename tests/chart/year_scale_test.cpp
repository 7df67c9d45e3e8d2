// The year scale above and below the chart and the decade dots of the chart
// lines, through the built program: a decade at the last label position,
// three years a column, years below 1000, negative years and years that need
// five characters. The root, John SMITH, stands alone on the chart.
#include <gtest/gtest.h>

#include "chart/chart_families.h"

namespace chart_test {
namespace {

struct ScaleCase {
  const char* what;
  EdbPerson root;
  std::vector<std::string> args;
  std::vector<std::string> scale;  // the four lines
  std::string line;                // the one chart line
};

TEST(YearScale, DigitsAndDots) {
  const EdbPerson undated = Person("John", "SMITH", kMan);
  const std::vector<ScaleCase> cases = {
      // 1998: position 11 stands for 2000 and gets a dot on the chart line,
      // but the scale starts at 12; 1990 at 16 ... 1910 at 56.
      {"decade left of the chart area",
       John(1990),
       {"s=1998", "y=2", "p=60"},
       {"               1    1    1    1    1    1    1    1    1    ",
        "               9    9    9    9    9    9    9    9    9    ",
        "               9    8    7    6    5    4    3    2    1    ",
        "               0    0    0    0    0    0    0    0    0    "},
       "SMITH     .    John .    .    .    .    .    .    .    .    "},
      // 1899, three years a column: 1890 at 15, then every ten positions.
      // John (1850) stands at 28.
      {"three years a column",
       John(1850),
       {"s=1899", "y=3", "p=60"},
       {"              1         1         1         1         1     ",
        "              8         8         8         8         7     ",
        "              9         6         3         0         7     ",
        "              0         0         0         0         0     "},
       "SMITH         .         .  John   .         .         .     "},
      // 960 down to 880: no thousands digit. Position 11 is 970.
      {"years below 1000",
       undated,
       {"s=960", "y=10", "p=20"},
       {"                    ",
        "           999999988",
        "           654321098",
        "           000000000"},
       "SMITH     .........."},
      // Reverse from -30: the minus sign takes the hundreds line. Position 11
      // is -40.
      {"negative years",
       undated,
       {"s=-30", "y=10", "p=16", "m=R"},
       {"                ",
        "           ---  ",
        "           321 1",
        "           00000"},
       "SMITH     ......"},
      // -990, -1000, -1010: a year of five characters shows its first four.
      {"years of five characters",
       undated,
       {"s=-990", "y=10", "p=14"},
       {"           ---",
        "           911",
        "           900",
        "           001"},
       "SMITH     ...."},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.what);
    EdbDatabase db;
    db.persons.push_back(c.root);
    std::vector<std::string> args = {"f=1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ChartRun chart = RunChart(db, args);
    ExpectFinishedChart(chart, "John SMITH");
    std::vector<std::string> expected = {Heading("John SMITH")};
    expected.insert(expected.end(), c.scale.begin(), c.scale.end());
    expected.push_back(c.line);
    expected.insert(expected.end(), c.scale.begin(), c.scale.end());
    EXPECT_EQ(chart.lines, expected);
  }
}

}  // namespace
}  // namespace chart_test
