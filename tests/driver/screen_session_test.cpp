// The screen on a real terminal (tmux) where answers and names are long:
// an answer scrolls within its row and never wraps into the rows below, the
// message and the box that name it show its end after "...", and with every
// answer given the chart is made without a key.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/run_korva.h"
#include "support/sample_family.h"
#include "support/tmux_session.h"

namespace {

// Pane row `row` from column `column` on.
std::string RowFrom(const PaneRows& rows, int row, int column) {
  const std::string text = PaneRowText(rows, row);
  return text.size() >= static_cast<size_t>(column) ? text.substr(column - 1) : std::string();
}

class ScreenSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed: no real terminal to run in";
    dir_ = MakeTempDir("screen-session");
    WriteFile(dir_ + "/FAMILY.EDB", ReadFile(SampleFamilyPath()));
  }
  std::string dir_;
};

TEST_F(ScreenSessionTest, ALongAnswerScrollsWithinItsRowAndBoxesShowTheEndOfTheName) {
  const std::string folder = "a-folder-with-a-rather-long-name";
  ASSERT_EQ(mkdir((dir_ + "/" + folder).c_str(), 0755), 0);
  TmuxSession pane(dir_, 80, 25, KorvaCommandLine("d=FAMILY f=1 s=2000"));
  const std::string prompt = "Please enter output destination:(PRN or file name)";
  ASSERT_TRUE(pane.WaitForText(prompt)) << PaneText(pane.Capture());

  // A name of 62 characters typed where 14 fit the field: the row shows its
  // end up to column 79, and nothing goes into row 23.
  const std::string missing = "no-such-folder/and-a-chart-with-a-long-name-of-its-own-too.txt";
  pane.Type(missing);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return pane.Cursor() == "80,22"; })) << pane.Cursor();
  PaneRows rows = pane.Capture();
  EXPECT_EQ(RowFrom(rows, 22, 66), missing.substr(missing.size() - 14)) << PaneText(rows);
  EXPECT_EQ(PaneRowText(rows, 23), "");
  EXPECT_EQ(RowFrom(rows, 22, 15).rfind(prompt, 0), 0u);
  pane.SendKeys("Enter");

  // The message keeps to its row: the end of the name after "...".
  ASSERT_TRUE(pane.WaitForText("Press any key to enter output destination manually."))
      << PaneText(pane.Capture());
  rows = pane.Capture();
  EXPECT_EQ(RowFrom(rows, 22, 15),
            "Cannot write to ..." + missing.substr(missing.size() - 31) + " as called for.");
  EXPECT_EQ(RowFrom(rows, 23, 15), "No such file or directory");
  pane.Type("x");
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return pane.Cursor() == "66,22"; })) << pane.Cursor();

  // A long name that can be written: the box of two rows shows its end.
  const std::string chart = folder + "/the-chart-of-the-family.txt";
  pane.Type(chart);
  pane.SendKeys("Enter");
  ASSERT_EQ(pane.WaitForExit(), 0) << PaneText(pane.Capture());
  rows = pane.Capture();
  const std::string box = "Output to ..." + chart.substr(chart.size() - 26);
  EXPECT_EQ(RowFrom(rows, 9, 60), box.substr(0, 20)) << PaneText(rows);
  EXPECT_EQ(RowFrom(rows, 10, 60), box.substr(20)) << PaneText(rows);
  EXPECT_EQ(ReadFile(dir_ + "/" + chart).rfind("  KORVA 1.2", 0), 0u);
}

TEST_F(ScreenSessionTest, EveryAnswerGivenMakesTheChartWithoutAKey) {
  TmuxSession pane(dir_, 80, 25, KorvaCommandLine("d=FAMILY o=c.txt f=1 s=2000"));
  ASSERT_EQ(pane.WaitForExit(), 0) << PaneText(pane.Capture());
  EXPECT_EQ(PaneRowText(pane.Capture(), 1).rfind("Finished * ", 0), 0u) << PaneText(pane.Capture());
}

// A terminal of 70 columns gets the 40-column screen, drawn whole: the
// statistics while the output is asked for, then the boxes in their place
// at the right; the hint on a row of its own; a line saying what shows it
// all.
TEST_F(ScreenSessionTest, ANarrowTerminalGetsTheFortyColumnScreenWhole) {
  TmuxSession pane(dir_, 70, 25, KorvaCommandLine("d=FAMILY f=1 s=2000"));
  ASSERT_TRUE(pane.WaitForText("file name)")) << PaneText(pane.Capture());
  PaneRows rows = pane.Capture();
  EXPECT_EQ(PaneRowText(rows, 7), "  A terminal of 80 x 25 shows it all.") << PaneText(rows);
  EXPECT_EQ(PaneRowText(rows, 10), std::string(14, ' ') + "FAMILY.EDB:") << PaneText(rows);
  EXPECT_EQ(PaneRowText(rows, 11), "    Data version    :     3") << PaneText(rows);
  EXPECT_EQ(PaneRowText(rows, 21), "To quit use Control-Break");
  EXPECT_EQ(PaneRowText(rows, 22), "Please enter output destination:(PRN or");
  EXPECT_EQ(PaneRowText(rows, 23), "file name)");
  for (int y = 1; y <= 25; ++y)
    EXPECT_EQ(RowFrom(rows, y, 41), "") << "past the 40 columns, row " << y;
  pane.Type("c.txt");
  pane.SendKeys("Enter");
  ASSERT_EQ(pane.WaitForExit(), 0) << PaneText(pane.Capture());
  rows = pane.Capture();
  EXPECT_EQ(PaneRowText(rows, 9), std::string(19, ' ') + "Output to c.txt") << PaneText(rows);
  EXPECT_EQ(PaneRowText(rows, 12), std::string(19, ' ') + "Mode: Normal");
  EXPECT_EQ(PaneRowText(rows, 14), std::string(19, ' ') + "First Person: 1");
  EXPECT_EQ(PaneRowText(rows, 16), std::string(19, ' ') + "Start Year: 2000");
  EXPECT_EQ(ReadFile(dir_ + "/c.txt").rfind("  KORVA 1.2", 0), 0u);
}

// A terminal made smaller shows the part of the screen around the cursor;
// made large again, it shows the whole screen again, as it was.
TEST_F(ScreenSessionTest, AResizedTerminalIsDrawnAgain) {
  TmuxSession pane(dir_, 80, 25, KorvaCommandLine("d=FAMILY f=1 s=2000"));
  ASSERT_TRUE(pane.WaitForText("Please enter output destination")) << PaneText(pane.Capture());
  const std::string whole = PaneText(pane.Capture());
  pane.Resize(60, 20);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] {
    const PaneRows rows = pane.Capture();
    return rows.size() == 20 && RowFrom(rows, 20, 15).rfind("Please enter output destin", 0) == 0;
  })) << PaneText(pane.Capture());
  pane.Resize(80, 25);
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return PaneText(pane.Capture()) == whole; }))
      << PaneText(pane.Capture()) << "\nwas:\n" << whole;
  pane.Type("c.txt");
  pane.SendKeys("Enter");
  EXPECT_EQ(pane.WaitForExit(), 0) << PaneText(pane.Capture());
}

}  // namespace
