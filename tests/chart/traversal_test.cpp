// The order in which the chart draws the ancestors, through the built
// program: which person shares a line with whom, the branch marks and the
// connections to mothers' lines, the limit of 70 open connections, the full
// ancestor stack and the Ahnentafel numbers at the end of their range.
#include <gtest/gtest.h>

#include <cstdio>

#include "chart/chart_families.h"

namespace chart_test {
namespace {

struct TraversalCase {
  const char* what;
  EdbDatabase db;
  std::vector<std::string> body;
  std::vector<std::string> args = kArgs1960;
  std::string root_name = "John SMITH";
};

TEST(Traversal, WhoSharesALine) {
  std::vector<TraversalCase> cases;
  {
    EdbDatabase db;
    db.persons.push_back(John(1950));
    cases.push_back({"root alone: one line", db,
                     {"SMITH      .    John .    .    .    .    .    .    .    .   "}});
  }
  {
    // The line ends after John; Mary's follows with the connection from the
    // branch mark at the marriage year 1940 (column 22).
    EdbDatabase db;
    db.persons.push_back(John(1950, 0, 2));
    db.persons.push_back(Born(Person("Mary", "JONES", kWoman), 1925));
    db.marriages.push_back(Marriage(0, 2, 1940));
    cases.push_back({"father missing, mother recorded", db,
                     {"SMITH      .    John ┬    .    .    .    .    .    .    .   ",
                      "JONES      .    .    └───────Mary   .    .    .    .    .   "}});
  }
  {
    // William continues John's line; no connection, no branch mark.
    EdbDatabase db;
    db.persons.push_back(John(1950, 2));
    db.persons.push_back(Born(Person("William", "SMITH", kMan), 1910));
    cases.push_back({"father recorded, mother missing", db,
                     {"SMITH      .    John────────────────William   .    .    .   "}});
  }
  cases.push_back({"five persons, two branch marks, a crossing", FivePersonFamily(),
                   kFivePersonLines});
  {
    // The same with the marriage years swapped: John's parents 1900 (column
    // 42, kept by William's clearing and stepped over by George's run),
    // William's 1941 (column 22, under William's run: no mark). Anna's
    // corner run stops at the connection still open to Mary; Mary's corner
    // lies right of her, and stops Henry's run.
    EdbDatabase db = FivePersonFamily();
    db.marriages = {Marriage(2, 5, 1900), Marriage(3, 4, 1941)};
    cases.push_back({"connections in the other order", db,
                     {"SMITH      .    John───────────William───┬─────────George   ",
                      "BROWN      .    .    └───────────────────│    .  Anna   .   ",
                      "JONES      .    .    .    .  Mary   .    └──Henry  .    .   "}});
  }
  {
    // Married 1947: column 19 holds the dot of "Wm.", which takes the mark.
    EdbDatabase db;
    db.persons.push_back(Person("Wm.", "SMITH", kMan, 0, 2).Birth(PackDate(1950, 3, 12)));
    db.persons.push_back(Born(Person("Mary", "JONES", kWoman), 1925));
    db.marriages.push_back(Marriage(0, 2, 1947));
    cases.push_back({"branch mark on a dot", db,
                     {"SMITH      .    Wm┬  .    .    .    .    .    .    .    .   ",
                      "JONES      .    . └──────────Mary   .    .    .    .    .   "},
                     kArgs1960, "Wm. SMITH"});
  }
  // 25 columns: the marriage's column 25 is MaxCols: no branch mark, so the
  // run from the right edge for William reaches John; Mary's line still
  // gets the corner there.
  cases.push_back({"connection at MaxCols", SmithFamily(),
                   {"SMITH      .    John─────", "JONES      .    .    .  └"},
                   {"f=1", "s=1960", "y=2", "p=25"}, kSmithRootName});

  for (const TraversalCase& c : cases) {
    SCOPED_TRACE(c.what);
    ChartRun chart = RunChart(c.db, c.args);
    ExpectFinishedChart(chart, c.root_name);
    EXPECT_EQ(ChartBody(chart), Cp437Lines(c.body));
  }
}

// John and 70 fathers, undated, each with a mother born 1880 and married
// 1910, after the start year 1900: each connection stands left of the chart
// (column 8), so a mother who has one is joined to the left edge. The 71st
// mother, drawn first, finds all 70 usable slots taken and gets none.
TEST(Traversal, SeventyOpenConnectionsAtMost) {
  constexpr uint16_t kMen = 71;
  EdbDatabase db;
  for (uint16_t k = 1; k <= kMen; ++k) {
    uint16_t father = k < kMen ? static_cast<uint16_t>(k + 1) : 0;
    db.persons.push_back(Person(k == 1 ? "John" : "Carl", "SMITH", kMan, father,
                                static_cast<uint16_t>(kMen + k)));
    db.marriages.push_back(Marriage(father, static_cast<uint16_t>(kMen + k), 1910));
  }
  for (uint16_t k = 1; k <= kMen; ++k)
    db.persons.push_back(Born(Person(k == kMen ? "Last" : "Mary", "JONES", kWoman), 1880));

  ChartRun chart = RunChart(db, {"f=1", "s=1900", "y=2", "p=40"});
  ExpectFinishedChart(chart, "John SMITH");
  std::vector<std::string> expected = {
      "SMITH      .    .    .    .    .    .   ",
      "JONES      .    .    Last .    .    .   ",
  };
  for (int k = 0; k < 70; ++k) expected.push_back("JONES      ──────────Mary .    .    .   ");
  EXPECT_EQ(ChartBody(chart), Cp437Lines(expected));
}

// Henry is recorded as his own father. Each Henry drawn adds one entry to the
// stack; the 255th pass cannot push his father's entry. John's line was
// written before; Mary's line, still being built, is lost with the bottom
// scale, and the stop is reported as such.
TEST(Traversal, FullStackStopsTheChart) {
  EdbDatabase db;
  db.persons.push_back(John(1950, 0, 2));
  db.persons.push_back(Born(Person("Mary", "JONES", kWoman, 3), 1925));
  db.persons.push_back(Born(Person("Henry", "JONES", kMan, 3), 1900));

  ChartRun chart = RunChart(db, kArgs1960);
  EXPECT_EQ(chart.run.exit_status, 1);
  EXPECT_NE(chart.run.screen.find("Stack Full!"), std::string::npos) << chart.run.screen;
  std::string expected = Heading("John SMITH") + "\r\n";
  for (const std::string& line : kScale1960) expected += line + "\r\n";
  expected += "SMITH      .    John .    .    .    .    .    .    .    .   \r\n";
  EXPECT_EQ(chart.chart, expected);
}

// Mary is recorded as her own mother. Each of her lines ends at her missing
// father and her entry takes its place on the stack, which never fills; the
// chart stops once a line of descent holds more persons (65,535 Marys) than
// there are subject numbers.
TEST(Traversal, CircleThroughMothersStopsToo) {
  EdbDatabase db;
  db.persons.push_back(Person("Mary", "JONES", kWoman, 0, 1));
  ChartRun chart = RunChart(db, {"f=1", "s=1960", "y=2", "p=20"});
  EXPECT_EQ(chart.run.exit_status, 1);
  EXPECT_NE(chart.run.screen.find("Stack Full!"), std::string::npos) << chart.run.screen;
  std::string expected = Heading("Mary JONES") + "\r\n";
  for (const char* line : {"           1    1   ", "           9    9   ", "           6    5   ",
                           "           0    0   "})
    expected += std::string(line) + "\r\n";
  for (int k = 0; k < 65535; ++k) expected += "JONES      .    .   \r\n";
  EXPECT_TRUE(chart.chart == expected) << "chart of " << chart.lines.size() << " lines";
}

// NumberField, one blank and the surname.
std::string Label(long long number, const char* surname) {
  char field[32];
  std::snprintf(field, sizeof field, "%11lld ", number);
  return field + std::string(surname);
}

// Undated persons leave the labels alone on 30 columns (chart area 24-30,
// dots at 1960 and 1950). Mothers down to number 2^29 - 1; her husband Fred
// is 1,073,741,822, whose parents are 2,147,483,644 and 2,147,483,645; her
// mother 1,073,741,823 passes 0 to her own mother, and 2,147,483,644 passes
// 0 to his, who passes 0 on.
TEST(Traversal, AhnentafelNumbersNearTwoToTheThirty) {
  EdbDatabase db;
  db.persons.push_back(Person("John", "SMITH", kMan, 0, 2));  // 1
  for (uint16_t s = 2; s <= 28; ++s)                          // mothers 3 ... 2^28 - 1
    db.persons.push_back(Person("Mary", "JONES", kWoman, 0, static_cast<uint16_t>(s + 1)));
  db.persons.push_back(Person("Mary", "JONES", kWoman, 30, 31));  // 29: 2^29 - 1
  db.persons.push_back(Person("Fred", "SMITH", kMan, 32, 33));    // 30: 2^30 - 2
  db.persons.push_back(Person("Anna", "JONES", kWoman, 0, 34));   // 31: 2^30 - 1
  db.persons.push_back(Person("Carl", "SMITH", kMan, 0, 35));     // 32: 2^31 - 4
  db.persons.push_back(Person("Eva", "BROWN", kWoman));           // 33: 2^31 - 3
  db.persons.push_back(Person("Ida", "JONES", kWoman));           // 34: 0
  db.persons.push_back(Person("Lena", "GREEN", kWoman, 0, 36));   // 35: 0
  db.persons.push_back(Person("Olga", "WHITE", kWoman));          // 36: 0

  ChartRun chart = RunChart(db, {"f=1", "s=1960", "y=2", "p=30", "a=Y"});
  ExpectFinishedChart(chart, "John SMITH");
  const std::string area = "      .    . ";  // positions 18 to 30
  std::vector<std::string> expected = {Label(1, "SMITH") + area};
  for (int k = 2; k <= 29; ++k) expected.push_back(Label((1LL << k) - 1, "JONES") + area);
  const std::string no_number(12, ' ');
  expected.push_back(no_number + "GREEN" + area);
  expected.push_back(no_number + "WHITE" + area);
  expected.push_back(" 2147483645 BROWN" + area);
  expected.push_back(" 1073741823 JONES" + area);
  expected.push_back(no_number + "JONES" + area);
  EXPECT_EQ(ChartBody(chart), expected);
}

}  // namespace
}  // namespace chart_test
