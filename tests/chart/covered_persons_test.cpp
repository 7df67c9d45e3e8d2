// Persons whose name another's takes the place of on their chart line: the
// chart stays as it always was, and the screen names them after the run.
#include <gtest/gtest.h>

#include <memory>

#include "chart/chart_families.h"
#include "chart/chart_writer.h"
#include "chart/line_output.h"
#include "chart/marriage_index.h"
#include "chart/traversal.h"
#include "database/database_file.h"

namespace chart_test {
namespace {

// A line of fathers, each the father of the one before, born in `years`.
EdbDatabase LineOfFathers(const std::vector<std::string>& names, const std::vector<int>& years) {
  EdbDatabase db;
  for (size_t i = 0; i < names.size(); ++i) {
    const uint16_t father = i + 1 < names.size() ? static_cast<uint16_t>(i + 2) : 0;
    db.persons.push_back(Born(Person(names[i], "SMITH", kMan, father), years[i]));
  }
  return db;
}

// Rows 20 to 24 of the final screen as one text: a long message goes on
// from one row to the next.
std::string LastRows(const KorvaRun& run) {
  std::string text;
  for (size_t row = 20; row <= 24 && row <= run.lines.size(); ++row) {
    std::string line = run.lines[row - 1];
    line.resize(80, ' ');
    text += line;
  }
  return text;
}

TEST(CoveredPersons, NamedAfterTheChartWhichKeepsTheCovering) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    std::vector<int> years;
    std::vector<std::string> args;
    std::vector<std::string> shown;   // texts the chart's one line shows
    std::vector<std::string> hidden;  // and names it does not
    std::string said;  // on the screen after the run; empty: nothing said
  };
  const std::vector<Case> cases = {
      {"a father born after his son covers him",
       {"John", "William", "George"}, {1950, 1960, 1900}, {"s=2000", "y=2", "p=70"},
       {"William", "George"}, {"John"},
       "1 person is covered by another's name in the chart: John under William, line 1."},
      {"a father in his son's column covers him",
       {"John", "William"}, {1950, 1948}, {"s=2000", "y=10", "p=40"},
       {"William"}, {"John"},
       "1 person is covered by another's name in the chart: John under William, line 1."},
      {"a father later than the start year wipes his son out from the left edge",
       {"John", "William"}, {1950, 1960}, {"s=1950", "y=2", "p=40"},
       {}, {"John", "William"},
       "1 person is covered by another's name in the chart: John under William, line 1."},
      {"Reverse: the father's name gives way to his son's",
       {"John", "William"}, {1950, 1951}, {"s=1900", "y=2", "p=60", "m=R"},
       {"John"}, {"William", "Wi"},
       "1 person is covered by another's name in the chart: William under John, line 1."},
      {"a name cut short by the father's still shows",
       {"John", "William"}, {1950, 1946}, {"s=2000", "y=2", "p=60"},
       {"JoWilliam"}, {"John"}, ""},
      {"a chain of such fathers: three named, the rest counted",
       {"Adam", "Bert", "Carl", "Dirk", "Emil"}, {1900, 1910, 1920, 1930, 1940},
       {"s=2000", "y=2", "p=80"},
       {"Emil"}, {"Adam", "Bert", "Carl", "Dirk"},
       "4 persons are covered by another's name in the chart: Adam under Bert, line 1; "
       "Bert under Carl, line 1; Carl under Dirk, line 1; ..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"f=1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ChartRun chart = RunChart(LineOfFathers(c.names, c.years), args);
    ExpectFinishedChart(chart, c.names[0] + " SMITH");
    const std::vector<std::string> body = ChartBody(chart);
    ASSERT_EQ(body.size(), 1u);
    for (const std::string& text : c.shown) EXPECT_NE(body[0].find(text), std::string::npos) << text;
    for (const std::string& name : c.hidden) EXPECT_EQ(body[0].find(name), std::string::npos) << name;
    const std::string rows = LastRows(chart.run);
    if (c.said.empty()) {
      EXPECT_EQ(rows.find("covered"), std::string::npos) << chart.run.screen;
    } else {
      EXPECT_NE(rows.find(c.said), std::string::npos) << chart.run.screen;
    }
  }
}

// The covered persons of every chart line are counted, each with his own
// line.
TEST(CoveredPersons, EachWithHisOwnLine) {
  EdbDatabase db;
  // John 1950 (father William 1960 covers him); his mother Mary 1925 starts
  // line 2, her father Henry 1930 covers her.
  db.persons.push_back(Born(Person("John", "SMITH", kMan, 2, 3), 1950));
  db.persons.push_back(Born(Person("William", "SMITH", kMan), 1960));
  db.persons.push_back(Born(Person("Mary", "JONES", kWoman, 4), 1925));
  db.persons.push_back(Born(Person("Henry", "JONES", kMan), 1930));
  db.marriages.push_back(Marriage(2, 3, 1945));
  ChartRun chart = RunChart(db, {"f=1", "s=2000", "y=2", "p=70"});
  ExpectFinishedChart(chart, "John SMITH");
  EXPECT_NE(LastRows(chart.run).find("2 persons are covered by another's name in the chart: "
                                     "John under William, line 1; Mary under Henry, line 2."),
            std::string::npos)
      << chart.run.screen;
}

// A writer that wants the lines' details and keeps their persons.
class PersonsKept : public ChartWriter {
 public:
  bool WantsDetails() const override { return true; }
  void Heading(const ChartHeading&) override {}
  void YearScale(const ChartLayout&) override {}
  void Line(const ChartLayout&, ChartLineContent& line) override {
    persons.insert(persons.end(), line.persons.begin(), line.persons.end());
  }
  void End() override {}
  std::vector<PersonPlaced> persons;
};

// A writer that draws every person (the picture) learns who covers whom
// from the line's persons: the drawing of the one whose text took his place.
TEST(CoveredPersons, TheLinesPersonsSayWhoCoversWhom) {
  struct Case {
    const char* what;
    int father_year;
    ChartMode mode;
    int16_t start_year;
    uint32_t john_covered_by, william_covered_by;  // drawings: John 1, William 2
  };
  const Case cases[] = {
      {"Normal, father after his son", 1960, kNormal, 2000, 2, 0},
      {"Reverse, father after his son", 1951, kReverse, 1900, 0, 1},
      {"a father before his son", 1920, kNormal, 2000, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Database db;
    OpenDatabaseImage(db, BuildEdb(LineOfFathers({"John", "William"}, {1950, c.father_year})));
    Settings settings;
    LoadDefaults(settings);
    settings.StartYear = c.start_year;
    settings.Mode = c.mode;
    auto state = std::make_unique<ChartState>();
    ResetChart(*state);
    PushAncestor(state->stack, StackEntry{SubjectNumber{1}, 0, 1});
    CollectMarriages(*state, db);
    PersonsKept writer;
    ASSERT_EQ(RunChartLoop(*state, db, settings, writer), ChartLoopEnd::kStackEmpty);
    FlushLine(*state, settings, writer);
    ASSERT_EQ(writer.persons.size(), 2u);
    EXPECT_EQ(writer.persons[0].drawing, 1u);
    EXPECT_EQ(writer.persons[0].covered_by, c.john_covered_by);
    EXPECT_EQ(writer.persons[1].covered_by, c.william_covered_by);
    EXPECT_EQ(state->covered.count, c.john_covered_by + c.william_covered_by == 0 ? 0u : 1u);
  }
}

}  // namespace
}  // namespace chart_test
