// The built program on a real terminal: tmux runs it in a pane of a given
// size, and the pane's contents (text, glyphs, colours, the cursor) are
// read back. Covers the banner and prompt at start, the status line at the
// end in colour and in monochrome, typed UTF-8 and control codes as glyphs,
// Ctrl-C at a prompt (status 130, the terminal's mode restored), and
// terminals narrower than 80 columns or shorter than 25 rows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/run_korva.h"
#include "support/sample_family.h"

namespace {

// One cell of the pane as tmux reports it; colours are SGR numbers, -1 for
// the terminal's default.
struct PaneCell {
  std::string glyph = " ";
  int fg = -1, bg = -1;
  bool bold = false, blink = false, reverse = false;
};

using PaneRows = std::vector<std::vector<PaneCell>>;

void ApplySgr(PaneCell& pen, const std::string& list) {
  std::vector<int> params;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ';');) params.push_back(item.empty() ? 0 : std::stoi(item));
  if (params.empty()) params.push_back(0);
  for (size_t i = 0; i < params.size(); ++i) {
    int p = params[i];
    if (p == 0) {
      pen = PaneCell{};
    } else if (p == 1) {
      pen.bold = true;
    } else if (p == 5) {
      pen.blink = true;
    } else if (p == 7) {
      pen.reverse = true;
    } else if (p == 22) {
      pen.bold = false;
    } else if (p == 25) {
      pen.blink = false;
    } else if (p == 27) {
      pen.reverse = false;
    } else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) {
      pen.fg = p;
    } else if (p == 39) {
      pen.fg = -1;
    } else if ((p >= 40 && p <= 47) || (p >= 100 && p <= 107)) {
      pen.bg = p;
    } else if (p == 49) {
      pen.bg = -1;
    } else if (p == 38 || p == 48) {
      i += (i + 1 < params.size() && params[i + 1] == 5) ? 2 : 4;  // 256 or RGB colours
    }
  }
}

// Parses `capture-pane -e` output; the pen carries on from line to line.
PaneRows ParseCapture(const std::string& capture) {
  PaneRows rows;
  PaneCell pen;
  std::stringstream in(capture);
  for (std::string line; std::getline(in, line);) {
    std::vector<PaneCell> row;
    for (size_t i = 0; i < line.size();) {
      if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
        size_t end = line.find_first_not_of("0123456789;:", i + 2);
        if (end == std::string::npos) break;
        if (line[end] == 'm') ApplySgr(pen, line.substr(i + 2, end - i - 2));
        i = end + 1;
        continue;
      }
      size_t length = 1;
      unsigned char lead = static_cast<unsigned char>(line[i]);
      if (lead >= 0xF0) {
        length = 4;
      } else if (lead >= 0xE0) {
        length = 3;
      } else if (lead >= 0xC0) {
        length = 2;
      }
      PaneCell cell = pen;
      cell.glyph = line.substr(i, length);
      row.push_back(cell);
      i += length;
    }
    rows.push_back(row);
  }
  return rows;
}

std::string RowText(const PaneRows& rows, int y) {  // 1-based, trailing blanks removed
  std::string text;
  if (y >= 1 && y <= static_cast<int>(rows.size()))
    for (const PaneCell& cell : rows[y - 1]) text += cell.glyph;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

const PaneCell& CellOf(const PaneRows& rows, int x, int y) {
  static const PaneCell blank;
  if (y < 1 || y > static_cast<int>(rows.size()) || x < 1 ||
      x > static_cast<int>(rows[y - 1].size()))
    return blank;
  return rows[y - 1][x - 1];
}

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

bool TmuxMissing() { return std::system("command -v tmux >/dev/null 2>&1") != 0; }

// korva running in a detached tmux session on a server of its own. The pane
// runs a script that notes the exit status and the terminal's mode
// afterwards, then idles until the server is killed.
class TmuxPane {
 public:
  TmuxPane(int cols, int rows, const std::string& dir, const std::string& korva_args,
           const std::string& env = "")
      : dir_(dir) {
    static std::atomic<int> counter{0};
    socket_ = "korva-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    WriteFile(dir + "/run.sh",
              "trap : INT\n"
              "cd '" + dir + "'\n"
              "env -u NO_COLOR " + env + " '" KORVA_BINARY "' " + korva_args + "\n"
              "echo \"STATUS=$?\" > status.tmp && mv status.tmp status\n"
              "stty -a > stty 2>&1\n"
              "exec sleep 600\n");
    Tmux("new-session -d -x " + std::to_string(cols) + " -y " + std::to_string(rows) +
         " 'sh \"" + dir + "/run.sh\"'");
  }
  ~TmuxPane() { Tmux("kill-server"); }

  std::string Tmux(const std::string& args) const {
    // Outside any tmux the tests may run in, on a server of their own.
    return Output("env -u TMUX LANG=C.UTF-8 LC_ALL=C.UTF-8 tmux -u -L " + socket_ +
                  " -f /dev/null " + args + " 2>/dev/null");
  }

  PaneRows Capture() const { return ParseCapture(Tmux("capture-pane -p -e")); }

  void SendKeys(const std::string& args) const { Tmux("send-keys " + args); }

  // "x,y" of the pane's cursor, 0-based.
  std::string Cursor() const { return Tmux("display-message -p '#{cursor_x},#{cursor_y}'"); }

  // Waits until the pane shows `text` (somewhere in a row); false after a
  // generous deadline, so that a broken program fails the test, not hangs it.
  bool WaitForText(const std::string& text) const {
    return WaitUntil([&] {
      PaneRows rows = Capture();
      for (int y = 1; y <= static_cast<int>(rows.size()); ++y)
        if (RowText(rows, y).find(text) != std::string::npos) return true;
      return false;
    });
  }

  // Waits for the program to end; its exit status line, e.g. "STATUS=0".
  std::string WaitForStatus() const {
    std::string status;
    WaitUntil([&] {
      status = ReadFile(dir_ + "/status");
      return !status.empty();
    });
    while (!status.empty() && status.back() == '\n') status.pop_back();
    return status;
  }

  std::string TerminalMode() const {
    WaitUntil([&] { return !ReadFile(dir_ + "/stty").empty(); });
    return ReadFile(dir_ + "/stty");
  }

 private:
  static bool WaitUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  std::string dir_;
  std::string socket_;
};

class ScreenInTmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (TmuxMissing()) GTEST_SKIP() << "tmux is not installed";
  }
  std::string DirWithSample(const std::string& tag) {
    std::string dir = MakeTempDir(tag);
    WriteFile(dir + "/FAMILY.EDB", ReadFile(SampleFamilyPath()));
    return dir;
  }
};

constexpr int kBlue = 44, kBlack = 40, kWhite = 97, kYellow = 93, kRed = 31;

TEST_F(ScreenInTmuxTest, BannerAndDatabasePromptAtStart) {
  TmuxPane pane(80, 25, MakeTempDir("tmux-banner"), "");
  ASSERT_TRUE(pane.WaitForText("Please enter path")) << RowText(pane.Capture(), 13);
  PaneRows rows = pane.Capture();
  EXPECT_EQ(RowText(rows, 2), std::string(10, ' ') + "   This is program KORVA Version 1.2");
  for (int x = 11; x <= 46; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(CellOf(rows, x, 2).fg, kWhite);
    EXPECT_EQ(CellOf(rows, x, 2).bg, kBlue);
    EXPECT_FALSE(CellOf(rows, x, 2).blink);
  }
  EXPECT_EQ(CellOf(rows, 10, 2).bg, kBlack);
  EXPECT_EQ(RowText(rows, 13), std::string(20, ' ') + " Please enter path\\filename of your Roots");
  EXPECT_EQ(CellOf(rows, 22, 13).fg, kWhite);
  EXPECT_EQ(CellOf(rows, 22, 13).bg, kBlue);
  EXPECT_EQ(RowText(rows, 15), std::string(20, ' ') + "        C:\\ROOTS3\\JONES\\JONES");
  EXPECT_EQ(pane.Cursor(), "2,17\n");  // column 3 of row 18, where the name is typed
}

TEST_F(ScreenInTmuxTest, TypedUtf8IsEchoedAndEditedAsCp437Glyphs) {
  TmuxPane pane(80, 25, MakeTempDir("tmux-typed"), "");
  ASSERT_TRUE(pane.WaitForText("Please enter path"));
  pane.SendKeys("-l '\xC3\x85sa \xE2\x98\xBA\xE2\x82\xAC'");  // Åsa ☺€
  pane.SendKeys("BSpace Left Up F1");
  pane.SendKeys("-l x");
  ASSERT_TRUE(pane.WaitForText("\xC3\x85sa \xE2\x98\xBAx"));
  PaneRows rows = pane.Capture();
  EXPECT_EQ(RowText(rows, 18), "  \xC3\x85sa \xE2\x98\xBAx");
  EXPECT_EQ(CellOf(rows, 3, 18).fg, kYellow);  // typed in the highlight colour
  EXPECT_EQ(CellOf(rows, 3, 18).bg, kBlue);
  EXPECT_EQ(pane.Cursor(), "8,17\n");

  pane.SendKeys("Enter");
  ASSERT_TRUE(pane.WaitForText("Can't open"));
  rows = pane.Capture();
  EXPECT_EQ(RowText(rows, 21), " Can't open \xC3\x85sa \xE2\x98\xBAx.EDB");
  EXPECT_EQ(CellOf(rows, 2, 21).fg, kRed);
  EXPECT_EQ(CellOf(rows, 13, 21).fg, kYellow);
  EXPECT_EQ(RowText(rows, 22), " Try again -- To give up use Control-Break.");
}

