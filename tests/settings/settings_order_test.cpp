// The settings end to end: defaults, then KORVA.INS, then the command line,
// as the chart shows them; the label area of 11 or 23 columns; the chart
// heading; the screens and exit statuses of a faulty parameter and of a
// faulty installation-file line.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/command_line.h"
#include "settings/small_family.h"

namespace {

// ScreenText is given this column for the rows that report a setting, such as "Mode: Normal" on
// row 12; the error screens are read without it.
constexpr int kBoxColumn = 60;

// The file name is in capitals because a name given by d= or DATABASENAME is shown that way. A
// name typed as input keeps its letters, so "fam" there gives "fam.EDB" and needs its own expected
// text.
const std::string kHeading = "  KORVA 1.2    FAM.EDB    Starting with John SMITH";

// The column (1-based) of the first digit on the first scale line.
size_t FirstScaleColumn(const std::vector<std::string>& lines) {
  return lines.at(1).find_first_not_of(' ') + 1;
}

TEST(SettingsOrderTest, DefaultsDrawTheChart) {
  const std::string dir = DirectoryWithDatabase("defaults");
  // With no arguments, the input supplies the four answers in this order: database, output file,
  // first person, start year.
  KorvaRun run = RunIn(dir, {}, "fam\nchart.txt\n1\n1960\n");
  ASSERT_EQ(run.exit_status, 0) << Shown(run);
  EXPECT_EQ(ScreenText(run, 12, kBoxColumn), "Mode: Normal");
  const std::vector<std::string> lines = ChartLines(ReadFile(dir + "/chart.txt"));
  // The checks below index up to lines[6], so a wrong count has to end the test here.
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "  KORVA 1.2    fam.EDB    Starting with John SMITH");
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 170u) << i;  // MaxCols
  EXPECT_EQ(FirstScaleColumn(lines), 12u);  // LabelWidth 11
  // Two years a column: 1960 at column 12, 1950 at 17, falling to the right.
  EXPECT_EQ(lines[3].substr(11, 6), "6    5");
  // The default line-drawing characters.
  EXPECT_NE(lines[5].find("John\xC4\xC4"), std::string::npos) << lines[5];
  EXPECT_NE(lines[5].find('\xC2'), std::string::npos);  // the branch to the mother
  EXPECT_NE(lines[6].find("\xC0\xC4"), std::string::npos) << lines[6];  // her corner
}

TEST(SettingsOrderTest, CommandLineOverridesTheInstallationFileFieldByField) {
  const std::string dir = DirectoryWithDatabase("order");
  // YEARSPERCOL, STARTYEAR and FIRSTPERSON are also given as parameters with other values, and
  // must lose. MODE, MAXCOLS, GRAPHICS, OUTFILENAME and DATABASENAME are given only here, and must
  // survive.
  WriteFile(dir + "/korva.ins",  // found in any case
            "MODE=R\r\nYEARSPERCOL=3\r\nMAXCOLS=100\r\nGRAPHICS=|+++-\r\n"
            "OUTFILENAME=ins.txt\r\nSTARTYEAR=1800\r\nDATABASENAME=fam\r\nFIRSTPERSON=2\r\n");
  // No input is passed, so the database and output names can come only from the installation file.
  KorvaRun run = RunIn(dir, {"y=5", "s=1900", "f=1"});
  ASSERT_EQ(run.exit_status, 0) << Shown(run);
  EXPECT_EQ(ScreenText(run, 9, kBoxColumn), "Output to ins.txt");
  EXPECT_EQ(ScreenText(run, 12, kBoxColumn), "Mode: Reverse");
  EXPECT_EQ(ScreenText(run, 14, kBoxColumn), "First Person: 1");
  EXPECT_EQ(ScreenText(run, 16, kBoxColumn), "Start Year: 1900");
  const std::vector<std::string> lines = ChartLines(ReadFile(dir + "/ins.txt"));
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], kHeading);
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 100u) << i;
  // Reverse with five years a column: 1900 at column 12, 1910 at 14.
  EXPECT_EQ(lines[3].substr(11, 3), "0 1");
  // The scale is read downwards, one digit of the year a line: lines[2] has the hundreds and
  // lines[3] the tens. 1900 and 1910 both show 9 here, but 0 and 1 there, two columns apart
  // because ten years at five a column take two columns.
  EXPECT_EQ(lines[2].substr(11, 3), "9 9");
  // GRAPHICS from the file: plain ASCII, none of the box-drawing set.
  const std::string chart = lines[5] + lines[6];
  EXPECT_NE(chart.find("-"), std::string::npos) << chart;
  EXPECT_NE(chart.find("+"), std::string::npos) << chart;
  for (char c : chart) EXPECT_FALSE(c == '\xC4' || c == '\xC2' || c == '\xD9' || c == '\xC0');
}

