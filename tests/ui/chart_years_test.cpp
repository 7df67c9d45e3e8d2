// The years a chart spans: s=A and y=A from the command line and KORVA.INS,
// in a script without a terminal; the word on persons that fall outside the
// chart's years, and on a terminal the question whether to show them all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "settings/command_line.h"
#include "settings/installation_file.h"
#include "support/run_korva.h"
#include "support/run_screen.h"
#include "support/sample_family.h"
#include "support/tmux_session.h"

namespace {

// The sample family (1747 to 1905, the first person born 1905) in a
// directory of its own.
std::string SampleDir(const std::string& tag) {
  const std::string dir = MakeTempDir(tag);
  WriteFile(dir + "/FAMILY.EDB", ReadFile(SampleFamilyPath()));
  return dir;
}

struct Charted {
  KorvaRun run;
  std::string chart;
};

Charted Chart(const std::string& dir, const std::vector<std::string>& args,
              const std::string& installation = "") {
  if (!installation.empty()) WriteFile(dir + "/KORVA.INS", installation);
  KorvaOptions options;
  options.directory = dir;
  options.args = {"d=FAMILY", "o=CHART.TXT", "f=1"};
  options.args.insert(options.args.end(), args.begin(), args.end());
  options.close_input = true;  // a script: nothing to answer with
  Charted charted;
  charted.run = RunKorva(options);
  charted.chart = ReadFile(dir + "/CHART.TXT");
  std::filesystem::remove(dir + "/KORVA.INS");
  return charted;
}

// The chart without its heading, which names nothing that differs here.
std::string WithoutHeading(const std::string& chart) { return chart.substr(chart.find("\r\n")); }

TEST(ChartYears, AValueOfAIsTakenByBothReaders) {
  struct Case {
    std::string parameter, line;
    bool offered, fitted;
  };
  const std::vector<Case> cases = {
      {"s=a", "STARTYEAR=A", true, false},
      {"y=A", "yearspercol=a", false, true},
      {"s=1800", "STARTYEAR=1800", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    Settings from_command_line;
    LoadDefaults(from_command_line);
    from_command_line.StartYear = 1700;
    ASSERT_EQ(ParseCommandLine(from_command_line, {c.parameter}).kind,
              CommandLineOutcome::kApplied);
    Settings from_file;
    LoadDefaults(from_file);
    from_file.StartYear = 1700;
    EXPECT_FALSE(ApplyInstallationText(from_file, c.line + "\r\n"));
    for (const Settings* s : {&from_command_line, &from_file}) {
      EXPECT_EQ(s->StartYearOffered, c.offered);
      EXPECT_EQ(s->YearsPerColFitted, c.fitted);
      if (c.offered) {
        EXPECT_EQ(s->StartYear, 0);
      }
    }
  }
  // A number after A takes its place.
  Settings settings;
  LoadDefaults(settings);
  ASSERT_EQ(ParseCommandLine(settings, {"s=A", "y=A", "s=1850", "y=5"}).kind,
            CommandLineOutcome::kApplied);
  EXPECT_FALSE(settings.StartYearOffered);
  EXPECT_FALSE(settings.YearsPerColFitted);
  EXPECT_EQ(settings.StartYear, 1850);
  EXPECT_EQ(settings.YearsPerCol, 5);
}

// Without a terminal, s=A y=A draw the chart s= and y= would: the start
// year offered for the first person (1910), the fewest years a column that
// bring 1747 within 49 columns (4).
TEST(ChartYears, StartAndYearsFittedInAScript) {
  const std::string dir = SampleDir("years-fit");
  const Charted explicit_chart = Chart(dir, {"s=1910", "y=4", "p=60"});
  ASSERT_EQ(explicit_chart.run.exit_status, 0) << explicit_chart.run.screen;
  struct Case {
    std::vector<std::string> args;
    std::string installation;
  };
  const std::vector<Case> cases = {
      {{"s=A", "y=A", "p=60"}, ""},
      {{"p=60"}, "STARTYEAR=A\r\nYEARSPERCOL=A\r\n"},
      {{"s=1910", "y=A", "p=60"}, ""},
      {{"s=A", "y=4", "p=60"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args) + c.installation);
    const Charted charted = Chart(dir, c.args, c.installation);
    ASSERT_EQ(charted.run.exit_status, 0) << charted.run.screen;
    EXPECT_EQ(WithoutHeading(charted.chart), WithoutHeading(explicit_chart.chart));
    EXPECT_EQ(ScreenCells(charted.run, 16, 60, 16), "Start Year: 1910");
    EXPECT_EQ(charted.run.screen.find("outside"), std::string::npos) << charted.run.screen;
  }
}

// Without a year of the first person nothing is offered: the start year is
// asked for, and y=A fitted to the one typed. Brita (record 9) has none;
// her father Olof (1780) and his father Jöns (1747) lie within 159 columns
// of a year each from 1900.
TEST(ChartYears, YearsFittedToAStartYearTyped) {
  const std::string dir = SampleDir("years-typed");
  KorvaOptions options;
  options.directory = dir;
  options.args = {"d=FAMILY", "o=CHART.TXT", "f=9", "y=A"};
  options.input = "1900\n";
  const KorvaRun run = RunKorva(options);
  ASSERT_EQ(run.exit_status, 0) << run.screen;
  const std::string typed = ReadFile(dir + "/CHART.TXT");
  const Charted explicit_chart = Chart(dir, {"f=9", "s=1900", "y=1"});
  EXPECT_EQ(WithoutHeading(typed), WithoutHeading(explicit_chart.chart));
}

TEST(ChartYears, OfferedStartYearNeedsAFirstPersonWithAYear) {
  // Brita (record 9) has no date, and as the first person no child to
  // estimate from.
  const std::string dir = SampleDir("years-no-offer");
  KorvaOptions options;
  options.directory = dir;
  options.args = {"d=FAMILY", "o=CHART.TXT", "f=9", "s=A"};
  options.close_input = true;
  const KorvaRun run = RunKorva(options);
  EXPECT_EQ(run.exit_status, 2) << run.screen;
  EXPECT_EQ(ScreenLine(run, 24).rfind(
                "s=A: the first person has no year to start the chart from; give s= a year.", 0),
            0u)
      << run.screen;
}

// Persons outside the chart's years are told before it is drawn (and after
// it, below the chart's last words), with the setting that shows them;
// without a terminal the chart is drawn as set. Spans are named earlier
// year first in both modes. The sample family counts 20 persons: Brita,
// undated, reached through two children, stands at two estimated years.
// Born later than the start year (1851 in a chart from 1850 back) a person
// still stands in its first column.
TEST(ChartYears, PersonsOutsideAreToldWithWhatShowsThem) {
  const std::string dir = SampleDir("years-outside");
  struct Case {
    std::vector<std::string> args;
    std::string said;
  };
  const std::vector<Case> cases = {
      {{"s=1910", "p=60"}, "9 of 20 persons fall outside 1814 to 1910; y=4 shows them all"},
      {{"s=1740", "p=60", "m=R"},
       "7 of 20 persons fall outside 1740 to 1836; y=4 shows them all"},
      {{"s=1850", "p=60"}, "5 of 20 persons fall outside 1754 to 1850; s=1910 y=4 shows them all"},
      {{"s=1910", "y=4", "p=60"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Charted charted = Chart(dir, c.args);
    ASSERT_EQ(charted.run.exit_status, 0) << charted.run.screen;
    EXPECT_GT(charted.chart.size(), 0u);
    if (c.said.empty()) {
      EXPECT_EQ(charted.run.screen.find("outside"), std::string::npos) << charted.run.screen;
    } else {
      EXPECT_NE(charted.run.screen.find(c.said), std::string::npos) << charted.run.screen;
    }
  }
}

class ChartYearsSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed: no real terminal to run in";
  }
};

// More than half outside, on a terminal: Y draws the chart with the setting
// named, anything else as it was set.
TEST_F(ChartYearsSessionTest, MoreThanHalfOutsideAsksWhetherToShowThemAll) {
  // (The pane's rows come without their trailing blanks.)
  const std::string question = "Use y=5 instead (Y/N)?";
  for (const char* answer : {"y", "n"}) {
    SCOPED_TRACE(answer);
    const std::string dir = SampleDir(std::string("years-question-") + answer);
    TmuxSession pane(dir, 80, 25, KorvaCommandLine("d=FAMILY o=CHART.TXT f=1 s=1910 p=50"));
    ASSERT_TRUE(pane.WaitForText(question)) << PaneText(pane.Capture());
    const PaneRows rows = pane.Capture();
    EXPECT_EQ(PaneRowText(rows, 23),
              "13 of 20 persons fall outside 1834 to 1910; y=5 shows them all");
    EXPECT_EQ(PaneRowText(rows, 24), question);
    pane.Type(answer);
    pane.SendKeys("Enter");
    ASSERT_EQ(pane.WaitForExit(), 0) << PaneText(pane.Capture());
    const std::string chart = ReadFile(dir + "/CHART.TXT");
    const Charted as_set = Chart(SampleDir("years-as-set"), {"s=1910", "p=50"});
    const Charted shown = Chart(SampleDir("years-shown"), {"s=1910", "y=5", "p=50"});
    EXPECT_EQ(WithoutHeading(chart),
              WithoutHeading(std::string(answer) == "y" ? shown.chart : as_set.chart));
  }
}

}  // namespace
