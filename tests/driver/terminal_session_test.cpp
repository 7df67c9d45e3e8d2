// Whole runs of the built program on a real terminal (tmux, an 80 x 25
// pane): an interactive run with a wrong answer at every prompt, compared
// cell by cell (glyphs and colours) with an expected screen; the start year
// offered in its field, replaced by what is typed; a database name
// holding escape characters, shown as glyphs and never acted on by the
// terminal; Ctrl-C at the prompts and in the middle of a long chart, after
// which the shell sees an interrupt and the terminal is in line mode with
// echo again.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/chart_in_progress.h"
#include "support/collapse_family.h"
#include "support/edb_writer.h"
#include "support/expected_screen.h"
#include "support/run_korva.h"
#include "support/sample_family.h"
#include "support/tmux_session.h"

namespace {

constexpr int kRed = 31, kYellow = 93, kBlue = 44;

std::string ExpectedPath(const std::string& name) {
  return std::string(KORVA_SOURCE_DIR) + "/tests/driver/expected/" + name;
}

// `text` from column `column` (1-based) of pane row `row`.
std::string RowFrom(const PaneRows& rows, int row, int column) {
  const std::string text = PaneRowText(rows, row);
  // Columns count glyphs; the rows checked this way are ASCII up to there.
  return text.size() >= static_cast<size_t>(column) ? text.substr(column - 1) : std::string();
}

// The terminal's line mode, echo and signal keys are on: the mode a shell
// expects back.
void ExpectTerminalRestored(const std::string& stty) {
  std::string mode = " " + stty;
  std::replace(mode.begin(), mode.end(), '\n', ' ');
  std::replace(mode.begin(), mode.end(), ';', ' ');
  for (const char* flag : {" icanon ", " echo ", " isig ", " icrnl ", " onlcr "})
    EXPECT_NE(mode.find(flag), std::string::npos) << flag << " missing from: " << stty;
}

class TerminalSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed: no real terminal to run in";
    dir_ = MakeTempDir("session");
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  void PutSampleFamily(const std::string& name = "FAMILY.EDB") {
    WriteFile(dir_ + "/" + name, ReadFile(SampleFamilyPath()));
  }

  // korva with `args` (shell words), in the test's directory.
  std::string Korva(const std::string& args = "") const { return KorvaCommandLine(args); }

  // Waits until pane row `row` shows `text` from column `column` on.
  static bool WaitForRow(const TmuxSession& pane, int row, int column, const std::string& text) {
    return TmuxSession::WaitUntil(
        [&] { return RowFrom(pane.Capture(), row, column).rfind(text, 0) == 0; });
  }

  // The same, for the whole rest of the row.
  static bool WaitForExactRow(const TmuxSession& pane, int row, int column,
                              const std::string& text) {
    return TmuxSession::WaitUntil([&] { return RowFrom(pane.Capture(), row, column) == text; });
  }

  std::string dir_;
};

// ---------------------------------------------------------------------------

