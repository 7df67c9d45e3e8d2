// Once the first person is taken, through the built program: his whole name
// and his year below the result boxes; that year rounded up to a decade
// offered at the start-year prompt, taken by Enter alone while a typed year
// wins; and the word at the end of a chart in whose years nobody stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/small_family.h"

namespace {

constexpr int kPromptRow = 22;
constexpr int kPromptColumn = 15;
constexpr int kBoxColumn = 60;
const std::string kYearPrompt = "Please enter year for left edge of chart:";

TEST(FirstPersonShownTest, NameAndYearBelowTheBoxes) {
  EdbDatabase db = SmallFamily();
  // A name of exactly one row, then one that needs two and is cut after
  // them, then nobody's year.
  db.persons.push_back(FamilyPerson("Victoria", "Alexandrina", 10, 1819, true));
  EdbPerson long_name;
  long_name.record_number = 11;
  long_name.name_parts = {"Friederike", "Luise", "Charlotte", "Wilhelmina", "MECKLENBURG"};
  long_name.name_order = 15;
  db.persons.push_back(long_name);
  db.persons.push_back(FamilyPerson("Undated", "NOBODY", 12, 0));
  const std::string dir = DirectoryWithDatabase("shown", db);
  struct Case {
    std::string f;
    std::vector<std::string> rows;  // rows 18 to 20 from column 60
  };
  const std::vector<Case> cases = {
      {"f=1", {"John SMITH", "Year: 1950", ""}},
      {"f=10", {"Victoria Alexandrina", "Year: 1819", ""}},
      {"f=11", {"Friederike Luise", "Charlotte Wilhelmina", "Year: none"}},
      {"f=12", {"Undated NOBODY", "Year: none", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f);
    KorvaRun run = RunIn(dir, {"d=fam", "o=out.txt", "s=1900", c.f});
    ASSERT_EQ(run.exit_status, 0) << Shown(run);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ScreenText(run, 18 + i, kBoxColumn), c.rows[i]) << Shown(run);
    // The boxes stay as they are.
    EXPECT_EQ(ScreenText(run, 14, kBoxColumn), "First Person: " + c.f.substr(2));
    EXPECT_EQ(ScreenText(run, 16, kBoxColumn), "Start Year: 1900");
  }
}

TEST(FirstPersonShownTest, StartYearOffered) {
  EdbDatabase db = SmallFamily();
  db.persons.push_back(FamilyPerson("Born", "LATE", 21, 1951));
  db.persons.push_back(FamilyPerson("Undated", "NOBODY", 22, 0));
  const std::string dir = DirectoryWithDatabase("offered", db);
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string box;           // row 16 from column 60
    std::string first_column;  // the scale's four digits at column 12
    std::string drawn = "";    // on the first chart line, when checked
  };
  const std::vector<Case> cases = {
      // His year, already a whole decade.
      {{"f=1"}, "\n", "Start Year: 1950", "1950"},
      // Rounded up, so that he stands in the chart.
      {{"f=21"}, "\n", "Start Year: 1960", "1960"},
      // What is typed wins.
      {{"f=1"}, "1900\n", "Start Year: 1900", "1900"},
      {{"f=1"}, "  1900 x\n", "Start Year: 1900", "1900"},
      // An invalid year, then Enter alone: the offer again.
      {{"f=1"}, "19x0\n\n\n", "Start Year: 1950", "1950"},
      // Reverse: the years rise, and he goes as far right as the chart lets
      // him with 16 columns for his name (column 45 of 60): 1950 - 33
      // columns of 2 years is 1884, the decade after is 1890.
      {{"f=1", "m=r", "p=60"}, "\n", "Start Year: 1890", "1890", "John"},
      // Three years a column: 1851, then 1860, which the columns round to
      // 1860 (1950 stands at column 42).
      {{"f=1", "m=r", "p=60", "y=3"}, "\n", "Start Year: 1860", "1860", "John"},
      // 57 columns of 4 years: 1830, which the columns round to 1828; he
      // stays at column 42, the last with room for a name.
      {{"f=1", "m=r", "p=57", "y=4"}, "\n", "Start Year: 1830", "    ", "John"},
      // Too narrow for 16 columns after him: the decade he stands in, 1950 at
      // the first column.
      {{"f=1", "m=r", "p=20"}, "\n", "Start Year: 1950", "1950", "John"},
      {{"f=21", "m=r", "p=20"}, "\n", "Start Year: 1950", "1950", "Born"},
      // Nobody's year: nothing offered, an empty line asks on.
      {{"f=22"}, "\n\n1900\n", "Start Year: 1900", "1900"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args) + " " + testing::PrintToString(c.input));
    std::vector<std::string> args = {"d=fam", "o=out.txt"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    KorvaRun run = RunIn(dir, args, c.input);
    ASSERT_EQ(run.exit_status, 0) << Shown(run);
    EXPECT_EQ(ScreenText(run, 16, kBoxColumn), c.box) << Shown(run);
    const std::vector<std::string> lines = ChartLines(ReadFile(dir + "/out.txt"));
    ASSERT_GE(lines.size(), 5u);
    std::string digits;
    for (int d = 1; d <= 4; ++d) digits += lines[d].at(11);
    EXPECT_EQ(digits, c.first_column);
    if (!c.drawn.empty()) {
      EXPECT_NE(lines.at(5).find(c.drawn), std::string::npos) << lines.at(5);
    }
  }
}

