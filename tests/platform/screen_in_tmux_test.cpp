// The built program on a real terminal: tmux runs it in a pane of a given
// size, and the pane's contents (text, glyphs, colours, the cursor) are
// read back. Covers the banner and prompt at start, the status line at the
// end in colour and in monochrome, typed UTF-8 and control codes as glyphs,
// Ctrl-C at a prompt (status 130, the terminal's mode restored), and
// terminals narrower than 80 columns or shorter than 25 rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/run_korva.h"
#include "support/sample_family.h"
#include "support/tmux_session.h"

namespace {

// The cell at column x, row y (1-based); a blank one outside the pane.
const PaneCell& CellOf(const PaneRows& rows, int x, int y) {
  static const PaneCell blank;
  if (y < 1 || y > static_cast<int>(rows.size()) || x < 1 ||
      x > static_cast<int>(rows[y - 1].size()))
    return blank;
  return rows[y - 1][x - 1];
}

class ScreenInTmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  }
  std::string DirWithSample(const std::string& tag) {
    std::string dir = MakeTempDir(tag);
    WriteFile(dir + "/FAMILY.EDB", ReadFile(SampleFamilyPath()));
    return dir;
  }
};

constexpr int kBlue = 44, kBlack = 40, kWhite = 97, kYellow = 93, kRed = 31;

TEST_F(ScreenInTmuxTest, BannerAndDatabasePromptAtStart) {
  TmuxSession pane(MakeTempDir("tmux-banner"), 80, 25, KorvaCommandLine(""));
  ASSERT_TRUE(pane.WaitForText("Please enter path")) << PaneRowText(pane.Capture(), 13);
  PaneRows rows = pane.Capture();
  EXPECT_EQ(PaneRowText(rows, 2), std::string(10, ' ') + "   This is program KORVA Version 1.2");
  for (int x = 11; x <= 46; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(CellOf(rows, x, 2).fg, kWhite);
    EXPECT_EQ(CellOf(rows, x, 2).bg, kBlue);
    EXPECT_FALSE(CellOf(rows, x, 2).blink);
  }
  EXPECT_EQ(CellOf(rows, 10, 2).bg, kBlack);
  EXPECT_EQ(PaneRowText(rows, 13), std::string(20, ' ') + " Please enter path\\filename of your Roots");
  EXPECT_EQ(CellOf(rows, 22, 13).fg, kWhite);
  EXPECT_EQ(CellOf(rows, 22, 13).bg, kBlue);
  EXPECT_EQ(PaneRowText(rows, 15), std::string(20, ' ') + "        C:\\ROOTS3\\JONES\\JONES");
  EXPECT_EQ(pane.Cursor(), "3,18");  // column 3 of row 18, where the name is typed
}

TEST_F(ScreenInTmuxTest, TypedUtf8IsEchoedAndEditedAsCp437Glyphs) {
  TmuxSession pane(MakeTempDir("tmux-typed"), 80, 25, KorvaCommandLine(""));
  ASSERT_TRUE(pane.WaitForText("Please enter path"));
  pane.SendKeys("-l '\xC3\x85sa \xE2\x98\xBA\xE2\x82\xAC'");  // Åsa ☺€
  pane.SendKeys("BSpace Left Up F1");
  pane.SendKeys("-l x");
  ASSERT_TRUE(pane.WaitForText("\xC3\x85sa \xE2\x98\xBAx"));
  PaneRows rows = pane.Capture();
  EXPECT_EQ(PaneRowText(rows, 18), "  \xC3\x85sa \xE2\x98\xBAx");
  EXPECT_EQ(CellOf(rows, 3, 18).fg, kYellow);  // typed in the highlight colour
  EXPECT_EQ(CellOf(rows, 3, 18).bg, kBlue);
  EXPECT_EQ(pane.Cursor(), "9,18");

  pane.SendKeys("Enter");
  ASSERT_TRUE(pane.WaitForText("Can't open"));
  rows = pane.Capture();
  EXPECT_EQ(PaneRowText(rows, 21), " Can't open \xC3\x85sa \xE2\x98\xBAx.EDB");
  EXPECT_EQ(CellOf(rows, 2, 21).fg, kRed);
  EXPECT_EQ(CellOf(rows, 13, 21).fg, kYellow);
  EXPECT_EQ(PaneRowText(rows, 22), " Try again -- To give up use Control-Break.");
}

TEST_F(ScreenInTmuxTest, ControlCodesInANameShowAsGlyphs) {
  // DEL (127) reaches the screen from the command line; the terminal must
  // get its glyph, and the rest of the line must stay in its place.
  TmuxSession pane(MakeTempDir("tmux-glyphs"), 80, 25,
                   KorvaCommandLine("\"d=A$(printf '\\177')B\""));
  ASSERT_TRUE(pane.WaitForText("Can't open"));
  PaneRows rows = pane.Capture();
  EXPECT_EQ(PaneRowText(rows, 9), " Can't open A\xE2\x8C\x82" "B.EDB");  // ⌂
  EXPECT_EQ(PaneRowText(rows, 10), " Try again -- To give up use Control-Break.");
}

