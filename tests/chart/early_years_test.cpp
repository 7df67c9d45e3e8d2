// Years before 1000: in a GEDCOM file every date gives the year it holds,
// after a day, a month or a qualifier too; an .EDB database keeps its own
// rule, under which such a year counts only alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/chart_families.h"
#include "support/run_korva.h"

namespace chart_test {
namespace {

struct EarlyDate {
  const char* tag;    // BIRT or CHR
  const char* value;  // the DATE value
  const char* year;   // the year --find shows, "" for none
};

constexpr EarlyDate kEarlyDates[] = {
    {"BIRT", "2 APR 742", "742"},      {"BIRT", "14 Nov 0833", "833"},
    {"BIRT", "ABT 900", "900"},        {"BIRT", "BEF 850", "850"},
    {"BIRT", "AFT 999", "999"},        {"BIRT", "EST 700", "700"},
    {"BIRT", "CAL 640", "640"},        {"BIRT", "JUN 950", "950"},
    {"BIRT", "950", "950"},            {"BIRT", "BET 880 AND 890", "880"},
    {"BIRT", "5 MAY 42", "42"},        {"BIRT", "1 JAN 1000", "1000"},
    {"BIRT", "12 MAR 1950", "1950"},   {"CHR", "3 MAY 801", "801"},
    {"CHR", "ABT 777", "777"},
};

// The lines `korva --find old` gives for `file` in `dir`.
std::string FindOld(const std::string& dir, const std::string& file) {
  KorvaOptions options;
  options.directory = dir;
  options.args = {"--find", "old", "d=" + file};
  const KorvaRun run = RunKorva(options);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  return run.screen;
}

TEST(EarlyYears, AGedcomDateGivesItsYearWithItsQualifier) {
  std::string gedcom = "0 HEAD\n1 CHAR UTF-8\n";
  std::string expected;
  int n = 0;
  for (const EarlyDate& date : kEarlyDates) {
    ++n;
    const std::string name = "P" + std::to_string(n) + " /Old/";
    gedcom += "0 @I" + std::to_string(n) + "@ INDI\n1 NAME " + name + "\n1 " + date.tag +
              "\n2 DATE " + date.value + "\n";
    expected += std::to_string(n) + "\tI" + std::to_string(n) + "\tP" + std::to_string(n) +
                " Old\t" + date.year + "\n";
  }
  gedcom += "0 TRLR\n";
  const std::string dir = MakeTempDir("early-gedcom");
  WriteFile(dir + "/OLD.GED", gedcom);
  EXPECT_EQ(FindOld(dir, "OLD.GED"), expected);
}

TEST(EarlyYears, AnEdbDateKeepsTheFormatsRule) {
  EdbDatabase db;
  db.persons.push_back(Person("Karl", "Old", kMan).Birth(PackDate(742, 4, 2)));
  db.persons.push_back(Person("Anna", "Old", kWoman).Birth(PackMarkedYear(900, DateMarker::kCirca)));
  db.persons.push_back(Born(Person("Otto", "Old", kMan), 950));
  db.persons.push_back(Person("Hans", "Old", kMan).Birth(PackDate(1000, 6, 1)));
  const std::string dir = MakeTempDir("early-edb");
  WriteEdb(dir + "/OLD.EDB", db);
  EXPECT_EQ(FindOld(dir, "OLD.EDB"),
            "1\t\tKarl Old\t\n2\t\tAnna Old\t\n3\t\tOtto Old\t950\n4\t\tHans Old\t1000\n");
}

// The chart places an early person at his year and joins his mother's line
// at the year of an early marriage.
TEST(EarlyYears, TheChartPlacesEarlyPersonsAndMarriages) {
  const std::string gedcom =
      "0 HEAD\n1 CHAR UTF-8\n"
      "0 @I1@ INDI\n1 NAME Ludwig /Pius/\n1 SEX M\n1 BIRT\n2 DATE 16 APR 778\n1 FAMC @F1@\n"
      "0 @I2@ INDI\n1 NAME Karl /Magnus/\n1 SEX M\n1 BIRT\n2 DATE 2 APR 742\n"
      "0 @I3@ INDI\n1 NAME Hildegard /Vinzgau/\n1 SEX F\n1 BIRT\n2 DATE ABT 758\n"
      "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@\n1 MARR\n2 DATE 30 APR 771\n"
      "0 TRLR\n";
  const std::string dir = MakeTempDir("early-chart");
  WriteFile(dir + "/CAROLUS.GED", gedcom);
  KorvaOptions options;
  options.directory = dir;
  options.args = {"d=CAROLUS.GED", "o=CHART.TXT", "f=1", "s=800", "y=2", "p=60", "c=UTF8"};
  const KorvaRun run = RunKorva(options);
  ASSERT_EQ(run.exit_status, 0) << run.screen;
  const std::string chart = ReadFile(dir + "/CHART.TXT");
  // 800 at column 12, two years a column: Ludwig (778) at 23, Karl (742)
  // at 41, Hildegard (758) at 33, her corner at 27, the marriage's column
  // (771; the child's year would give 23). Nobody's year is estimated.
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = chart.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(chart.substr(start, end - start));
  ASSERT_EQ(lines.size(), 11u) << chart;
  EXPECT_EQ(lines[5], "Pius       .    .    .Ludwig\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
                      "\u2500\u2500\u2500\u2500\u2500Karl  .    .    .   ")
      << chart;
  EXPECT_EQ(lines[6], "Vinzgau    .    .    .    \u2514\u2500\u2500\u2500\u2500\u2500"
                      "Hildegard.    .    .    .   ")
      << chart;
  EXPECT_EQ(chart.find('*'), std::string::npos) << chart;
}

}  // namespace
}  // namespace chart_test
