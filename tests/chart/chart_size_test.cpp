// Charts kept to a size the user chose, through the built program: repeated
// ancestors drawn once, the generation limit, undated marriages joined, and
// the count of the chart's lines told before the chart against the lines
// written, over families whose ancestors are reached many ways.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include <set>
#include <string>
#include <vector>

#include "chart/chart_run.h"
#include "support/chart_lines.h"
#include "support/collapse_family.h"
#include "support/pedigree_databases.h"
#include "support/run_screen.h"

namespace chart_test {
namespace {

const std::vector<std::string> kArgs = {"f=1", "s=1960", "p=80"};

std::vector<std::string> With(std::vector<std::string> more) {
  std::vector<std::string> args = kArgs;
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// John's parents William and Mary are first cousins... closer: Mary's
// mother Ruth is William's sister, so George and Anna are reached twice.
// George has a father (Adam), Anna a mother (Eve).
//   1 John    2 William  3 Mary   4 George  5 Anna
//   6 Henry   7 Ruth     8 Adam   9 Eve
EdbDatabase CousinFamily() {
  EdbDatabase db;
  db.persons = {
      Born(Person("John", "SMITH", kMan, 2, 3), 1950),
      Born(Person("William", "SMITH", kMan, 4, 5), 1920),
      Born(Person("Mary", "JONES", kWoman, 6, 7), 1925),
      Born(Person("George", "SMITH", kMan, 8, 0), 1890),
      Born(Person("Anna", "BROWN", kWoman, 0, 9), 1895),
      Born(Person("Henry", "JONES", kMan), 1895),
      Born(Person("Ruth", "SMITH", kWoman, 4, 5), 1900),
      Born(Person("Adam", "SMITH", kMan), 1860),
      Born(Person("Eve", "WHITE", kWoman), 1870),
  };
  db.marriages = {Marriage(2, 3, 1945), Marriage(4, 5, 1918), Marriage(6, 7, 1922)};
  return db;
}

// The family with the parents of the given subjects (1-based) taken away.
EdbDatabase WithoutParents(EdbDatabase db, const std::set<int>& subjects) {
  for (int s : subjects) {
    db.persons[s - 1].father = 0;
    db.persons[s - 1].mother = 0;
  }
  return db;
}

std::vector<std::string> Body(const EdbDatabase& db, const std::vector<std::string>& args) {
  ChartRun chart = RunChart(db, args);
  ExpectFinishedChart(chart, "John SMITH");
  return ChartBody(chart);
}

// With all repeats the chart draws, line by line: John William George Adam;
// Anna; Eve; Mary Henry; Ruth George Adam; Anna; Eve. Drawn once, Ruth's
// parents are the George of line 1 and the Anna of line 2, each drawn at his
// place with that line's number and without his ancestors: Adam and Eve are
// not drawn again, and the last line goes. That is the chart of the family
// in which Ruth's parents are a George named "George=1" and an Anna named
// "Anna=2" who have no parents.
TEST(ChartSize, RepeatedAncestorsDrawnOnceReferToTheirFirstDrawing) {
  const EdbDatabase family = CousinFamily();
  const std::vector<std::string> all = Body(family, kArgs);
  ASSERT_EQ(all.size(), 7u);
  EXPECT_EQ(Body(family, With({"r=A"})), all);  // the default

  EdbDatabase marked = family;
  marked.persons.push_back(Born(Person("George=1", "SMITH", kMan), 1890));  // 10
  marked.persons.push_back(Born(Person("Anna=2", "BROWN", kWoman), 1895));  // 11
  marked.persons[6].father = 10;
  marked.persons[6].mother = 11;
  marked.marriages.push_back(Marriage(10, 11, 1918));
  const std::vector<std::string> once = Body(family, With({"r=O"}));
  EXPECT_EQ(once, Body(marked, kArgs));
  ASSERT_EQ(once.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(once.begin(), once.begin() + 4),
            std::vector<std::string>(all.begin(), all.begin() + 4));
  EXPECT_NE(once[4].find("Ruth"), std::string::npos) << once[4];
  EXPECT_NE(once[4].find("George=1"), std::string::npos) << once[4];
  EXPECT_EQ(once[4].find("Adam"), std::string::npos) << once[4];
  EXPECT_EQ(once[5].rfind("BROWN", 0), 0u) << once[5];
  EXPECT_NE(once[5].find("Anna=2"), std::string::npos) << once[5];

  // The same from KORVA.INS; the command line wins over it.
  EXPECT_EQ(ChartBody(RunChart(family, kArgs, "REPEATS=O\r\n")), once);
  EXPECT_EQ(ChartBody(RunChart(family, With({"r=A"}), "repeats=o\r\n")), all);
}

// A person his own father: drawn once, his second drawing is marked with
// the first one's line and the chart is finished, not stopped by a full
// stack.
TEST(ChartSize, DrawnOnceAPersonHisOwnAncestorEndsTheChart) {
  EdbDatabase db;
  db.persons = {Born(Person("John", "SMITH", kMan, 2, 0), 1950),
                Born(Person("Adam", "SMITH", kMan, 2, 0), 1920)};
  ChartRun chart = RunChart(db, With({"r=O"}));
  ExpectFinishedChart(chart, "John SMITH");
  const std::vector<std::string> body = ChartBody(chart);
  ASSERT_EQ(body.size(), 1u);
  EXPECT_NE(body[0].find("Adam"), std::string::npos) << body[0];
  EXPECT_NE(body[0].find("Adam=1"), std::string::npos) << body[0];
}

// g=N draws N generations, the first person's the first: the chart of the
// family without the parents of the N-th generation.
TEST(ChartSize, GenerationLimitDrawsThatManyGenerations) {
  const EdbDatabase family = CousinFamily();
  struct Case {
    std::string limit;
    std::set<int> last_generation;
    size_t lines;
  };
  const std::vector<Case> cases = {
      {"g=1", {1}, 1},                 // John
      {"g=2", {2, 3}, 2},              // John William; Mary
      {"g=3", {4, 5, 6, 7}, 4},        // John William George; Anna; Mary Henry; Ruth
      {"g=5", {}, 7},                  // everybody
      {"g=255", {}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    const std::vector<std::string> limited = Body(family, With({c.limit}));
    EXPECT_EQ(limited, Body(WithoutParents(family, c.last_generation), kArgs));
    EXPECT_EQ(limited.size(), c.lines);
  }
  // g=4: George and Anna are the third generation through William, the
  // fourth through Mary and Ruth. The first time Adam and Eve are drawn, the
  // second time not; so the generation, not the person alone, decides.
  const std::vector<std::string> all = Body(family, kArgs);
  const std::vector<std::string> four = Body(family, With({"g=4"}));
  ASSERT_EQ(all.size(), 7u);
  ASSERT_EQ(four.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(four.begin(), four.begin() + 4),
            std::vector<std::string>(all.begin(), all.begin() + 4));
  EXPECT_NE(four[4].find("Ruth"), std::string::npos) << four[4];
  EXPECT_NE(four[4].find("George"), std::string::npos) << four[4];
  EXPECT_EQ(four[4].find("Adam"), std::string::npos) << four[4];
  EXPECT_EQ(four[5], all[5]);  // Anna, without Eve below her
  EXPECT_EQ(Body(family, With({"g=0"})), Body(family, kArgs));
  EXPECT_EQ(ChartBody(RunChart(family, kArgs, "GENERATIONS=2\r\n")),
            Body(WithoutParents(family, {2, 3}), kArgs));
}

// Under a generation limit a person first met at the limit and later nearer
// the first person is drawn in full the second time: the limit, not the
// first drawing, decides how much of him is shown. Anna is met at the
// limit through her son William's line (3 generations) and again as Mary's
// mother (generation 2), where her mother Eve is within the limit.
TEST(ChartSize, DrawnOnceUnderALimitTheFullestDrawingCounts) {
  EdbDatabase db;
  db.persons = {
      Born(Person("John", "SMITH", kMan, 2, 5), 1950),     // 1
      Born(Person("William", "SMITH", kMan, 3, 0), 1920),  // 2
      Born(Person("George", "SMITH", kMan, 0, 4), 1890),   // 3: Anna's son
      Born(Person("Anna", "BROWN", kWoman, 0, 6), 1865),   // 4
      Born(Person("Mary", "JONES", kWoman, 0, 4), 1925),   // 5: Anna's daughter too
      Born(Person("Eve", "WHITE", kWoman), 1840),          // 6
  };
  // g=4: John William George; Anna (at the limit: no Eve); Mary (Anna drawn
  // in full again, and Eve); Anna; Eve.
  const std::vector<std::string> body = Body(db, With({"r=O", "g=4"}));
  ASSERT_EQ(body.size(), 5u);
  EXPECT_EQ(body[1].rfind("BROWN", 0), 0u);
  EXPECT_EQ(body[3].rfind("BROWN", 0), 0u);
  EXPECT_EQ(body[3].find('='), std::string::npos) << body[3];
  EXPECT_EQ(body[4].rfind("WHITE", 0), 0u);
}

// A mother whose marriage has no date, or who has no marriage record, is
// joined at her child's year with u=C: the chart of the family whose
// marriage is dated in the child's year.
TEST(ChartSize, UndatedMarriagesJoinedAtTheChildsYear) {
  EdbDatabase undated;
  undated.persons = {Born(Person("John", "SMITH", kMan, 2, 3), 1950),
                     Born(Person("William", "SMITH", kMan), 1920),
                     Born(Person("Mary", "JONES", kWoman), 1925)};
  EdbDatabase no_marriage = undated;
  EdbMarriage without_date;
  without_date.husband = 2;
  without_date.wife = 3;
  undated.marriages = {without_date};
  EdbDatabase dated = undated;
  dated.marriages = {Marriage(2, 3, 1950)};

  const std::vector<std::string> apart = Body(undated, kArgs);
  ASSERT_EQ(apart.size(), 2u);
  EXPECT_EQ(apart[1].find('\xC0'), std::string::npos) << apart[1];  // no corner
  EXPECT_EQ(Body(undated, With({"u=N"})), apart);
  for (const EdbDatabase* db : {&undated, &no_marriage}) {
    const std::vector<std::string> joined = Body(*db, With({"u=C"}));
    EXPECT_EQ(joined, Body(dated, kArgs));
    EXPECT_NE(joined[1].find('\xC0'), std::string::npos) << joined[1];
  }
  EXPECT_EQ(ChartBody(RunChart(undated, kArgs, "UNDATED=C\r\n")), Body(dated, kArgs));
}

// The number the screen tells ("Lines: N" on row 18 from column 60).
long long LinesTold(const ChartRun& chart) {
  const std::string told = ScreenText(chart.run, 17, 60);
  if (told.rfind("Lines: ", 0) != 0) return -1;
  return std::stoll(told.substr(7));
}

// The count told before the chart is the number of lines written, for
// families whose ancestors are reached many ways (cousin marriages, a
// couple a generation reached 2^n ways), mothers whose years lie off the
// chart, two first persons, generation limits, both modes, both kinds of
// repeats.
TEST(ChartSize, LinesToldAreTheLinesWritten) {
  EdbDatabase off_chart = CousinFamily();
  off_chart.persons[8] = Born(Person("Eve", "WHITE", kWoman), 1500);   // far right of the chart
  off_chart.persons[2] = Person("Mary", "JONES", kWoman, 6, 7);  // no year
  EdbDatabase two_roots = CousinFamily();
  two_roots.persons[5].record_number = 1;  // Henry carries John's number too
  struct Family {
    const char* what;
    EdbDatabase db;
  };
  const std::vector<Family> families = {
      {"cousins", CousinFamily()},
      {"a couple a generation", CollapseFamily(9)},
      {"a collapsed pedigree", CollapsedPedigree(7)},
      {"a full pedigree", FullPedigree(6)},
      {"mothers off the chart", off_chart},
      {"two first persons", two_roots},
  };
  const std::vector<std::vector<std::string>> settings = {
      {}, {"r=O"}, {"g=3"}, {"g=3", "r=O"}, {"g=6"}, {"m=R", "s=1700"}, {"m=R", "r=O", "g=5"},
      {"a=Y", "p=255"},
  };
  for (const Family& family : families) {
    for (const std::vector<std::string>& more : settings) {
      std::string shown = family.what;
      for (const std::string& s : more) shown += " " + s;
      SCOPED_TRACE(shown);
      ChartRun chart = RunChart(family.db, With(more));
      EXPECT_EQ(chart.run.exit_status, 0) << chart.run.screen;
      EXPECT_EQ(LinesTold(chart), static_cast<long long>(chart.lines.size())) << chart.run.screen;
    }
  }

  // Parents that lead round in a circle stop the chart with "Stack Full!";
  // the lines told are the lines written before the stop.
  const auto persons = [](std::vector<EdbPerson> list) {
    EdbDatabase db;
    db.persons = std::move(list);
    return db;
  };
  EdbDatabase below_a_collapse = CollapseFamily(6);
  below_a_collapse.persons.back().mother = 2;  // the last Eve's mother: the first Adam
  // 300 generations of fathers, each after his son in the file and each
  // before him: deeper than the stack holds.
  EdbDatabase fathers_after, fathers_before;
  for (int g = 0; g < 300; ++g) {
    fathers_after.persons.push_back(
        Born(Person("Adam", "DEEP", kMan, static_cast<uint16_t>(g + 2 <= 300 ? g + 2 : 0)), 1990));
    fathers_before.persons.push_back(
        Born(Person("Adam", "DEEP", kMan, static_cast<uint16_t>(g == 0 ? 0 : g)), 1990));
  }
  fathers_before.persons.front().record_number = 300;
  fathers_before.persons.back().record_number = 1;
  const std::vector<Family> circles = {
      {"300 fathers after their sons", fathers_after},
      {"300 fathers before their sons", fathers_before},
      {"his own father", persons({Born(Person("Adam", "CYCLE", kMan, 1, 0), 1950)})},
      {"father, then mother", persons({Born(Person("Adam", "CYCLE", kMan, 2, 0), 1950),
                                       Born(Person("Eve", "CYCLE", kWoman, 0, 1), 1920)})},
      {"mothers with fathers of their own",
       persons({Born(Person("Eve", "CYCLE", kWoman, 2, 3), 1950),
                Born(Person("Abe", "CYCLE", kMan), 1920),
                Born(Person("Ada", "CYCLE", kWoman, 2, 1), 1925)})},
      {"below a collapse", below_a_collapse},
  };
  for (const Family& family : circles) {
    for (const std::vector<std::string>& more : settings) {
      std::string shown = family.what;
      for (const std::string& s : more) shown += " " + s;
      SCOPED_TRACE(shown);
      ChartRun chart = RunChart(family.db, With(more));
      if (chart.run.exit_status == 1)
        EXPECT_NE(chart.run.screen.find("Stack Full!"), std::string::npos) << chart.run.screen;
      else
        EXPECT_EQ(chart.run.exit_status, 0) << chart.run.screen;
      EXPECT_EQ(LinesTold(chart), static_cast<long long>(chart.lines.size())) << chart.run.screen;
    }
  }
}

// The same family with its records the other way round: position i goes to
// count + 1 - i, so that every person's parents stand before him. Record
// numbers stay with their persons.
EdbDatabase Reversed(const EdbDatabase& db) {
  const int count = static_cast<int>(db.persons.size());
  const auto moved = [count](uint16_t n) {
    return n == 0 ? uint16_t{0} : static_cast<uint16_t>(count + 1 - n);
  };
  EdbDatabase reversed = db;
  for (int i = 0; i < count; ++i) {
    EdbPerson person = db.persons[static_cast<size_t>(i)];
    if (!person.record_number) person.record_number = static_cast<uint16_t>(i + 1);
    person.father = moved(person.father);
    person.mother = moved(person.mother);
    reversed.persons[static_cast<size_t>(count - 1 - i)] = person;
  }
  for (EdbMarriage& marriage : reversed.marriages) {
    marriage.husband = moved(marriage.husband);
    marriage.wife = moved(marriage.wife);
  }
  return reversed;
}

// The screen's line on the persons outside the chart's years ("3 of 10
// persons fall outside ..."), "" without one.
std::string OutsideLine(const std::string& screen) {
  const size_t at = screen.find(" fall outside ");
  if (at == std::string::npos) return "";
  const size_t start = screen.rfind('\n', at) + 1;
  return screen.substr(start, screen.find('\n', at) - start);
}

// The years of the chart's persons and its lines are found in one pass over
// the records where every person's parents stand after him in the file, by
// the chart's walk otherwise: a family tells the same years, lines and chart
// in either order. Left to the walk in file order too: a person without
// dates reached at two years (Eve, through two undated daughters), and two
// persons sharing a record number, whose years hang on the order they are
// read in (the second is read through the first one's slot codes).
//   1 John    2 William  3 Mary (undated)  4 George  5 Anna (undated)
//   6 Henry   7 Ruth (undated)   8 Adam (George's and Henry's father)
//   9 Eve (undated; Anna's and Ruth's mother)
TEST(ChartSize, RecordOrderChangesNothingTold) {
  EdbDatabase family;
  family.persons = {
      Born(Person("John", "SMITH", kMan, 2, 3), 1950),
      Born(Person("William", "SMITH", kMan, 4, 5), 1920),
      Person("Mary", "JONES", kWoman, 6, 7),
      Born(Person("George", "SMITH", kMan, 8, 0), 1890),
      Person("Anna", "BROWN", kWoman, 0, 9),
      Born(Person("Henry", "JONES", kMan, 8, 0), 1895),
      Person("Ruth", "KING", kWoman, 0, 9),
      Born(Person("Adam", "SMITH", kMan), 1860),
      Person("Eve", "WHITE", kWoman),
  };
  family.marriages = {Marriage(2, 3, 1945), Marriage(4, 5, 1918), Marriage(6, 7, 1922)};
  EdbDatabase eve_dated = family;
  eve_dated.persons[8] = Born(Person("Eve", "WHITE", kWoman), 1870);
  EdbDatabase shared_number = eve_dated;
  shared_number.persons[7].record_number = 9;  // Adam carries Eve's number
  struct Family {
    const char* what;
    EdbDatabase db;
  };
  // A line of fathers as deep as the stack holds: the chart of 254 is drawn
  // in full, that of 255 stops with "Stack Full!".
  const auto fathers = [](int count) {
    EdbDatabase line;
    for (int g = 0; g < count; ++g)
      line.persons.push_back(Born(
          Person("Adam", "DEEP", kMan, static_cast<uint16_t>(g + 1 < count ? g + 2 : 0)),
          1950 - g));
    return line;
  };
  const std::vector<Family> families = {
      {"Eve at two years", family},
      {"Eve dated", eve_dated},
      {"a number shared", shared_number},
      {"254 fathers", fathers(254)},
      {"255 fathers", fathers(255)},
  };
  const std::vector<std::vector<std::string>> settings = {
      {"s=1960", "p=40"}, {"s=1960", "p=40", "r=O"}, {"s=1800", "m=R", "p=60"}};
  for (const Family& family : families) {
    for (const std::vector<std::string>& args : settings) {
      std::string shown = family.what;
      for (const std::string& s : args) shown += " " + s;
      SCOPED_TRACE(shown);
      std::vector<std::string> with_root = {"f=1"};
      with_root.insert(with_root.end(), args.begin(), args.end());
      const ChartRun in_order = RunChart(family.db, with_root);
      const ChartRun reversed = RunChart(Reversed(family.db), with_root);
      EXPECT_EQ(reversed.run.exit_status, in_order.run.exit_status) << reversed.run.screen;
      EXPECT_EQ(LinesTold(in_order), static_cast<long long>(in_order.lines.size()));
      EXPECT_EQ(LinesTold(reversed), LinesTold(in_order)) << reversed.run.screen;
      const std::string outside = OutsideLine(in_order.run.screen);
      EXPECT_NE(outside, "") << in_order.run.screen;
      EXPECT_EQ(OutsideLine(reversed.run.screen), outside) << reversed.run.screen;
      EXPECT_EQ(reversed.lines, in_order.lines);
    }
  }
}

// Collapse: a couple a generation, drawn 2^n times over n generations. The
// count takes no longer than the persons there are: 2^60 lines are told at
// once (and refused by a line limit, nothing written); drawn once, the
// chart is a few lines a generation.
TEST(ChartSize, CollapseIsCountedWithoutDrawingIt) {
  const std::string dir = MakeTempDir("collapse60");
  WriteEdb(dir + "/FAMILY.EDB", CollapseFamily(60));
  WriteFile(dir + "/CHART.TXT", "old chart");
  KorvaOptions options;
  options.directory = dir;
  options.args = {"d=FAMILY", "o=CHART.TXT", "f=1", "s=2000", "l=100000"};
  options.timeout_seconds = 20;
  const KorvaRun run = RunKorva(options);
  EXPECT_EQ(run.exit_status, 1) << run.screen;
  // 2^60 chart lines, the heading and two scales.
  EXPECT_NE(run.screen.find("The chart would need 1152921504606846985 lines"), std::string::npos)
      << run.screen;
  // Drawn once: Root and the 60 Adams on line 1; the Eve of generation 60;
  // then for each generation g below, Eve g (with Adam g + 1 marked) and
  // Eve g + 1 marked on a line of her own: 1 + 1 + 59 x 2 = 120 chart lines.
  EXPECT_NE(run.screen.find("r=O draws repeated ancestors once: 129 lines"), std::string::npos)
      << run.screen;
  EXPECT_EQ(ReadFile(dir + "/CHART.TXT"), "old chart");

  // Counted per person and generation under a limit: 49 couples drawn,
  // 2^49 chart lines.
  options.args.push_back("g=50");
  const KorvaRun limited = RunKorva(options);
  EXPECT_EQ(limited.exit_status, 1) << limited.screen;
  EXPECT_NE(limited.screen.find("The chart would need 562949953421321 lines"), std::string::npos)
      << limited.screen;

  ChartRun once = RunChart(CollapseFamily(60), {"f=1", "s=2000", "r=O"});
  EXPECT_EQ(once.run.exit_status, 0) << once.run.screen;
  EXPECT_EQ(once.lines.size(), 129u);
}

}  // namespace
}  // namespace chart_test

namespace chart_test {
namespace {

// A run in `dir` (holding FAMILY.EDB) with `args` after the database.
KorvaRun RunWith(const std::string& dir, std::vector<std::string> args,
                 std::vector<std::pair<std::string, std::string>> env = {}) {
  KorvaOptions options;
  options.directory = dir;
  options.args = {"d=FAMILY", "f=1", "s=2000"};
  options.args.insert(options.args.end(), args.begin(), args.end());
  options.env = std::move(env);
  return RunKorva(options);
}

bool Shows(const KorvaRun& run, const std::string& text) {
  return run.screen.find(text) != std::string::npos;
}

// 2^10 chart lines, the heading and two scales: 1,033 lines, 1,032 of them
// 172 bytes (170 columns and the line end) and the heading of 56 and its
// line end: 177,562 bytes.
constexpr int kGenerations = 10;
constexpr long long kLines = 1033;
constexpr size_t kBytes = 177562;

// A chart of more lines than the limit writes nothing: an existing file
// keeps what it held. The screen says how large it would be, what the limit
// is, and what makes it smaller; the status is 1. At the limit it is drawn.
TEST(ChartSizeLimit, MoreLinesThanTheLimitWritesNothing) {
  const std::string dir = MakeTempDir("max-lines");
  WriteEdb(dir + "/FAMILY.EDB", CollapseFamily(kGenerations));
  WriteFile(dir + "/CHART.TXT", "old chart");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"o=CHART.TXT", "l=1032"},
        std::vector<std::string>{"o=CHART.TXT", "l=5", "l=1032"}}) {
    const KorvaRun run = RunWith(dir, args);
    EXPECT_EQ(run.exit_status, 1) << run.screen;
    EXPECT_TRUE(Shows(run, "The chart would need 1033 lines, 177562 bytes;")) << run.screen;
    EXPECT_TRUE(Shows(run, "the limit is 1032 lines (l=, MAXLINES).")) << run.screen;
    EXPECT_TRUE(Shows(run, "Nothing was written. Smaller charts:")) << run.screen;
    EXPECT_TRUE(Shows(run, "r=O draws repeated ancestors once: ")) << run.screen;
    EXPECT_FALSE(Shows(run, "Finished")) << run.screen;
    EXPECT_EQ(ReadFile(dir + "/CHART.TXT"), "old chart");
  }
  WriteFile(dir + "/KORVA.INS", "MAXLINES=1032\r\n");
  EXPECT_EQ(RunWith(dir, {"o=CHART.TXT"}).exit_status, 1);
  EXPECT_EQ(ReadFile(dir + "/CHART.TXT"), "old chart");

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"o=CHART.TXT", "l=1033"},
        std::vector<std::string>{"o=CHART.TXT", "l=0"}}) {
    const KorvaRun run = RunWith(dir, args);
    EXPECT_EQ(run.exit_status, 0) << run.screen;
    const std::string chart = ReadFile(dir + "/CHART.TXT");
    EXPECT_EQ(static_cast<long long>(ChartLines(chart).size()), kLines);
    EXPECT_EQ(chart.size(), kBytes);
  }
}