TEST_F(TerminalSessionTest, InteractiveRunWithAWrongAnswerAtEveryPrompt) {
  PutSampleFamily();
  TmuxSession pane(dir_, 80, 25, Korva());

  // The database: a missing one first.
  ASSERT_TRUE(pane.WaitForCursor(3, 18)) << PaneText(pane.Capture());
  pane.Type("NOSUCH");
  pane.SendKeys("Enter");
  ASSERT_TRUE(WaitForRow(pane, 21, 1, " Can't open NOSUCH.EDB")) << PaneText(pane.Capture());
  ASSERT_TRUE(pane.WaitForCursor(3, 18));
  pane.Type("FAMILY");
  pane.SendKeys("Enter");

  // The output destination: a missing directory first.
  const std::string output_prompt = "Please enter output destination:(PRN or file name)";
  ASSERT_TRUE(WaitForRow(pane, 22, 15, output_prompt)) << PaneText(pane.Capture());
  pane.Type("NODIR\\OUT.TXT");
  pane.SendKeys("Enter");
  ASSERT_TRUE(WaitForRow(pane, 24, 15, "Press any key to enter output destination manually."))
      << PaneText(pane.Capture());
  EXPECT_EQ(RowFrom(pane.Capture(), 22, 15), "Cannot write to NODIR\\OUT.TXT as called for.");
  EXPECT_EQ(RowFrom(pane.Capture(), 23, 15), "No such file or directory");
  pane.Type("x");
  ASSERT_TRUE(WaitForRow(pane, 22, 15, output_prompt));
  ASSERT_TRUE(pane.WaitForCursor(66, 22)) << pane.Cursor();
  pane.Type("CHART.TXT");
  pane.SendKeys("Enter");

  // The record number: an invalid number, then one no record carries.
  const std::string record_prompt = "Please enter record number of initial individual:";
  ASSERT_TRUE(WaitForRow(pane, 22, 15, record_prompt)) << PaneText(pane.Capture());
  ASSERT_TRUE(pane.WaitForCursor(65, 22)) << pane.Cursor();
  pane.Type("1x");
  pane.SendKeys("Enter");
  ASSERT_TRUE(WaitForRow(pane, 22, 15, "Invalid number - Press any key to try again"))
      << PaneText(pane.Capture());
  pane.Type("x");
  ASSERT_TRUE(pane.WaitForCursor(65, 22)) << pane.Cursor();
  pane.Type("99");
  pane.SendKeys("Enter");
  ASSERT_TRUE(WaitForRow(pane, 22, 15, "No such record number 99 - Press any key to try again"))
      << PaneText(pane.Capture());
  pane.Type("x");
  ASSERT_TRUE(pane.WaitForCursor(65, 22)) << pane.Cursor();
  pane.Type("1");
  pane.SendKeys("Enter");

  // The start year: an invalid one first.
  ASSERT_TRUE(WaitForRow(pane, 22, 15, "Please enter year for left edge of chart:"))
      << PaneText(pane.Capture());
  ASSERT_TRUE(pane.WaitForCursor(57, 22)) << pane.Cursor();
  pane.Type("19x0");
  pane.SendKeys("Enter");
  ASSERT_TRUE(WaitForRow(pane, 22, 15, "Invalid number - Press any key to try again"))
      << PaneText(pane.Capture());
  pane.Type("x");
  ASSERT_TRUE(pane.WaitForCursor(57, 22)) << pane.Cursor();
  pane.Type("2000");
  pane.SendKeys("Enter");

  ASSERT_EQ(pane.WaitForExit(), 0) << PaneText(pane.Capture());
  const std::string differences =
      CompareScreen(ReadExpectedScreen(ExpectedPath("interactive_run.screen")), pane.Capture());
  EXPECT_EQ(differences, "");
  ExpectTerminalRestored(pane.TerminalModeAfterExit());

  // The chart was written where the second answer said, nothing where the
  // first did.
  const std::string chart = ReadFile(dir_ + "/CHART.TXT");
  EXPECT_EQ(chart.rfind("  KORVA 1.2    FAMILY.EDB    Starting with ", 0), 0u) << chart.substr(0, 200);
  struct stat info;
  EXPECT_NE(stat((dir_ + "/NODIR").c_str(), &info), 0);
}

// ---------------------------------------------------------------------------
// A database name from the installation file holding escape sequences (ESC
// [2J clears a terminal, ESC [31M deletes lines and ESC [31m would turn the
// text red; upper-casing made the m an M): every byte is shown as its glyph
// and the terminal never acts on one.

// The start year offered for Åsa (born 1905: 1910) stands in the field; the
// first key typed blanks it, so that the field shows what is typed alone;
// Enter alone takes the offer.
TEST_F(TerminalSessionTest, OfferedStartYearInTheField) {
  PutSampleFamily();
  for (const bool typed : {true, false}) {
    SCOPED_TRACE(typed ? "typed" : "offer taken");
    std::filesystem::remove(dir_ + "/CHART.TXT");
    TmuxSession pane(dir_, 80, 25, Korva("d=FAMILY o=CHART.TXT f=1"));
    ASSERT_TRUE(WaitForRow(pane, 22, 15, "Please enter year for left edge of chart: 1910"))
        << PaneText(pane.Capture());
    ASSERT_TRUE(pane.WaitForCursor(57, 22)) << pane.Cursor();
    if (typed) {
      pane.Type("2000");
      ASSERT_TRUE(pane.WaitForCursor(61, 22)) << pane.Cursor();
      EXPECT_TRUE(WaitForExactRow(pane, 22, 15, "Please enter year for left edge of chart: 2000"))
          << PaneText(pane.Capture());
    }
    pane.SendKeys("Enter");
    ASSERT_EQ(pane.WaitForExit(), 0) << PaneText(pane.Capture());
    EXPECT_TRUE(WaitForExactRow(pane, 16, 60, typed ? "Start Year: 2000" : "Start Year: 1910"))
        << PaneText(pane.Capture());
    EXPECT_EQ(RowFrom(pane.Capture(), 18, 60), "\xC3\x85sa Ingrid Lindqvist");
  }
}