TEST_F(ScreenInTmuxTest, StatusLineAtTheEndInColour) {
  TmuxSession pane(DirWithSample("tmux-status"), 80, 25,
                   KorvaCommandLine("d=FAMILY o=CHART.TXT f=1 s=2000"));
  EXPECT_EQ(pane.WaitForExit(), 0);
  PaneRows rows = pane.Capture();
  EXPECT_EQ(PaneRowText(rows, 1),
            "Finished * Labelling Bottom * Building chart * Labelling chart * Collecting Marr");
  for (int x = 1; x <= 80; ++x) {
    SCOPED_TRACE(x);
    const PaneCell& cell = CellOf(rows, x, 1);
    EXPECT_EQ(cell.bg, kBlue);
    EXPECT_EQ(cell.fg, x <= 11 ? kYellow : kWhite);  // the message and its star
    EXPECT_EQ(cell.blink, x <= 11);
  }
  EXPECT_EQ(PaneRowText(rows, 11), "  To quit use           Data version    :     3");
  // Below the one line on row 24 after the chart: Karin's mother's
  // marriage has no year.
  EXPECT_EQ(PaneRowText(rows, 24).rfind("1 mother's line stands apart", 0), 0u);
  EXPECT_EQ(pane.Cursor(), "1,25");
}

TEST_F(ScreenInTmuxTest, StatusLineAtTheEndInMonochrome) {
  TmuxSession pane(DirWithSample("tmux-mono"), 80, 25,
                   KorvaCommandLine("d=FAMILY o=CHART.TXT f=1 s=2000", "NO_COLOR=1"));
  EXPECT_EQ(pane.WaitForExit(), 0);
  PaneRows rows = pane.Capture();
  EXPECT_EQ(PaneRowText(rows, 1),
            "Finished * Labelling Bottom * Building chart * Labelling chart * Collecting Marr");
  for (int x = 1; x <= 30; ++x) {
    SCOPED_TRACE(x);
    const PaneCell& cell = CellOf(rows, x, 1);
    EXPECT_EQ(cell.fg, -1);  // no colour codes
    EXPECT_EQ(cell.bg, -1);
    EXPECT_TRUE(cell.reverse);  // light grey background
    EXPECT_EQ(cell.blink, x <= 11);
    EXPECT_EQ(cell.bold, x <= 11);  // white (15) is bold, black (0) is not
  }
}

TEST_F(ScreenInTmuxTest, CtrlCAtAPromptEndsWithStatus130AndRestoresTheTerminal) {
  TmuxSession pane(MakeTempDir("tmux-ctrlc"), 80, 25, KorvaCommandLine(""));
  ASSERT_TRUE(pane.WaitForText("Please enter path"));
  pane.SendKeys("-l abc");
  ASSERT_TRUE(pane.WaitForText("  abc"));
  pane.SendKeys("C-c");
  EXPECT_EQ(pane.WaitForExit(), 130);
  std::string mode = " " + pane.TerminalModeAfterExit();
  std::replace(mode.begin(), mode.end(), '\n', ' ');
  EXPECT_NE(mode.find(" icanon"), std::string::npos) << mode;
  EXPECT_NE(mode.find(" echo "), std::string::npos) << mode;
  EXPECT_NE(mode.find(" isig"), std::string::npos) << mode;
  // The screen stays as it was, as on DOS.
  PaneRows rows = pane.Capture();
  EXPECT_EQ(PaneRowText(rows, 13), std::string(20, ' ') + " Please enter path\\filename of your Roots");
  EXPECT_EQ(PaneRowText(rows, 18), "  abc");
}

TEST_F(ScreenInTmuxTest, NarrowTerminalGetsTheFortyColumnLayout) {
  TmuxSession pane(MakeTempDir("tmux-narrow"), 60, 25, KorvaCommandLine(""));
  ASSERT_TRUE(pane.WaitForText("Please enter path"));
  PaneRows rows = pane.Capture();
  EXPECT_EQ(PaneRowText(rows, 13), " Please enter path\\filename of your");
  EXPECT_EQ(PaneRowText(rows, 14), " ROOTS data base.  Example:");
  for (int y = 1; y <= 25; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(CellOf(rows, 41, y).bg, -1);  // nothing drawn right of column 40
  }
}

TEST_F(ScreenInTmuxTest, ShortTerminalShowsTheRowsUpToTheCursor) {
  TmuxSession pane(MakeTempDir("tmux-short"), 80, 10, KorvaCommandLine(""));
  ASSERT_TRUE(pane.WaitForText("Please enter path"));
  PaneRows rows = pane.Capture();
  // The cursor stands in row 18: the pane shows rows 9 to 18.
  EXPECT_EQ(PaneRowText(rows, 5), std::string(20, ' ') + " Please enter path\\filename of your Roots");
  EXPECT_EQ(pane.Cursor(), "3,10");
  pane.SendKeys("-l Z");
  ASSERT_TRUE(pane.WaitForText("  Z"));
  EXPECT_EQ(PaneRowText(pane.Capture(), 10), "  Z");
}

}  // namespace