TEST(SettingsOrderTest, AhnentafelNumbersWidenTheLabelArea) {
  const std::string dir = DirectoryWithDatabase("label");
  struct Case {
    std::string installation_file;
    std::vector<std::string> args;
    // The same number also places the name: "John" is expected at index 16 for column 12 and at
    // index 28 for column 24.
    size_t first_scale_column;
  };
  const std::vector<Case> cases = {
      {"", {}, 12},
      {"", {"a=y"}, 24},
      {"AHNENTAFEL=YES\r\n", {}, 24},
      {"AHNENTAFEL=Y\r\n", {"a=n"}, 12},
      {"AHNENTAFEL=N\r\n", {"a=yes"}, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.installation_file + testing::PrintToString(c.args));
    // All cases share one directory, so the file is rewritten each time, even when empty;
    // otherwise the line of the case before would still apply.
    WriteFile(dir + "/KORVA.INS", c.installation_file);
    std::vector<std::string> args = {"d=fam", "o=chart.txt", "f=1", "s=1960"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    KorvaRun run = RunIn(dir, args);
    ASSERT_EQ(run.exit_status, 0) << Shown(run);
    const std::vector<std::string> lines = ChartLines(ReadFile(dir + "/chart.txt"));
    // Guards lines[5] below.
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(FirstScaleColumn(lines), c.first_scale_column);
    // The person's first name stands 12 columns further right with numbers.
    EXPECT_EQ(lines[5].find("John"), c.first_scale_column + 4) << lines[5];
  }
}

TEST(SettingsOrderTest, ChartHeading) {
  const std::string dir = DirectoryWithDatabase("heading");
  // The same family under another extension shows that an extension the user gives is kept, while
  // a bare "fam" gets .EDB.
  WriteEdb(dir + "/FAM.XYZ", SmallFamily());
  struct Case {
    std::string installation_file;
    std::vector<std::string> args;
    std::string input;
    std::string start;  // the chart output begins with it
  };
  // In PRINTERINIT a caret and the next character stand for one control byte: ^[ becomes 1B hex,
  // ^M^J becomes CR LF, and other characters pass unchanged. The bytes come before the heading
  // even when the output is a file. "\x1b" and "E" are separate literals because E is a hex digit
  // and would be read as part of the escape.
  const std::vector<Case> cases = {
      {"", {"d=fam"}, "", kHeading + "\r\n"},
      {"", {"d=FAM.EDB"}, "", kHeading + "\r\n"},
      {"", {"d=fam.xyz"}, "", "  KORVA 1.2    FAM.XYZ    Starting with John SMITH\r\n"},
      {"", {}, "fam\n", "  KORVA 1.2    fam.EDB    Starting with John SMITH\r\n"},
      {"", {}, "Fam.Edb\n", "  KORVA 1.2    Fam.Edb    Starting with John SMITH\r\n"},
      {"DATABASENAME=fam\r\n", {}, "", kHeading + "\r\n"},
      {"PRINTERINIT=^[E\r\n", {"d=fam"}, "", "\x1b" "E" + kHeading + "\r\n"},
      {"PRINTERINIT=^[(s12H^M^J\r\n", {"d=fam"}, "", "\x1b(s12H\r\n" + kHeading + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.installation_file + testing::PrintToString(c.args) + c.input);
    WriteFile(dir + "/KORVA.INS", c.installation_file);
    std::vector<std::string> args = {"o=chart.txt", "f=1", "s=1960"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    KorvaRun run = RunIn(dir, args, c.input);
    ASSERT_EQ(run.exit_status, 0) << Shown(run);
    // The raw bytes are compared rather than split lines, so that the CR LF after the heading and
    // the printer bytes before it are checked too.
    const std::string chart = ReadFile(dir + "/chart.txt");
    EXPECT_EQ(chart.substr(0, c.start.size()), c.start);
    // The year scale follows right after the heading.
    EXPECT_EQ(chart.substr(c.start.size(), 12), "           1");
  }
}

TEST(SettingsErrorScreenTest, FaultyParameter) {
  // The directory holds no database, so the faulty parameter has to be reported without one.
  const std::string dir = MakeTempDir("bad-parameter");
  // The valid m=r passes, p=wide stops the run, and the later /? does not turn the exit status
  // into 0. The parameter is shown in capitals although it was given in small letters.
  KorvaRun run = RunIn(dir, {"m=r", "p=wide", "/?"});
  EXPECT_EQ(run.exit_status, 2) << Shown(run);
  EXPECT_EQ(ScreenText(run, 8), "Invalid Parameter in command line:") << Shown(run);
  EXPECT_EQ(ScreenText(run, 9), "P=WIDE");
  EXPECT_EQ(ScreenText(run, 10), "Non-numeric Max Cols: P=WIDE");
  EXPECT_EQ(ScreenText(run, 11), "Reenter.");
  // The twelve help lines fill rows 12 to 23, which leaves row 24 for the closing line. When help
  // is asked for, they start one row lower.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(ScreenText(run, 12 + i), HelpText[i]) << i;
  EXPECT_EQ(ScreenText(run, 24), kMoreHelpLine);
  EXPECT_EQ(ScreenText(run, 25), "");
}

TEST(SettingsErrorScreenTest, QuestionMarkShowsTheHelp) {
  const std::string dir = MakeTempDir("help");
  KorvaRun run = RunIn(dir, {"/?", "chart"});
  EXPECT_EQ(run.exit_status, 0) << Shown(run);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(ScreenText(run, 13 + i), HelpText[i]) << i;
  EXPECT_EQ(run.screen.find("Invalid Parameter"), std::string::npos);
}

TEST(SettingsErrorScreenTest, FaultyInstallationFileLine) {
  const std::string dir = MakeTempDir("bad-line");
  // The first line is accepted. The second differs only by the blanks around the equals sign, and
  // is refused with them still shown. The third is faulty as well, but only the first fault is
  // reported.
  WriteFile(dir + "/Korva.Ins", "MODE=R\r\nMODE = R\r\nnonsense\r\n");
  // The command line is never read: its faulty parameter shows nothing.
  KorvaRun run = RunIn(dir, {"p=wide"});
  EXPECT_EQ(run.exit_status, 2) << Shown(run);
  EXPECT_EQ(ScreenText(run, 15), "") << Shown(run);
  EXPECT_EQ(ScreenText(run, 16), "Invalid line in Installation file:");
  EXPECT_EQ(ScreenText(run, 17), "MODE = R");
  EXPECT_EQ(ScreenText(run, 18), "Unrecognized parameter: MODE = R");
  EXPECT_EQ(ScreenText(run, 19), "Edit Installation file and re-run.");
  EXPECT_EQ(run.screen.find("Invalid Parameter"), std::string::npos);
}

TEST(SettingsErrorScreenTest, InstallationFileThatCannotBeReadIsPassedOver) {
  const std::string dir = DirectoryWithDatabase("ins-directory");
  // A directory of that name exists but cannot be read as a file. The arguments below give all
  // four answers, so the run can succeed without it.
  mkdir((dir + "/KORVA.INS").c_str(), 0755);
  KorvaRun run = RunIn(dir, {"d=fam", "o=chart.txt", "f=1", "s=1960"});
  EXPECT_EQ(run.exit_status, 0) << Shown(run);
}

}  // namespace
