// The event-slot tables are remembered for one subject and one marriage,
// keyed by RecordNumber and MarriageKey as stored: a record whose key equals
// the remembered one is read through the remembered table, also when that
// was built from another record with the same key. These charts draw such
// records several times, after a record of the same key and after one of
// another, so that a year remembered for a record beyond that one table
// would show at the wrong column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/chart_families.h"

namespace chart_test {
namespace {

EdbEvent Dated(int year) { return EdbEvent{PackMarkedYear(year, DateMarker::kYearAlone), {}}; }

// The 1-based column of `text` on `line`, 0 when it is not there.
int ColumnOf(const std::string& line, const std::string& text) {
  size_t at = line.find(text);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

// Adam and Beata both carry RecordNumber 300, and slot 1 of both is an empty
// birth. Adam's codes make slot 3 his christening (1890) and leave slot 4
// (1880) unnamed; Beata's make slot 3 another event (1905) and slot 4 her
// christening (1900). Through his own table Adam is 1890, through hers 1880;
// Beata is 1900 through her own and 1905 through his.
EdbDatabase SharedRecordNumberFamily() {
  EdbPerson adam = Person("Adam", "BERG", kMan);
  adam.record_number = 300;
  adam.slots[2] = Dated(1890);
  adam.slot3_code = 0;  // christening
  adam.slots[3] = Dated(1880);
  adam.slot4_code = 6;  // no event
  EdbPerson beata = Person("Beata", "BERG", kWoman, 4);
  beata.record_number = 300;
  beata.slots[2] = Dated(1905);
  beata.slot3_code = 1;  // event type 5
  beata.slots[3] = Dated(1900);
  beata.slot4_code = 2;  // christening

  EdbDatabase db;
  db.persons.push_back(John(1950, 2, 3));                                  // 1
  db.persons.push_back(Born(Person("Paul", "BERG", kMan, 4, 5), 1925));    // 2
  db.persons.push_back(Born(Person("Quinta", "DAHL", kWoman, 0, 5), 1928)); // 3
  db.persons.push_back(adam);                                              // 4
  db.persons.push_back(beata);                                             // 5
  db.marriages.push_back(Marriage(2, 3, 1948));
  db.marriages.push_back(Marriage(4, 5, 1920));
  return db;
}

// Drawn in this order: John, Paul, Adam (after Paul: his own table, 1890),
// Beata (after Adam: his table, 1905), Adam (after Beata, whose key matched:
// still the table built from him, 1890), then Quinta, whose unrecorded
// father ends her line, Beata (after Quinta: her own table, 1900) and Adam
// (after Beata: hers, 1880).
TEST(SharedSlotTable, SubjectsWithOneRecordNumberShareTheRememberedTable) {
  ChartRun chart = RunChart(SharedRecordNumberFamily(), kArgs1960);
  ExpectFinishedChart(chart, "John SMITH");
  const std::vector<std::string> body = ChartBody(chart);
  ASSERT_EQ(body.size(), 4u) << chart.chart;
  // Column of year Y: (1960 - Y + 1) / 2 + 12.
  struct Expected {
    size_t line;
    const char* text;
    int column;
  };
  const Expected expected[] = {
      {0, "John", 17},  {0, "Paul", 30},  {0, "Adam", 47},   // 1890
      {1, "Beata", 40}, {1, "Adam", 47},                     // 1905, 1890
      {2, "Quinta", 28},
      {3, "Beata", 42}, {3, "Adam", 52},                     // 1900, 1880
  };
  for (const Expected& e : expected)
    EXPECT_EQ(ColumnOf(body[e.line], e.text), e.column) << e.text << " on line " << e.line + 1
                                                        << ":\n" << chart.chart;
}

// The weddings of John's parents (1948) and of his father's parents share
// MarriageKey 500; the second record's slot 1 is not a wedding but the banns
// (1910). Read through the first record's table its banns are a wedding; read
// through its own table it has none. The third marriage (1880, a key of its
// own) is read in between the two lookups of the second.
EdbDatabase SharedMarriageKeyFamily() {
  EdbMarriage parents = Marriage(2, 3, 1948);
  parents.key = 500;
  EdbMarriage grandparents = Marriage(4, 5, 1910);
  grandparents.key = 500;
  grandparents.slot1_is_type26 = true;  // the banns
  EdbDatabase db;
  db.persons.push_back(John(1950, 2, 3));                                 // 1
  db.persons.push_back(Born(Person("Paul", "SMITH", kMan, 4, 5), 1925));   // 2
  db.persons.push_back(Born(Person("Mary", "SMITH", kWoman, 4, 5), 1928)); // 3, his sister
  db.persons.push_back(Born(Person("Gus", "SMITH", kMan, 6, 7), 1900));    // 4
  db.persons.push_back(Born(Person("Rose", "DAHL", kWoman), 1905));        // 5
  db.persons.push_back(Born(Person("Ed", "SMITH", kMan), 1870));           // 6
  db.persons.push_back(Born(Person("Ida", "LUND", kWoman), 1872));         // 7
  db.marriages = {parents, grandparents, Marriage(6, 7, 1880)};
  return db;
}

// Paul's parents are looked up right after John's: through the parents'
// table, married 1910, a branch mark at column 37 and Rose's corner under
// it. Mary's parents are looked up after Gus's (the other key): through
// their own table, no wedding, so no connection shows on Mary's line and
// Rose's second line has no corner.
TEST(SharedSlotTable, MarriagesWithOneKeyShareTheRememberedTable) {
  ChartRun chart = RunChart(SharedMarriageKeyFamily(), kArgs1960);
  ExpectFinishedChart(chart, "John SMITH");
  const std::vector<std::string> body = ChartBody(chart);
  ASSERT_EQ(body.size(), 6u) << chart.chart;
  const std::string branch = Cp437("┬"), corner = Cp437("└");
  EXPECT_EQ(ColumnOf(body[0], branch), 37) << chart.chart;
  EXPECT_EQ(ColumnOf(body[2], "Rose"), 40);
  EXPECT_EQ(ColumnOf(body[2], corner), 37) << chart.chart;
  EXPECT_EQ(ColumnOf(body[3], "Mary"), 28);
  EXPECT_EQ(ColumnOf(body[3], "Gus"), 42);
  EXPECT_EQ(ColumnOf(body[3], branch), 52) << chart.chart;  // Gus's parents, 1880
  EXPECT_EQ(ColumnOf(body[5], "Rose"), 40);
  EXPECT_EQ(ColumnOf(body[5], corner), 0) << chart.chart;
}

// A table the chart has built once for a record it draws again is the one
// the cache holds after the record is drawn again, also when the record's
// own year is known by then: the next record, of the same key, is read
// through it. Xaver (1930 through his own table) is the father of Al, Bea
// and Wanda and is drawn four times, each time right before his father Yves,
// who shares his RecordNumber 300 and is read through Xaver's table: 1905
// (1900 through his own). Yves stands at column 60 on all four lines.
TEST(SharedSlotTable, ATableBuiltBeforeIsTheOneTheNextRecordReads) {
  EdbPerson xaver = Person("Xaver", "BERG", kMan, 6);
  xaver.record_number = 300;
  xaver.slots[2] = Dated(1930);
  xaver.slot3_code = 0;  // christening
  EdbPerson yves = Person("Yves", "BERG", kMan);
  yves.record_number = 300;
  yves.slots[2] = Dated(1905);
  yves.slot3_code = 1;  // event type 5
  yves.slots[3] = Dated(1900);
  yves.slot4_code = 2;  // christening

  EdbDatabase db;
  db.persons.push_back(Born(Person("Rolf", "BERG", kMan, 2, 3), 1990));   // 1
  db.persons.push_back(Born(Person("Al", "BERG", kMan, 5, 4), 1960));     // 2
  db.persons.push_back(Born(Person("Bea", "BERG", kWoman, 5, 4), 1962));  // 3
  db.persons.push_back(Born(Person("Wanda", "DAHL", kWoman, 5), 1945));   // 4
  db.persons.push_back(xaver);                                            // 5
  db.persons.push_back(yves);                                             // 6
  ChartRun chart = RunChart(db, {"f=1", "s=2000", "y=2", "p=80"});
  ExpectFinishedChart(chart, "Rolf BERG");
  const std::vector<std::string> body = ChartBody(chart);
  ASSERT_EQ(body.size(), 4u) << chart.chart;
  for (size_t line = 0; line < body.size(); ++line) {
    EXPECT_EQ(ColumnOf(body[line], "Xaver"), 47) << "line " << line + 1 << ":\n" << chart.chart;
    EXPECT_EQ(ColumnOf(body[line], "Yves"), 60) << "line " << line + 1 << ":\n" << chart.chart;
  }
}

// The same for marriages. The wedding of Fred and Mia (1938) and the banns
// of Fred's parents Gus and Hedy (1925) share MarriageKey 500: read through
// the wedding's table the banns are a wedding, and Hedy's line gets a corner
// at column 50 (under Fred's run, which takes no branch mark). Fred and Mia are the
// parents of Dan, Eva and Bea, so their wedding is looked up three times,
// each time after the marriage of Mia's parents (a key of its own) or
// another: the third time the table built before is put back.
TEST(SharedSlotTable, AMarriageTableBuiltBeforeIsTheOneTheNextMarriageReads) {
  EdbDatabase db;
  db.persons.push_back(Born(Person("Rolf", "BERG", kMan, 2, 9), 1990));   // 1
  db.persons.push_back(Born(Person("Al", "BERG", kMan, 3, 4), 1965));     // 2
  db.persons.push_back(Born(Person("Dan", "BERG", kMan, 5, 8), 1940));    // 3
  db.persons.push_back(Born(Person("Eva", "BERG", kWoman, 5, 8), 1942));  // 4
  db.persons.push_back(Born(Person("Fred", "BERG", kMan, 6, 7), 1915));   // 5
  db.persons.push_back(Born(Person("Gus", "BERG", kMan), 1885));          // 6
  db.persons.push_back(Born(Person("Hedy", "HOLM", kWoman), 1888));       // 7
  db.persons.push_back(Born(Person("Mia", "MOE", kWoman, 10, 11), 1918)); // 8
  db.persons.push_back(Born(Person("Bea", "BERG", kWoman, 5, 8), 1945));  // 9
  db.persons.push_back(Born(Person("Karl", "MOE", kMan), 1890));          // 10
  db.persons.push_back(Born(Person("Lise", "LUND", kWoman), 1892));       // 11
  EdbMarriage wedding = Marriage(5, 8, 1938);
  wedding.key = 500;
  EdbMarriage banns = Marriage(6, 7, 1925);
  banns.key = 500;
  banns.slot1_is_type26 = true;
  db.marriages = {Marriage(2, 9, 1988), Marriage(3, 4, 1963), wedding, banns,
                  Marriage(10, 11, 1915)};
  ChartRun chart = RunChart(db, {"f=1", "s=2000", "y=2", "p=80"});
  ExpectFinishedChart(chart, "Rolf BERG");
  const std::vector<std::string> body = ChartBody(chart);
  ASSERT_EQ(body.size(), 12u) << chart.chart;
  const std::string corner = Cp437("\u2514");
  // Fred on the lines of Dan (Rolf's line), Eva and Bea; Hedy under each.
  for (size_t line : {0, 4, 8}) {
    EXPECT_EQ(ColumnOf(body[line], "Fred"), 55) << chart.chart;
    EXPECT_EQ(ColumnOf(body[line + 1], "Hedy"), 68) << chart.chart;
    EXPECT_EQ(ColumnOf(body[line + 1], corner), 50) << chart.chart;
  }
}

}  // namespace
}  // namespace chart_test
