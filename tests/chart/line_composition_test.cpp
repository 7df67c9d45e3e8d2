// How persons, runs and connection marks land on a chart line, through the
// built program: clipping at the left edge, the off-chart mark, texts cut by
// what stands right of them, a narrow printer, connections from left of the
// chart, two connections to one mother and labels longer than the label area.
// Every chart has 60 columns and 2 years a column unless a case says so.
#include <gtest/gtest.h>

#include "chart/chart_families.h"

namespace chart_test {
namespace {

struct LineCase {
  const char* what;
  EdbDatabase db;
  std::vector<std::string> args;
  std::vector<std::string> body;  // the chart lines, glyphs as UTF-8
};

EdbDatabase Root(EdbPerson root) {
  EdbDatabase db;
  db.persons.push_back(std::move(root));
  return db;
}

std::vector<LineCase> Cases() {
  std::vector<LineCase> cases;

  // PersonColumn 10: the text starts two left of the chart and keeps "hn".
  cases.push_back({"text clipped at the left edge", Root(John(1950)), {"s=1946"},
                   {"SMITH      hn .    .    .    .    .    .    .    .    .    ."}});

  // PersonColumn 7: wholly left of the chart, so the mark stands at 12; the
  // father (1920, column 22) runs over it; alone it becomes a blank, and
  // 1940 being a decade, a dot.
  {
    EdbDatabase db;
    db.persons.push_back(John(1950, 2));
    db.persons.push_back(Born(Person("William", "SMITH", kMan), 1920));
    cases.push_back({"off-chart mark under the father's run", db, {"s=1940"},
                     {"SMITH      ──────────William   .    .    .    .    .    .   "}});
  }
  cases.push_back({"off-chart mark alone", Root(John(1950)), {"s=1940"},
                   {"SMITH      .    .    .    .    .    .    .    .    .    .   "}});

  // Reverse, 1870: John at 36 runs to the right edge; William (32) is cut to
  // end two before him, and his run fills the one position between.
  {
    EdbDatabase db;
    db.persons.push_back(John(1918, 2));
    db.persons.push_back(Born(Person("William", "SMITH", kMan), 1910));
    cases.push_back({"father cut short by his son, Reverse", db, {"s=1870", "m=R"},
                     {"SMITH      .    .    .    .    Wil─John─────────────────────"}});
  }

  // 30 columns: William (37) lies right of the chart: the run from the right
  // edge stops at the branch mark; George and Henry lie beyond the far end;
  // Mary's text is cut off, the corner run reaches the edge.
  cases.push_back({"30 columns", SmithFamily(), {"s=1960", "p=30"},
                   {"SMITH      .    John .  ┬─────", "JONES      .    .    .  └─────"}});

  // 30 columns: William (1905, column 40) lies right of the chart but
  // within its far end (1900): a run from the right edge leads to him. Born
  // 1890 he lies beyond the far end and leaves nothing.
  {
    EdbDatabase db;
    db.persons.push_back(John(1950, 2));
    db.persons.push_back(Born(Person("William", "SMITH", kMan), 1905));
    cases.push_back({"father right of the chart", db, {"s=1960", "p=30"},
                     {"SMITH      .    John──────────"}});
    db.persons[1] = Born(Person("William", "SMITH", kMan), 1890);
    cases.push_back({"father beyond the far end", db, {"s=1960", "p=30"},
                     {"SMITH      .    John .    .   "}});
  }

  // John's text wholly left of the chart: the mark at 12 refuses the branch
  // mark of the marriage in 1941 (column 12); the corner stands there on
  // Mary's line.
  {
    EdbDatabase db;
    db.persons.push_back(John(1950, 0, 2));
    db.persons.push_back(Born(Person("Mary", "JONES", kWoman), 1915));
    db.marriages.push_back(Marriage(0, 2, 1941));
    cases.push_back({"off-chart mark keeps the branch mark off", db, {"s=1940"},
                     {"SMITH      .    .    .    .    .    .    .    .    .    .   ",
                      "JONES      └────────────Mary   .    .    .    .    .    .   "}});
  }

  // Married 1964, after the start year 1960: the connection's column is 11,
  // left of the chart, so no corner; the mother (1935, column 25) is joined
  // to the left edge instead.
  {
    EdbDatabase db;
    db.persons.push_back(John(1958, 0, 2));
    db.persons.push_back(Born(Person("Mary", "JONES", kWoman), 1935));
    db.marriages.push_back(Marriage(0, 2, 1964));
    cases.push_back({"connection from left of the chart", db, {"s=1960"},
                     {"SMITH      .John.    .    .    .    .    .    .    .    .   ",
                      "JONES      ─────────────Mary   .    .    .    .    .    .   "}});
  }

  // Mary is the mother of both John and his father William (married 1935,
  // and with no husband 1930): two slots lead to her, columns 25 and 27.
  // William's run covers 27, so only 25 gets a branch mark. Her first line
  // gets both corners, the second corner stopping the first's run at once;
  // her second line gets none.
  {
    EdbDatabase db;
    db.persons.push_back(John(1950, 2, 3));
    db.persons.push_back(Born(Person("William", "SMITH", kMan, 0, 3), 1910));
    db.persons.push_back(Born(Person("Mary", "JONES", kWoman), 1915));
    db.marriages.push_back(Marriage(2, 3, 1935));
    db.marriages.push_back(Marriage(0, 3, 1930));
    cases.push_back({"two connections to the same mother", db, {"s=1960"},
                     {"SMITH      .    John────┬───────────William   .    .    .   ",
                      "JONES      .    .    .  └─└───────Mary   .    .    .    .   ",
                      "JONES      .    .    .    .    .  Mary   .    .    .    .   "}});
  }

  // A 16-letter surname: Al (1959, column 13) overwrites it, the clearing
  // right of him blanks its last two letters; the X at 12 stays and takes
  // no dot.
  cases.push_back({"long label, Normal",
                   Root(Born(Person("Al", "SMITHSONIANXYZAB", kMan), 1959)),
                   {"s=1960"},
                   {"SMITHSONIANXAl  .    .    .    .    .    .    .    .    .   "}});

  // Reverse: the label's X at 14 cuts John (column 12) to J; his run fills
  // the blank between.
  cases.push_back({"long label, Reverse",
                   Root(Born(Person("John", "SMITHSONIAN  XYZ", kMan), 1870)),
                   {"s=1870", "m=R"},
                   {"SMITHSONIANJ─XYZ.    .    .    .    .    .    .    .    .   "}});

  // Reverse, 1870: Mary (1860) lies wholly left of the chart; her run to the
  // corner (marriage 1890, column 22) starts on the mark and overwrites it.
  {
    EdbDatabase db;
    db.persons.push_back(John(1895, 0, 2));
    db.persons.push_back(Born(Person("Mary", "JONES", kWoman), 1860));
    db.marriages.push_back(Marriage(0, 2, 1890));
    cases.push_back({"mother's run over the off-chart mark, Reverse", db, {"s=1870", "m=R"},
                     {"SMITH      .    .    ┬ John─────────────────────────────────",
                      "JONES      ──────────┘    .    .    .    .    .    .    .   "}});
  }

  // A root without any date leaves the label; his father is still drawn,
  // with a run to the left edge as he is not the root.
  {
    EdbDatabase db;
    db.persons.push_back(Person("John", "SMITH", kMan, 2));
    db.persons.push_back(Born(Person("William", "SMITH", kMan), 1910));
    cases.push_back({"root without a year", db, {"s=1960"},
                     {"SMITH      ─────────────────────────William   .    .    .   "}});
  }
  return cases;
}

TEST(ChartLine, EdgeCases) {
  for (const LineCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"f=1", "y=2", "p=60"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ChartRun chart = RunChart(c.db, args);
    ExpectFinishedChart(chart, c.db.persons[0].name_parts[0] + " " + c.db.persons[0].name_parts[1]);
    EXPECT_EQ(ChartBody(chart), Cp437Lines(c.body));
  }
}

}  // namespace
}  // namespace chart_test
