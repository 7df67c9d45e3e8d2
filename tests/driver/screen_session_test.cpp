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

}  // namespace
