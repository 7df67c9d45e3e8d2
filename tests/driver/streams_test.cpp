// Where the program's streams go: with the output sent to a file or a pipe
// and a user at the keyboard, the screen and its questions are on the
// terminal (a real one, tmux) and the final screen goes to standard output;
// every run that ends without its chart says why in one line on standard
// error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/chart_lines.h"
#include "support/edb_writer.h"
#include "support/run_korva.h"
#include "support/run_screen.h"
#include "support/sample_family.h"
#include "support/tmux_session.h"

namespace {

std::string Shown(const KorvaRun& run) {
  return "exit " + std::to_string(run.exit_status) + "\n" + run.screen + "stderr:\n" + run.errors;
}

TEST(StreamsTest, QuestionsOnTheTerminalWhenStandardOutputIsAFile) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed: no real terminal to run in";
  const std::string dir = MakeTempDir("tty-questions");
  WriteFile(dir + "/FAMILY.EDB", ReadFile(SampleFamilyPath()));
  TmuxSession pane(dir, 80, 25, KorvaCommandLine("d=FAMILY f=1 s=2000 > screen.txt"));
  const std::string prompt = "Please enter output destination:(PRN or file name)";
  ASSERT_TRUE(pane.WaitForText(prompt)) << PaneText(pane.Capture());
  EXPECT_EQ(PaneRowText(pane.Capture(), 22).substr(14, prompt.size()), prompt);
  pane.Type("chart.txt");
  pane.SendKeys("Enter");
  ASSERT_EQ(pane.WaitForExit(), 0) << PaneText(pane.Capture());
  EXPECT_EQ(ChartLines(ReadFile(dir + "/chart.txt")).at(0).rfind("  KORVA 1.2    FAMILY.EDB", 0),
            0u);
  // The record: the final screen as text, as without a terminal.
  const std::string screen = ReadFile(dir + "/screen.txt");
  EXPECT_EQ(screen.rfind("Finished * ", 0), 0u) << screen;
  EXPECT_NE(screen.find("Output to chart.txt"), std::string::npos) << screen;
  EXPECT_EQ(screen.find('\x1b'), std::string::npos) << "drawing in the record";
}

// The chart down a pipe (o=-), the questions on the terminal: the chart
// holds nothing of the screen, and the screen is not drawn twice.
TEST(StreamsTest, TheChartDownAPipeWithTheQuestionsOnTheTerminal) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed: no real terminal to run in";
  const std::string dir = MakeTempDir("tty-pipe");
  WriteFile(dir + "/FAMILY.EDB", ReadFile(SampleFamilyPath()));
  TmuxSession pane(dir, 80, 25, KorvaCommandLine("d=FAMILY o=- s=2000 | cat > chart.txt"));
  ASSERT_TRUE(pane.WaitForText("Please enter record number of initial individual:"))
      << PaneText(pane.Capture());
  pane.Type("1");
  pane.SendKeys("Enter");
  ASSERT_EQ(pane.WaitForExit(), 0) << PaneText(pane.Capture());
  const PaneRows rows = pane.Capture();
  EXPECT_EQ(PaneRowText(rows, 1).rfind("Finished * ", 0), 0u) << PaneText(rows);
  const std::string chart = ReadFile(dir + "/chart.txt");
  EXPECT_EQ(chart.rfind("  KORVA 1.2    FAMILY.EDB    Starting with ", 0), 0u) << chart.substr(0, 200);
  EXPECT_EQ(chart.find("Finished"), std::string::npos);
  EXPECT_EQ(chart.find('\x1b'), std::string::npos);
}

TEST(StreamsTest, AnEndWithoutAChartIsOneLineOnStandardError) {
  const std::string dir = MakeTempDir("end-lines");
  WriteFile(dir + "/FAMILY.EDB", ReadFile(SampleFamilyPath()));
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string installation_file;
    int status;
    std::string error_line;  // "" for none
  };
  const std::vector<Case> cases = {
      {"a chart made", {"d=FAMILY", "o=c.txt", "f=1", "s=2000"}, "", 0, ""},
      {"a faulty parameter", {"d=FAMILY", "x=1"}, "", 2,
       "korva: Unrecognized parameter: X=1 (korva --help)"},
      {"a faulty line of KORVA.INS", {"d=FAMILY"}, "MODE=X\r\n", 2,
       "korva: Invalid line in KORVA.INS: Unrecognizable mode: MODE=X"},
      {"no such record, and no one to ask", {"d=FAMILY", "o=c.txt", "f=5000", "s=2000"}, "", 1,
       "korva: No such record number 5000 (f=)"},
      {"a database that is not there", {"d=NOSUCH", "o=c.txt", "f=1", "s=2000"}, "", 1,
       "korva: Can't open NOSUCH.EDB (d=)"},
      {"a chart larger than its limit", {"d=FAMILY", "o=c.txt", "f=1", "s=2000", "l=3"}, "", 1,
       "korva: The chart would need 21 lines, 3505 bytes; the limit is 3 lines (l=, MAXLINES). "
       "Nothing was written (r=O, g=, l=)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(dir + "/KORVA.INS", c.installation_file);
    KorvaOptions options;
    options.directory = dir;
    options.args = c.args;
    const KorvaRun run = RunKorva(options);
    EXPECT_EQ(run.exit_status, c.status) << Shown(run);
    EXPECT_EQ(run.errors, c.error_line.empty() ? "" : c.error_line + "\n") << Shown(run);
  }
}

}  // namespace