// The offer stands in the answer's field; what is typed replaces it there.
TEST(FirstPersonShownTest, OfferInTheField) {
  const std::string dir = DirectoryWithDatabase("offer-field");
  KorvaRun run = RunIn(dir, {"d=fam", "o=out.txt", "f=1"});  // input ends at the prompt
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(ScreenText(run, kPromptRow, kPromptColumn), kYearPrompt + " 1950") << Shown(run);

  run = RunIn(dir, {"d=fam", "o=out.txt", "f=1"}, "18\n");
  ASSERT_EQ(run.exit_status, 0) << Shown(run);
  EXPECT_EQ(ScreenText(run, kPromptRow, kPromptColumn), kYearPrompt + " 18") << Shown(run);
}

TEST(FirstPersonShownTest, ChartWithNobodyInItsYearsSaysSo) {
  EdbDatabase undated = SmallFamily();
  for (EdbPerson& person : undated.persons) person.slots = {};
  const std::string dir = DirectoryWithDatabase("nobody");
  const std::string undated_dir = DirectoryWithDatabase("nobody-undated", undated);
  struct Case {
    std::string dir;
    std::vector<std::string> args;
    std::string row24;
  };
  const std::vector<Case> cases = {
      // 28 columns of 2 years from 2100 back: John, William and Mary are
      // older.
      {dir, {"s=2100", "p=40"},
       "Nobody falls in the chart's years 2044 to 2100; persons are of 1910 to 1950."},
      {dir, {"s=1700", "p=40", "m=r"},
       "Nobody falls in the chart's years 1700 to 1756; persons are of 1910 to 1950."},
      {dir, {"s=2100", "p=40", "f=2"},
       "Nobody falls in the chart's years 2044 to 2100; persons are of 1910."},
      {undated_dir, {"s=1960", "p=40"},
       "Nobody falls in the chart's years 1904 to 1960; none of its persons has a year."},
      // Somebody in the chart: nothing said.
      {dir, {"s=1960", "p=40"}, ""},
      // William, 1910, is in it; John (1950) is later than its start.
      {dir, {"s=1920", "p=40"}, "1 of 3 persons falls outside 1864 to 1920; s=1950 shows them all"},
      // No chart area at all: nothing to say either.
      {dir, {"s=2100", "p=11"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::vector<std::string> args = {"d=fam", "o=out.txt", "f=1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    KorvaRun run = RunIn(c.dir, args);
    ASSERT_EQ(run.exit_status, 0) << Shown(run);
    EXPECT_EQ(ScreenText(run, 24), c.row24) << Shown(run);
    EXPECT_EQ(ScreenText(run, 1).rfind("Finished", 0), 0u);
  }
}

}  // namespace
