// The chart's size on a real terminal (tmux): how far a long chart is, on
// the status line, and the question whether a chart too large for its
// output is drawn with repeated ancestors once instead.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "support/chart_lines.h"
#include "support/collapse_family.h"
#include "support/edb_writer.h"
#include "support/run_korva.h"
#include "support/tmux_session.h"

namespace {

class ChartSizeSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed: no real terminal to run in";
    dir_ = MakeTempDir("size-session");
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  std::string dir_;
};

// The share written, from a status line "Building chart N% * ..."; -1 when
// it shows none.
int PercentShown(const std::string& status) {
  const std::string phase = "Building chart ";
  if (status.rfind(phase, 0) != 0) return -1;
  size_t end = phase.size();
  while (end < status.size() && std::isdigit(static_cast<unsigned char>(status[end]))) ++end;
  if (end == phase.size() || status.compare(end, 4, "% * ") != 0) return -1;
  return std::stoi(status.substr(phase.size(), end - phase.size()));
}

// A chart of 2^26 lines (to NUL, so that no disk fills) takes seconds: after
// the first second the status line shows the share written, the trail of
// earlier phases kept behind it, and the share grows.
TEST_F(ChartSizeSessionTest, ALongChartShowsHowFarItIs) {
  WriteEdb(dir_ + "/DB.EDB", CollapseFamily(26));
  // Years a column that bring its 26 generations within the chart: no
  // question before it.
  TmuxSession pane(dir_, 80, 25, KorvaCommandLine("d=DB o=NUL f=1 s=2000 y=A"));
  int first = -1;
  ASSERT_TRUE(TmuxSession::WaitUntil([&] {
    first = PercentShown(PaneRowText(pane.Capture(), 1));
    return first >= 0;
  })) << PaneText(pane.Capture());
  const std::string status = PaneRowText(pane.Capture(), 1);
  EXPECT_NE(status.find("% * Labelling chart * Collecting Marriage Info * "), std::string::npos)
      << status;
  int later = -1;
  EXPECT_TRUE(TmuxSession::WaitUntil([&] {
    later = PercentShown(PaneRowText(pane.Capture(), 1));
    return later > first;
  })) << "stayed at " << first << "%";
  EXPECT_LE(later, 100);
  pane.SendKeys("C-c");
  EXPECT_EQ(pane.WaitForExit(), 130) << PaneText(pane.Capture());
}

// 2^10 chart lines (1,033 lines in all) over a limit of 1,000: the report,
// then the question. Y draws the chart with repeated ancestors once (29
// lines); N ends with status 1, the file as it was.
TEST_F(ChartSizeSessionTest, ATooLargeChartAsksWhetherToDrawRepeatsOnce) {
  struct Case {
    const char* answer;
    int status;
  };
  for (const Case& c : {Case{"y", 0}, Case{"n", 1}}) {
    SCOPED_TRACE(c.answer);
    const std::string dir = dir_ + "/" + c.answer;  // each run notes its status there
    std::filesystem::create_directory(dir);
    WriteEdb(dir + "/DB.EDB", CollapseFamily(10));
    WriteFile(dir + "/CHART.TXT", "old chart");
    TmuxSession pane(dir, 80, 25, KorvaCommandLine("d=DB o=CHART.TXT f=1 s=2000 l=1000"));
    ASSERT_TRUE(pane.WaitForText("Draw repeated ancestors once instead (Y/N)?"))
        << PaneText(pane.Capture());
    const std::string shown = PaneText(pane.Capture());
    EXPECT_NE(shown.find("The chart would need 1033 lines"), std::string::npos) << shown;
    EXPECT_NE(shown.find("r=O draws repeated ancestors once: 29 lines,"), std::string::npos)
        << shown;
    pane.Type(c.answer);
    pane.SendKeys("Enter");
    EXPECT_EQ(pane.WaitForExit(), c.status) << PaneText(pane.Capture());
    const std::string chart = ReadFile(dir + "/CHART.TXT");
    const std::string after = PaneText(pane.Capture());
    if (c.status == 0) {
      EXPECT_EQ(ChartLines(chart).size(), 29u);
      EXPECT_NE(chart.find("=1"), std::string::npos);
      // What no longer holds is gone from the screen, what does stays.
      EXPECT_NE(after.find("The chart would need 1033 lines"), std::string::npos) << after;
      for (const char* stale : {"Nothing was written", "r=O draws", "Draw repeated ancestors once"})
        EXPECT_EQ(after.find(stale), std::string::npos) << stale << "\n" << after;
      EXPECT_NE(after.find("Repeated ancestors drawn once: 29 lines."), std::string::npos) << after;
    } else {
      EXPECT_NE(after.find("Nothing was written"), std::string::npos) << after;
      EXPECT_EQ(chart, "old chart");
    }
  }
}

}  // namespace