TEST_F(ScreenInTmuxTest, ControlCodesInANameShowAsGlyphs) {
  // DEL (127) reaches the screen from the command line; the terminal must
  // get its glyph, and the rest of the line must stay in its place.
  TmuxPane pane(80, 25, MakeTempDir("tmux-glyphs"), "\"d=A$(printf '\\177')B\"");
  ASSERT_TRUE(pane.WaitForText("Can't open"));
  PaneRows rows = pane.Capture();
  EXPECT_EQ(RowText(rows, 9), " Can't open A\xE2\x8C\x82" "B.EDB");  // ⌂
  EXPECT_EQ(RowText(rows, 10), " Try again -- To give up use Control-Break.");
}

TEST_F(ScreenInTmuxTest, StatusLineAtTheEndInColour) {
  TmuxPane pane(80, 25, DirWithSample("tmux-status"), "d=FAMILY o=CHART.TXT f=1 s=2000");
  EXPECT_EQ(pane.WaitForStatus(), "STATUS=0");
  PaneRows rows = pane.Capture();
  EXPECT_EQ(RowText(rows, 1),
            "Finished * Labelling Bottom * Building chart * Labelling chart * Collecting Marr");
  for (int x = 1; x <= 80; ++x) {
    SCOPED_TRACE(x);
    const PaneCell& cell = CellOf(rows, x, 1);
    EXPECT_EQ(cell.bg, kBlue);
    EXPECT_EQ(cell.fg, x <= 11 ? kYellow : kWhite);  // the message and its star
    EXPECT_EQ(cell.blink, x <= 11);
  }
  EXPECT_EQ(RowText(rows, 11), "  To quit use           Data version    :     3");
  EXPECT_EQ(pane.Cursor(), "0,23\n");  // column 1 of row 24
}

TEST_F(ScreenInTmuxTest, StatusLineAtTheEndInMonochrome) {
  TmuxPane pane(80, 25, DirWithSample("tmux-mono"), "d=FAMILY o=CHART.TXT f=1 s=2000",
                "NO_COLOR=1");
  EXPECT_EQ(pane.WaitForStatus(), "STATUS=0");
  PaneRows rows = pane.Capture();
  EXPECT_EQ(RowText(rows, 1),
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
  TmuxPane pane(80, 25, MakeTempDir("tmux-ctrlc"), "");
  ASSERT_TRUE(pane.WaitForText("Please enter path"));
  pane.SendKeys("-l abc");
  ASSERT_TRUE(pane.WaitForText("  abc"));
  pane.SendKeys("C-c");
  EXPECT_EQ(pane.WaitForStatus(), "STATUS=130");
  std::string mode = " " + pane.TerminalMode();
  std::replace(mode.begin(), mode.end(), '\n', ' ');
  EXPECT_NE(mode.find(" icanon"), std::string::npos) << mode;
  EXPECT_NE(mode.find(" echo "), std::string::npos) << mode;
  EXPECT_NE(mode.find(" isig"), std::string::npos) << mode;
  // The screen stays as it was, as on DOS.
  PaneRows rows = pane.Capture();
  EXPECT_EQ(RowText(rows, 13), std::string(20, ' ') + " Please enter path\\filename of your Roots");
  EXPECT_EQ(RowText(rows, 18), "  abc");
}

TEST_F(ScreenInTmuxTest, NarrowTerminalGetsTheFortyColumnLayout) {
  TmuxPane pane(60, 25, MakeTempDir("tmux-narrow"), "");
  ASSERT_TRUE(pane.WaitForText("Please enter path"));
  PaneRows rows = pane.Capture();
  EXPECT_EQ(RowText(rows, 13), " Please enter path\\filename of your");
  EXPECT_EQ(RowText(rows, 14), " ROOTS data base.  Example:");
  for (int y = 1; y <= 25; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(CellOf(rows, 41, y).bg, -1);  // nothing drawn right of column 40
  }
}

TEST_F(ScreenInTmuxTest, ShortTerminalShowsTheRowsUpToTheCursor) {
  TmuxPane pane(80, 10, MakeTempDir("tmux-short"), "");
  ASSERT_TRUE(pane.WaitForText("Please enter path"));
  PaneRows rows = pane.Capture();
  // The cursor stands in row 18: the pane shows rows 9 to 18.
  EXPECT_EQ(RowText(rows, 5), std::string(20, ' ') + " Please enter path\\filename of your Roots");
  EXPECT_EQ(pane.Cursor(), "2,9\n");
  pane.SendKeys("-l Z");
  ASSERT_TRUE(pane.WaitForText("  Z"));
  EXPECT_EQ(RowText(pane.Capture(), 10), "  Z");
}

}  // namespace
