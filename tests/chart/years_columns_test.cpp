// A person's year from dates or estimates, and the time axis in both modes.
#include "chart/years_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/database_file.h"
#include "support/edb_writer.h"

namespace {

TEST(YearOfDateText, Examples) {
  struct Case {
    const char* text;
    int16_t year;
  };
  const Case cases[] = {
      {"12 Mar 1950", 1950},
      {"circa 1915", 1915},
      {"estimated 1650", 1650},
      {"12 Feb 1749/0", 1749},  // the part after the "/" is dropped
      {"12 Feb 1750/1", 1750},
      {"1850", 1850},  // shorter than five characters: taken whole
      {"950", 950},
      {"3 May 050", 0},  // "y 050"
      {"Jun 950", 0},  // "n 950" is no number
      {"Mar 850", 0},
      {"16 Jan 000", 0},
      {"", 0},
      {"/1950", 0},  // nothing before the slash
      {"12 Feb 1749/0/7", 1749},  // the first slash counts
      {"  -20", -20},
      {"x$7FFF", 32767},  // read as ParseInteger reads: hexadecimal too
      // Beyond the 16-bit range: no year, not a wrapped one.
      {"99999", 0},
      {"1 Jan 40000", 0},
      {"$FFFF", 0},
      {"32768", 0},
      {"32767", 32767},
      {"-9999", -9999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(YearOfDateText(c.text), c.year);
  }
}

// --- DeriveYear ---------------------------------------------------------------

// A person with the birth (type 0) in slot 1 and the christening (type 1) in
// slot 3 (code 0); slots 2 and 4 to 6 name no event.
EdbPerson Person(uint16_t record_number, bool female) {
  EdbPerson person;
  person.record_number = record_number;
  person.female = female;
  person.slot3_code = 0;
  return person;
}

const PackedDateBytes k12Mar1950 = PackDate(1950, 3, 12);
const PackedDateBytes kCirca1915 = PackMarkedYear(1915, DateMarker::kCirca);
const PackedDateBytes kJun950 = PackDate(950, 6, 0);  // "Jun 950": no year number
const PackedDateBytes kFeb1750 = PackDate(1750, 2, 0);  // "Feb 1749/0" with 1752

void Put(EdbPerson& person, int slot, PackedDateBytes date) {
  person.slots[static_cast<size_t>(slot - 1)] = EdbEvent{date, {}};
}

constexpr uint16_t kDoubleDateYear = 1752;

TEST(DeriveYear, FromDatesAndEstimates) {
  struct Case {
    const char* what;
    bool female;
    bool birth;  // 12 Mar 1950 in slot 1
    bool christening;  // circa 1915 in slot 3
    bool yearless_birth;  // "Jun 950" in slot 1
    bool double_birth;  // "Feb 1749/0" in slot 1
    int16_t child_year;
    int16_t year;
    uint8_t mark;
  };
  const Case cases[] = {
      {"birth before christening", false, true, true, false, false, 1980, 1950, ' '},
      {"christening without birth", true, false, true, false, false, 1980, 1915, ' '},
      {"double-dated birth", false, false, false, false, true, 0, 1749, ' '},
      {"mother estimated", true, false, false, false, false, 1950, 1923, '*'},
      {"father estimated", false, false, false, false, false, 1950, 1918, '*'},
      // A birth text without a year number does not fall back to the
      // christening: the year is estimated.
      {"yearless birth", false, false, true, true, false, 1950, 1918, '*'},
      {"estimate below zero", true, false, false, false, false, 20, -7, '*'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EdbPerson person = Person(10, c.female);
    if (c.birth) Put(person, 1, k12Mar1950);
    if (c.yearless_birth) Put(person, 1, kJun950);
    if (c.double_birth) Put(person, 1, kFeb1750);
    if (c.christening) Put(person, 3, kCirca1915);
    EventSlotCache cache;
    PersonDating dating{0, '?'};
    DeriveYear(cache, SubjectAsRead(person), c.child_year, kDoubleDateYear, dating);
    EXPECT_EQ(dating.PersonYear, c.year);
    EXPECT_EQ(dating.YearMark, c.mark);
  }
}

// The root without dates has no year; the mark is left as it was.
TEST(DeriveYear, RootWithoutDates) {
  EventSlotCache cache;
  const SubjectRecord root = SubjectAsRead(Person(1, false));
  for (uint8_t before : {uint8_t{' '}, uint8_t{'*'}}) {
    PersonDating dating{1234, before};
    DeriveYear(cache, root, 0, kDoubleDateYear, dating);
    EXPECT_EQ(dating.PersonYear, 0);
    EXPECT_EQ(dating.YearMark, before);
  }
}

// Each undated father's estimate is the child year of the next.
TEST(DeriveYear, ChainOfEstimates) {
  EventSlotCache cache;
  const SubjectRecord father = SubjectAsRead(Person(2, false));
  PersonDating dating;
  int16_t child_year = 1950;
  for (int16_t expected : {int16_t{1918}, int16_t{1886}, int16_t{1854}}) {
    DeriveYear(cache, father, child_year, kDoubleDateYear, dating);
    EXPECT_EQ(dating.PersonYear, expected);
    EXPECT_EQ(dating.YearMark, '*');
    child_year = dating.PersonYear;
  }
  // A dated person after the estimates gets a blank mark again.
  EdbPerson dated = Person(3, true);
  Put(dated, 1, k12Mar1950);
  DeriveYear(cache, SubjectAsRead(dated), child_year, kDoubleDateYear, dating);
  EXPECT_EQ(dating.PersonYear, 1950);
  EXPECT_EQ(dating.YearMark, ' ');
}

// --- The time axis ----------------------------------------------------------------

Settings Axis(uint8_t mode, int16_t start_year, uint8_t years_per_col,
              uint8_t label_width = 11, uint8_t max_cols = 170) {
  Settings s;
  s.Mode = mode;
  s.StartYear = start_year;
  s.YearsPerCol = years_per_col;
  s.LabelWidth = label_width;
  s.MaxCols = max_cols;
  return s;
}

// Person and connector columns, StartYear 1900, LabelWidth 11.
TEST(TimeAxis, WorkedColumns) {
  struct Case {
    uint8_t years_per_col;
    int16_t year;
    int16_t person_normal, connector_normal, person_reverse, connector_reverse;
  };
  const Case cases[] = {
      {2, 1903, 11, 11, 13, 13},
      {2, 1902, 11, 12, 13, 13},
      {2, 1901, 12, 12, 12, 12},
      {2, 1900, 12, 12, 12, 12},
      {2, 1899, 13, 13, 11, 12},
      {2, 1898, 13, 13, 11, 11},
      {2, 1897, 14, 14, 10, 11},
      {2, 1896, 14, 14, 10, 10},
      // Five years a column: the half column is 2.
      {5, 1906, 11, 11, 13, 13},
      {5, 1905, 11, 12, 13, 13},
      {5, 1904, 12, 12, 12, 12},
      {5, 1900, 12, 12, 12, 12},
      {5, 1898, 12, 12, 12, 12},
      {5, 1897, 13, 12, 11, 12},
      {5, 1896, 13, 13, 11, 12},
      {5, 1893, 13, 13, 11, 11},
      {5, 1892, 14, 13, 10, 11},
      // One year a column: no half column; the connector stands one column
      // right of a person of the same year in Normal mode.
      {1, 1901, 11, 12, 13, 13},
      {1, 1900, 12, 13, 12, 12},
      {1, 1899, 13, 14, 11, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + ", " + std::to_string(c.years_per_col) +
                 " years a column");
    Settings normal = Axis(kNormal, 1900, c.years_per_col);
    Settings reverse = Axis(kReverse, 1900, c.years_per_col);
    EXPECT_EQ(PersonColumn(normal, c.year), c.person_normal);
    EXPECT_EQ(ConnectorColumn(normal, c.year), c.connector_normal);
    EXPECT_EQ(PersonColumn(reverse, c.year), c.person_reverse);
    EXPECT_EQ(ConnectorColumn(reverse, c.year), c.connector_reverse);
  }
}

// Division truncates toward zero: 1990, 1991 and 1992 share a column.
TEST(TimeAxis, ConnectorColumnTruncatesTowardZero) {
  struct Case {
    uint8_t mode;
    int16_t start_year, marriage_year, column;
  };
  const Case cases[] = {
      {kNormal, 1990, 1950, 32}, {kNormal, 1990, 1989, 13}, {kNormal, 1990, 1990, 12},
      {kNormal, 1990, 1991, 12}, {kNormal, 1990, 1992, 12}, {kNormal, 1990, 1993, 11},
      {kNormal, 1990, 1995, 10}, {kReverse, 1800, 1950, 87}, {kReverse, 1800, 1799, 12},
      // No marriage year: as a rule far outside the chart.
      {kNormal, 1990, 0, 1007},  {kReverse, 1800, 0, -888},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.marriage_year) + " from " + std::to_string(c.start_year) +
                 (c.mode == kReverse ? " reverse" : " normal"));
    EXPECT_EQ(ConnectorColumn(Axis(c.mode, c.start_year, 2), c.marriage_year), c.column);
  }
}

TEST(TimeAxis, AxisYear) {
  struct Case {
    uint8_t mode;
    int16_t start_year;
    uint8_t years_per_col;
    int16_t position, year;
  };
  const Case cases[] = {
      {kNormal, 1960, 2, 12, 1960},  {kNormal, 1960, 2, 17, 1950},
      {kNormal, 1960, 2, 57, 1870},  {kNormal, 1998, 2, 11, 2000},  // in the label area
      {kNormal, 1960, 2, 1, 1982},   {kNormal, 1899, 3, 15, 1890},
      {kNormal, 1899, 3, 25, 1860},  {kReverse, 1870, 2, 12, 1870},
      {kReverse, 1870, 2, 17, 1880}, {kReverse, 1870, 2, 11, 1868},
      {kReverse, 0, 2, 2, -20},      {kNormal, 1900, 5, 13, 1895},
      // Extreme settings wrap as 16-bit numbers do.
      {kReverse, 32766, 2, 14, -32766},
      {kNormal, 1000, 255, 170, static_cast<int16_t>(1000 - 158 * 255)},
      {kNormal, 0, 255, 255, static_cast<int16_t>(-243 * 255 + 65536)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("position " + std::to_string(c.position) + " from " +
                 std::to_string(c.start_year) + (c.mode == kReverse ? " reverse" : " normal"));
    EXPECT_EQ(AxisYear(Axis(c.mode, c.start_year, c.years_per_col), c.position), c.year);
  }
}

// Each column of the chart holds the year AxisYear gives it and the one after
// it, with two years a column, on both sides of StartYear.
TEST(TimeAxis, PersonColumnHoldsItsAxisYears) {
  for (uint8_t mode : {uint8_t{kNormal}, uint8_t{kReverse}}) {
    Settings s = Axis(mode, 1900, 2);
    for (int16_t position = 2; position <= 40; ++position) {
      SCOPED_TRACE(std::to_string(position) + (mode == kReverse ? " reverse" : " normal"));
      int16_t year = AxisYear(s, position);
      EXPECT_EQ(PersonColumn(s, year), position);
      EXPECT_EQ(PersonColumn(s, static_cast<int16_t>(year + 1)), position);
    }
  }
}

TEST(TimeAxis, PersonColumnWraps) {
  // 30000 - (-30000) = 60000 wraps to -5536.
  EXPECT_EQ(PersonColumn(Axis(kNormal, 30000, 1), -30000), -5536 + 12);
}

TEST(TimeAxis, InChartAreaEdges) {
  struct Case {
    uint8_t label_width, max_cols;
    int16_t column;
    bool inside;
  };
  const Case cases[] = {
      {11, 60, 11, false}, {11, 60, 12, true},  {11, 60, 60, true},
      {11, 60, 61, false}, {11, 60, 0, false},  {11, 60, -5, false},
      {23, 255, 23, false}, {23, 255, 24, true}, {23, 255, 255, true},
      {23, 255, 256, false}, {11, 11, 11, false}, {11, 11, 12, false},  // no chart area
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + " with " + std::to_string(c.label_width) + "/" +
                 std::to_string(c.max_cols));
    EXPECT_EQ(InChartArea(Axis(kNormal, 1900, 2, c.label_width, c.max_cols), c.column),
              c.inside);
  }
}

}  // namespace