TEST_F(TerminalSessionTest, EscapeCharactersInADatabaseNameAreShownAsGlyphs) {
  const std::string name = "\x1b[2J\x1b[31mX";
  const std::string shown = "\xE2\x86\x90[2J\xE2\x86\x90[31mX.EDB";  // ←[2J←[31mX.EDB, as given
  WriteFile(dir_ + "/KORVA.INS", "DATABASENAME=" + name + "\r\n");

  struct Case {
    const char* what;
    bool exists;
  };
  for (const Case c : {Case{"a name that cannot be opened", false}, Case{"a name that opens", true}}) {
    SCOPED_TRACE(c.what);
    if (c.exists) PutSampleFamily("\x1b[2J\x1b[31MX.EDB");
    TmuxSession pane(dir_, 80, 25, Korva(c.exists ? "o=NUL f=1 s=2000" : ""));
    PaneRows rows;
    if (!c.exists) {
      ASSERT_TRUE(pane.WaitForCursor(3, 18)) << PaneText(pane.Capture());
      rows = pane.Capture();
      // The failure message on rows 9 and 10, under the banner, which the
      // name did not clear.
      EXPECT_EQ(PaneRowText(rows, 2), std::string(10, ' ') + "   This is program KORVA Version 1.2");
      EXPECT_EQ(PaneRowText(rows, 9), " Can't open " + shown);
      EXPECT_EQ(PaneRowText(rows, 10), " Try again -- To give up use Control-Break.");
      EXPECT_EQ(PaneRowText(rows, 13), std::string(20, ' ') + " Please enter path\\filename of your Roots");
      for (int x = 2; x <= 12; ++x) EXPECT_EQ(rows[8][x - 1].fg, kRed) << x;
      for (int x = 13; x <= 26; ++x) EXPECT_EQ(rows[8][x - 1].fg, kYellow) << x;
      // Nothing else is red.
      for (int y = 1; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x)
          if (rows[y - 1][x - 1].fg == kRed && !(y == 9 && x >= 2 && x <= 12))
            ADD_FAILURE() << "red at column " << x << " of row " << y;
    } else {
      ASSERT_EQ(pane.WaitForExit(), 0) << PaneText(pane.Capture());
      rows = pane.Capture();
      // The statistics title, centred on its length, the boxes and the
      // status line above it all still there.
      EXPECT_EQ(PaneRowText(rows, 10), std::string(32, ' ') + shown + ":");
      for (int x = 33; x <= 47; ++x) EXPECT_EQ(rows[9][x - 1].fg, kYellow) << x;
      EXPECT_EQ(PaneRowText(rows, 1).rfind("Finished * Labelling Bottom * ", 0), 0u) << PaneText(rows);
      EXPECT_EQ(PaneRowText(rows, 4), std::string(27, ' ') + "Program KORVA Version 1.2");
      EXPECT_EQ(PaneRowText(rows, 11), "  To quit use           Data version    :     3");
      EXPECT_EQ(rows[0][0].bg, kBlue);  // the status line in its colours
      EXPECT_EQ(rows[0][79].bg, kBlue);
      for (int y = 1; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x)
          if (rows[y - 1][x - 1].fg == kRed) ADD_FAILURE() << "red at column " << x << " of row " << y;
    }
  }
}

// o=- into a pipe at a terminal: the chart goes down the pipe, the screen
// stays on the terminal, and the chart's bytes never reach the screen.
TEST_F(TerminalSessionTest, ChartOnStandardOutputIntoAPipeWithTheScreenOnTheTerminal) {
  PutSampleFamily();
  TmuxSession pane(dir_, 80, 25, Korva("d=FAMILY o=- f=1 s=2000") + " | cat > piped");
  EXPECT_EQ(pane.WaitForExit(), 0) << PaneText(pane.Capture());
  const PaneRows rows = pane.Capture();
  EXPECT_EQ(RowFrom(rows, 9, 60), "Output to -") << PaneText(rows);
  EXPECT_EQ(PaneRowText(rows, 1).rfind("Finished", 0), 0u) << PaneText(rows);
  EXPECT_EQ(PaneText(rows).find("Starting with"), std::string::npos) << PaneText(rows);
  const std::string piped = ReadFile(dir_ + "/piped");
  EXPECT_EQ(piped.rfind("  KORVA 1.2    FAMILY.EDB    Starting with ", 0), 0u) << piped;
  EXPECT_EQ(piped.substr(piped.size() - 2), "\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/-"));
}

