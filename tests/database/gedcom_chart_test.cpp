// GEDCOM files through the built program: the chart of a GEDCOM file equals,
// byte for byte but for the database name in its heading, the chart of the
// .EDB file of the same family; which names and files are read as GEDCOM;
// the statistics of the converted database; and the database dialog's
// answer to a GEDCOM file it cannot use.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "database/gedcom_fixture.h"
#include "support/edb_writer.h"
#include "support/run_korva.h"
#include "support/run_screen.h"
#include "support/sample_family.h"

namespace gedcom_test {
namespace {

struct Charted {
  KorvaRun run;
  std::string chart;
};

// Runs korva in `dir`, writing the chart to CHART.TXT.
Charted ChartIn(const std::string& dir, std::vector<std::string> args, const std::string& input = "") {
  KorvaOptions options;
  options.directory = dir;
  options.args = std::move(args);
  options.args.push_back("o=CHART.TXT");
  options.input = input;
  Charted result;
  result.run = RunKorva(options);
  result.chart = ReadFile(dir + "/CHART.TXT");
  return result;
}

std::string Line(const KorvaRun& run, int row) { return ScreenLine(run, row); }

std::string At(const KorvaRun& run, int row, int column, size_t length) {
  return ScreenCells(run, row, column, length);
}

// A statistics row: the label, the count and, when asked, the spare room.
// The chart of `edb_name` with its heading naming `gedcom_name` instead.
std::string WithNameInHeading(std::string chart, const std::string& edb_name,
                              const std::string& gedcom_name) {
  const size_t at = chart.find("    " + edb_name + "    ");
  if (at == std::string::npos || at > chart.find("\r\n")) return "(no database name in the heading)";
  return chart.replace(at + 4, edb_name.size(), gedcom_name);
}

// Charts FAMILY.EDB and FAMILY.GED of one directory with each set of
// settings and expects the same chart from both, the GEDCOM file with the
// .EDB database's u=N r=A for its own defaults.
void ExpectSameCharts(const std::string& dir, const std::vector<std::vector<std::string>>& settings) {
  for (const std::vector<std::string>& args : settings) {
    SCOPED_TRACE(testing::PrintToString(args));
    std::vector<std::string> edb_args = args, gedcom_args = args;
    edb_args.push_back("d=FAMILY.EDB");
    gedcom_args.insert(gedcom_args.end(), {"d=FAMILY.GED", "u=N", "r=A"});
    Charted edb = ChartIn(dir, edb_args);
    Charted gedcom = ChartIn(dir, gedcom_args);
    ASSERT_EQ(edb.run.exit_status, 0) << edb.run.screen;
    ASSERT_EQ(gedcom.run.exit_status, 0) << gedcom.run.screen;
    ASSERT_GT(edb.chart.size(), 0u);
    EXPECT_EQ(gedcom.chart, WithNameInHeading(edb.chart, "FAMILY.EDB", "FAMILY.GED"));
  }
}

// The worked example: John Albert SMITH (12 Mar 1950), his parents William
// (1910) and Mary Ann JONES (circa 1915), married 1935, William's undated
// father George, Mary's father Henry (4 Jul 1885).
EdbDatabase SmithFamilyEdb() {
  EdbDatabase db;
  auto person = [](std::vector<std::string> parts, bool female, uint16_t father = 0,
                   uint16_t mother = 0) {
    EdbPerson p;
    p.name_parts = std::move(parts);
    p.name_order = 6;
    p.female = female;
    p.father = father;
    p.mother = mother;
    return p;
  };
  db.persons.push_back(person({"John Albert", "SMITH"}, false, 2, 3).Birth(PackDate(1950, 3, 12)));
  db.persons.push_back(
      person({"William", "SMITH"}, false, 4).Birth(PackMarkedYear(1910, DateMarker::kYearAlone)));
  db.persons.push_back(
      person({"Mary Ann", "JONES"}, true, 5).Birth(PackMarkedYear(1915, DateMarker::kCirca)));
  db.persons.push_back(person({"George", "SMITH"}, false));
  db.persons.push_back(person({"Henry", "JONES"}, false).Birth(PackDate(1885, 7, 4)));
  EdbMarriage marriage;
  marriage.husband = 2;
  marriage.wife = 3;
  marriage.Married(PackMarkedYear(1935, DateMarker::kYearAlone));
  db.marriages.push_back(marriage);
  return db;
}

const char kSmithFamilyGedcom[] =
    "0 HEAD\r\n1 GEDC\r\n2 VERS 5.5.1\r\n1 CHAR ANSEL\r\n"
    "0 @I1@ INDI\r\n1 NAME John Albert /SMITH/\r\n1 SEX M\r\n1 BIRT\r\n2 DATE 12 MAR 1950\r\n"
    "1 FAMC @F1@\r\n"
    "0 @I2@ INDI\r\n1 NAME William /SMITH/\r\n1 SEX M\r\n1 BIRT\r\n2 DATE 1910\r\n"
    "1 FAMS @F1@\r\n1 FAMC @F2@\r\n"
    "0 @I3@ INDI\r\n1 NAME Mary Ann /JONES/\r\n1 SEX F\r\n1 BIRT\r\n2 DATE ABT 1915\r\n"
    "1 FAMS @F1@\r\n1 FAMC @F3@\r\n"
    "0 @I4@ INDI\r\n1 NAME George /SMITH/\r\n1 SEX M\r\n1 FAMS @F2@\r\n"
    "0 @I5@ INDI\r\n1 NAME Henry /JONES/\r\n1 SEX M\r\n1 BIRT\r\n2 DATE 4 JUL 1885\r\n"
    "1 FAMS @F3@\r\n"
    "0 @F1@ FAM\r\n1 HUSB @I2@\r\n1 WIFE @I3@\r\n1 CHIL @I1@\r\n1 MARR\r\n2 DATE 1935\r\n"
    "0 @F2@ FAM\r\n1 HUSB @I4@\r\n1 CHIL @I2@\r\n"
    "0 @F3@ FAM\r\n1 HUSB @I5@\r\n1 CHIL @I3@\r\n"
    "0 TRLR\r\n";

TEST(GedcomChart, WorkedExampleChartsAsItsDatabase) {
  const std::string dir = MakeTempDir("gedcom-smith");
  WriteEdb(dir + "/FAMILY.EDB", SmithFamilyEdb());
  WriteFile(dir + "/FAMILY.GED", kSmithFamilyGedcom);
  ExpectSameCharts(dir, {
                            {"f=1", "s=1960", "y=2", "p=60"},
                            {"f=1", "s=1870", "y=2", "p=60", "m=R"},
                            {"f=1", "s=1960", "y=2", "p=72", "a=Y"},
                            {"f=1", "s=1960", "y=2", "p=30"},
                            {"f=3", "s=1940", "y=1", "p=80"},
                        });
  Charted gedcom = ChartIn(dir, {"d=FAMILY.GED", "f=1", "s=1960", "y=2", "p=60"});
  EXPECT_EQ(gedcom.chart.substr(0, gedcom.chart.find("\r\n")),
            "  KORVA 1.2    FAMILY.GED    Starting with John Albert SMITH");
}

TEST(GedcomChart, SampleFamilyChartsAsItsDatabase) {
  const std::string dir = MakeTempDir("gedcom-sample");
  WriteFile(dir + "/FAMILY.EDB", ReadFile(SampleFamilyPath()));
  WriteFile(dir + "/FAMILY.GED", ReadFile(std::string(KORVA_SOURCE_DIR) + "/examples/FAMILY.GED"));
  ExpectSameCharts(dir, {
                            {"f=1", "s=2000", "p=170"},
                            {"f=1", "s=1740", "p=170", "m=R"},
                            {"f=1", "s=2000", "p=200", "a=Y"},
                            {"f=2", "s=1880", "y=1", "p=120"},
                            {"f=3", "s=1900", "y=3", "p=80", "m=R"},
                            {"f=11", "s=1830", "p=60"},
                        });
}

// The box of a GEDCOM file says what the file says of itself and what it
// holds, in the frame of an .EDB file's.
TEST(GedcomChart, StatisticsAreThoseOfTheFile) {
  const std::string dir = MakeTempDir("gedcom-stats");
  const std::string file = ReadFile(std::string(KORVA_SOURCE_DIR) + "/examples/FAMILY.GED");
  WriteFile(dir + "/FAMILY.GED", file);
  // The same file written by another program, with lines that cannot be read.
  std::string other = file;
  other.replace(other.find("1 SOUR KORVA\n"), 13,
                "1 SOUR Family_Historian_With_A_Long_Name\n2 VERS 7.0.3\n");
  other.replace(other.find("1 CHAR UTF-8"), 12, "1 CHAR ANSEL");
  other.insert(other.find("0 TRLR"), "not a line\n");
  WriteFile(dir + "/OTHER.GED", other);
  struct Case {
    const char* name;
    std::vector<std::string> rows;  // rows 11 to 18 from column 25
  };
  const Case cases[] = {
      {"FAMILY.GED",
       {"Written by       : KORVA", "Its version      : ", "GEDCOM version   : 5.5.1",
        "Character set    : UTF-8", "Individuals      :      19", "Families         :      10",
        "Names            :      19", "Lines passed over:       0"}},
      {"OTHER.GED",
       {"Written by       : Family_Histo", "Its version      : 7.0.3",
        "GEDCOM version   : 5.5.1", "Character set    : ANSEL", "Individuals      :      19",
        "Families         :      10", "Names            :      19",
        "Lines passed over:       1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KorvaOptions options;
    options.directory = dir;
    options.args = {std::string("d=") + c.name};
    KorvaRun run = RunKorva(options);
    const std::string title = std::string(15 - strlen(c.name) / 2, ' ') + c.name + ":";
    EXPECT_EQ(At(run, 10, 25, 32), title + std::string(32 - title.size(), ' '));
    for (size_t i = 0; i < c.rows.size(); ++i) {
      const std::string row = c.rows[i] + std::string(32 - c.rows[i].size(), ' ');
      EXPECT_EQ(At(run, 11 + static_cast<int>(i), 25, 32), row);
    }
  }
}

TEST(GedcomChart, WhichFilesAreReadAsGedcom) {
  struct Case {
    const char* on_disk;
    const char* argument;   // "" = typed at the prompt
    const char* typed;
    const char* heading_name;
  };
  const std::vector<Case> cases = {
      {"FAMILY.GED", "d=FAMILY.GED", "", "FAMILY.GED"},
      {"Family.ged", "d=family.ged", "", "family.ged"},  // named as given
      {"Family.ged", "", "family.ged", "family.ged"},    // a typed name is used as typed
      {"tree.txt", "d=TREE.TXT", "", "TREE.TXT"},        // "0 HEAD" on its first line
      {"FAMILY.EDB", "d=FAMILY", "", "FAMILY.EDB"},      // ".EDB" added, then read as GEDCOM
      {"sub/Family.Ged", "d=SUB\\FAMILY.GED", "", "SUB\\FAMILY.GED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.on_disk);
    const std::string dir = MakeTempDir("gedcom-names");
    const std::string on_disk = c.on_disk;
    if (on_disk.find('/') != std::string::npos) mkdir((dir + "/sub").c_str(), 0755);
    WriteFile(dir + "/" + on_disk, kSmithFamilyGedcom);
    std::vector<std::string> args = {"f=1", "s=1960", "p=60"};
    if (*c.argument) args.push_back(c.argument);
    Charted charted = ChartIn(dir, args, *c.typed ? std::string(c.typed) + "\n" : "");
    EXPECT_EQ(charted.run.exit_status, 0) << charted.run.screen;
    EXPECT_EQ(charted.chart.substr(0, charted.chart.find("\r\n")),
              std::string("  KORVA 1.2    ") + c.heading_name + "    Starting with John Albert SMITH");
  }
}

// A name without a dot is the .EDB file; when there is none, the .GED file
// of that name; when there is neither, the .EDB file that cannot be opened.
TEST(GedcomChart, NameWithoutADotFallsBackToTheGedcomFile) {
  struct Case {
    std::vector<const char*> on_disk;  // each holds the Smith family
    const char* argument;              // "" = typed at the prompt
    const char* typed;
    const char* heading_name;
  };
  const std::vector<Case> cases = {
      {{"FAMILY.GED"}, "d=FAMILY", "", "FAMILY.GED"},
      {{"Family.ged"}, "", "family", "family.GED"},
      {{"sub/Family.Ged"}, "d=SUB\\FAMILY", "", "SUB\\FAMILY.GED"},
      // The .EDB file first, whatever it holds.
      {{"FAMILY.EDB", "FAMILY.GED"}, "d=FAMILY", "", "FAMILY.EDB"},
      // A name with a dot is taken as it is.
      {{"FAMILY.GED"}, "", "FAMILY.X\nFAMILY\n", "FAMILY.GED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.on_disk[0]);
    const std::string dir = MakeTempDir("gedcom-fallback");
    mkdir((dir + "/sub").c_str(), 0755);
    for (const char* name : c.on_disk) WriteFile(dir + "/" + name, kSmithFamilyGedcom);
    std::vector<std::string> args = {"f=1", "s=1960", "p=60"};
    if (*c.argument) args.push_back(c.argument);
    Charted charted = ChartIn(dir, args, *c.typed ? std::string(c.typed) + "\n" : "");
    EXPECT_EQ(charted.run.exit_status, 0) << charted.run.screen;
    EXPECT_EQ(charted.chart.substr(0, charted.chart.find("\r\n")),
              std::string("  KORVA 1.2    ") + c.heading_name + "    Starting with John Albert SMITH");
  }

  // Neither file: the .EDB name is the one that cannot be opened.
  const std::string dir = MakeTempDir("gedcom-fallback-none");
  Charted charted = ChartIn(dir, {"d=FAMILY", "f=1", "s=1960"});
  EXPECT_NE(charted.run.screen.find("Can't open FAMILY.EDB"), std::string::npos)
      << charted.run.screen;
}

// The file stays the database's even though the chart is drawn from the
// image converted from it: it is never overwritten by the chart.
TEST(GedcomChart, GedcomFileIsNoChartOutput) {
  const std::string dir = MakeTempDir("gedcom-output");
  WriteFile(dir + "/FAMILY.GED", kSmithFamilyGedcom);
  KorvaOptions options;
  options.directory = dir;
  options.args = {"d=FAMILY.GED", "o=FAMILY.GED", "f=1", "s=1960"};
  KorvaRun run = RunKorva(options);
  EXPECT_NE(run.screen.find("Cannot write to FAMILY.GED"), std::string::npos) << run.screen;
  EXPECT_EQ(ReadFile(dir + "/FAMILY.GED"), kSmithFamilyGedcom);
  // Another spelling is another file: the chart goes there.
  options.args = {"d=FAMILY.GED", "o=family.ged", "f=1", "s=1960"};
  run = RunKorva(options);
  EXPECT_EQ(run.exit_status, 0) << run.screen;
  EXPECT_EQ(ReadFile(dir + "/FAMILY.GED"), kSmithFamilyGedcom);
  EXPECT_EQ(ReadFile(dir + "/family.ged").rfind("  KORVA", 0), 0u);
}

TEST(GedcomChart, UnusableGedcomIsReportedAndAskedForAgain) {
  struct Case {
    const char* label;
    std::string contents;
    const char* problem;
  };
  const std::vector<Case> cases = {
      {"no GEDCOM line", "\n\n\nJohn Smith\n", "line 4 is not a GEDCOM line"},
      {"no individuals", "0 HEAD\n0 @F1@ FAM\n0 TRLR\n", "it holds no individuals"},
      {"not GEDCOM at all", "Name;Born\nJohn Smith;1950\n", "line 1 is not a GEDCOM line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string dir = MakeTempDir("gedcom-bad");
    WriteFile(dir + "/BAD.GED", c.contents);
    WriteFile(dir + "/GOOD.GED", kSmithFamilyGedcom);
    // From the settings: the message on rows 9 and 10, then the prompt
    // (where the input ends here).
    KorvaOptions options;
    options.directory = dir;
    options.args = {"d=BAD.GED"};
    KorvaRun failed = RunKorva(options);
    EXPECT_EQ(Line(failed, 9), std::string(" Can't open BAD.GED: ") + c.problem);
    EXPECT_EQ(Line(failed, 10), " Try again -- To give up use Control-Break.");
    EXPECT_EQ(At(failed, 13, 21, 41), " Please enter path\\filename of your Roots");
    EXPECT_EQ(failed.exit_status, 1);
    // Typed: the message under the input line; another name then opens.
    options.args = {"f=1", "s=1960", "p=60", "o=CHART.TXT"};
    options.input = "bad.ged\n";
    failed = RunKorva(options);
    EXPECT_EQ(Line(failed, 21), std::string(" Can't open bad.ged: ") + c.problem);
    EXPECT_EQ(Line(failed, 22), " Try again -- To give up use Control-Break.");
    options.input = "bad.ged\ngood.ged\n";
    KorvaRun run = RunKorva(options);
    EXPECT_EQ(run.exit_status, 0) << run.screen;
    EXPECT_EQ(ReadFile(dir + "/CHART.TXT").substr(0, 58),
              "  KORVA 1.2    good.ged    Starting with John Albert SMITH");
  }
}

}  // namespace
}  // namespace gedcom_test