// A file system with less room than the chart: nothing is written (the new
// file stays empty), the screen says what is free. Drawn once, the chart
// fits and is drawn. Needs a tmpfs of 64 kB, which only root can mount.
TEST(ChartSizeLimit, ChartLargerThanTheFreeSpaceWritesNothing) {
  const std::string dir = MakeTempDir("free-space");
  WriteEdb(dir + "/FAMILY.EDB", CollapseFamily(kGenerations));
  const std::string small = dir + "/small";
  mkdir(small.c_str(), 0755);
  const std::string mount = "mount -t tmpfs -o size=64k korva-test '" + small + "' 2>/dev/null";
  if (geteuid() != 0 || std::system(mount.c_str()) != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (root only)";
  const KorvaRun run = RunWith(dir, {"o=small/CHART.TXT"});
  const KorvaRun once = RunWith(dir, {"o=small/ONCE.TXT", "r=O"});
  const std::string written = ReadFile(small + "/CHART.TXT");
  const std::string once_written = ReadFile(small + "/ONCE.TXT");
  std::system(("umount '" + small + "'").c_str());

  EXPECT_EQ(run.exit_status, 1) << run.screen;
  EXPECT_TRUE(Shows(run, "The chart would need 1033 lines, 177562 bytes;")) << run.screen;
  EXPECT_TRUE(Shows(run, "the output's file system has 65536 bytes free.")) << run.screen;
  EXPECT_EQ(written, "");
  EXPECT_EQ(once.exit_status, 0) << once.screen;
  EXPECT_GT(ChartLines(once_written).size(), 9u);
}

// Mary is recorded as her own mother: the chart would go on for 65,535
// lines and stop at "Stack Full!". It is not counted to its end: once it
// has more lines than the limit allows, it is refused, as having at least
// so many.
TEST(ChartSizeLimit, AChartThatWouldStopUnfinishedIsCountedAsFarAsTheLimit) {
  const std::string dir = MakeTempDir("cycle-limit");
  EdbDatabase db;
  db.persons.push_back(Person("Mary", "JONES", kWoman, 0, 1));
  WriteEdb(dir + "/FAMILY.EDB", db);
  WriteFile(dir + "/CHART.TXT", "old chart");
  const KorvaRun run = RunWith(dir, {"o=CHART.TXT", "l=1000"});
  EXPECT_EQ(run.exit_status, 1) << run.screen;
  // 1,001 chart lines, the heading and the top scale: the bottom one is
  // never reached.
  EXPECT_TRUE(Shows(run, "The chart would need at least 1006 lines")) << run.screen;
  EXPECT_FALSE(Shows(run, "Stack Full!")) << run.screen;
  EXPECT_EQ(ReadFile(dir + "/CHART.TXT"), "old chart");
}

// The printer's paper is finite: PRN takes 5,000 lines unless l= says
// otherwise. A stand-in lp on PATH keeps what it is given.
TEST(ChartSizeLimit, ThePrinterTakesFiveThousandLinesUnlessToldOtherwise) {
  if (access("/bin/sh", X_OK) != 0) GTEST_SKIP() << "no /bin/sh for the stand-in lp";
  const std::string dir = MakeTempDir("printer-lines");
  WriteEdb(dir + "/FAMILY.EDB", CollapseFamily(13));  // 8,201 lines
  const std::string bin = dir + "/bin";
  mkdir(bin.c_str(), 0755);
  WriteFile(bin + "/lp", "#!/bin/sh\ncat > \"$LP_RECORD/printed\"\n");
  chmod((bin + "/lp").c_str(), 0755);
  const char* path = std::getenv("PATH");
  const std::vector<std::pair<std::string, std::string>> env = {
      {"PATH", bin + ":" + (path ? path : "/usr/bin:/bin")}, {"LP_RECORD", dir}};

  const KorvaRun refused = RunWith(dir, {"o=PRN"}, env);
  EXPECT_EQ(refused.exit_status, 1) << refused.screen;
  EXPECT_TRUE(Shows(refused, "The chart would need 8201 lines")) << refused.screen;
  EXPECT_TRUE(Shows(refused, "the limit is 5000 lines (l=, MAXLINES).")) << refused.screen;
  EXPECT_EQ(ReadFile(dir + "/printed"), "");

  const KorvaRun printed = RunWith(dir, {"o=PRN", "l=0"}, env);
  EXPECT_EQ(printed.exit_status, 0) << printed.screen;
  EXPECT_EQ(ChartLines(ReadFile(dir + "/printed")).size(), 8201u);
}

}  // namespace
}  // namespace chart_test