// ---------------------------------------------------------------------------
// Ctrl-C: the program ends by SIGINT (the shell sees 130), leaves the screen
// as it was and gives the terminal back in line mode with echo.

TEST_F(TerminalSessionTest, CtrlCAtEachLaterPromptAndAtAKeyWait) {
  PutSampleFamily();
  struct Case {
    const char* what;
    std::string args;
    int row;           // where the prompt or message stands, from column 15
    std::string text;
    int cursor_x;      // where the answer is typed
    std::string typed;
  };
  const std::vector<Case> cases = {
      {"output destination", "d=FAMILY", 22, "Please enter output destination:(PRN or file name)", 66, "12"},
      {"key after an unwritable destination", "d=FAMILY 'o=NODIR\\OUT.TXT'", 24,
       "Press any key to enter output destination manually.", 66, ""},
      {"record number", "d=FAMILY o=CHART.TXT", 22, "Please enter record number of initial individual:", 65, "12"},
      {"start year", "d=FAMILY o=CHART.TXT f=1", 22, "Please enter year for left edge of chart:", 57, "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TmuxSession pane(dir_, 80, 25, Korva(c.args));
    ASSERT_TRUE(WaitForRow(pane, c.row, 15, c.text)) << PaneText(pane.Capture());
    ASSERT_TRUE(pane.WaitForCursor(c.cursor_x, c.row)) << pane.Cursor();
    if (!c.typed.empty()) {
      pane.Type(c.typed);
      ASSERT_TRUE(pane.WaitForCursor(c.cursor_x + static_cast<int>(c.typed.size()), c.row)) << pane.Cursor();
    }
    pane.SendKeys("C-c");
    EXPECT_EQ(pane.WaitForExit(), 130);
    ExpectTerminalRestored(pane.TerminalModeAfterExit());
    // The screen as it was, the typed answer too.
    const PaneRows rows = pane.Capture();
    EXPECT_EQ(RowFrom(rows, c.row, 15), c.text + (c.typed.empty() ? "" : " " + c.typed)) << PaneText(rows);
    EXPECT_EQ(PaneRowText(rows, 1).find("Finished"), std::string::npos);
    // No chart, so no new file, and no temporary file left.
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/CHART.TXT"));
    EXPECT_FALSE(HasNamedTemporaryFile(dir_));
  }
}

TEST_F(TerminalSessionTest, CtrlCDuringALongChart) {
  WriteEdb(dir_ + "/DB.EDB", CollapseFamily(21));  // 2^21 chart lines: seconds of work
  TmuxSession pane(dir_, 80, 25, Korva("d=DB o=CHART.TXT f=1 s=2000"));
  // Once the first part of the chart is in its temporary file, the chart is
  // running.
  const std::string chart_path = dir_ + "/CHART.TXT";
  uint64_t written = 0;
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return (written = TemporaryChartSize(dir_)) > 0; },
                                     std::chrono::milliseconds(1)))
      << PaneText(pane.Capture());
  pane.SendKeys("C-c");
  EXPECT_EQ(pane.WaitForExit(), 130) << PaneText(pane.Capture());
  ExpectTerminalRestored(pane.TerminalModeAfterExit());

  // The screen as the interrupt left it: the chart being built.
  const PaneRows rows = pane.Capture();
  // (After a second it shows how far it is: "Building chart 12% * ...".)
  const std::string status = PaneRowText(rows, 1);
  EXPECT_EQ(status.rfind("Building chart", 0), 0u) << PaneText(rows);
  EXPECT_NE(status.find(" * Labelling chart * "), std::string::npos) << PaneText(rows);
  EXPECT_TRUE(rows[0][0].blink);

  // What was written stays: whole lines from the heading on, not the whole
  // chart, no bottom scale.
  const std::string chart = ReadFile(chart_path);
  EXPECT_GE(chart.size(), written);
  EXPECT_LT(chart.size(), (size_t{1} << 21) * 172);
  EXPECT_EQ(chart.rfind("  KORVA 1.2    DB.EDB    Starting with Root COLLAPSE\r\n", 0), 0u);
  ASSERT_GE(chart.size(), 2u);
  EXPECT_EQ(chart.substr(chart.size() - 2), "\r\n");
  const size_t last_line = chart.rfind("\r\n", chart.size() - 3);
  EXPECT_EQ(chart.compare(last_line + 2, 8, "COLLAPSE"), 0) << chart.substr(last_line + 2);
}

}  // namespace
