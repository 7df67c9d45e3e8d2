// The Normal clearing right of each text, on lines where a later person of
// the line stands left of an earlier one: what the earlier ones left right
// of the later text is cleared, whatever was cleared before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/chart_families.h"

namespace chart_test {
namespace {

struct ClearingCase {
  const char* what;
  EdbDatabase db;
  std::vector<std::string> body;
};

TEST(LineClearing, ALaterPersonLeftOfAnEarlierOneClearsRightOfHimself) {
  std::vector<ClearingCase> cases;
  {
    // John 1950 (17), his father William 1910 (37), William's father George
    // born 1940 (22): George's clearing from 28 on takes William's text and
    // the run right of George away; his own run stops at the run before him.
    EdbDatabase db;
    db.persons.push_back(John(1950, 2));
    db.persons.push_back(Born(Person("William", "SMITH", kMan, 3), 1910));
    db.persons.push_back(Born(Person("George", "SMITH", kMan), 1940));
    cases.push_back({"grandfather between", db,
                     {"SMITH      .    John─George    .    .    .    .    .    .   "}});
  }
  {
    // The same with a great-grandfather Henry 1890 (47) right of William's
    // place again: the run back from him to George crosses where William
    // stood.
    EdbDatabase db;
    db.persons.push_back(John(1950, 2));
    db.persons.push_back(Born(Person("William", "SMITH", kMan, 3), 1910));
    db.persons.push_back(Born(Person("George", "SMITH", kMan, 4), 1940));
    db.persons.push_back(Born(Person("Henry", "SMITH", kMan), 1890));
    cases.push_back({"and a great-grandfather right again", db,
                     {"SMITH      .    John─George───────────────────Henry.    .   "}});
  }
  for (const ClearingCase& c : cases) {
    SCOPED_TRACE(c.what);
    ChartRun chart = RunChart(c.db, kArgs1960);
    ExpectFinishedChart(chart, "John SMITH");
    EXPECT_EQ(ChartBody(chart), Cp437Lines(c.body));
  }
}

}  // namespace
}  // namespace chart_test
