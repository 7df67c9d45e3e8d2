// The terminal renderer on a real pseudo-terminal: the video mode it stands
// for, what the first draw and later draws send (only changes, no control
// byte but ESC and BEL, the bottom-right cell without a scroll), colours and
// monochrome as SGR, and the screen as text when nothing is drawn.
#include "platform/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/pseudo_terminal.h"
#include "support/scoped_env.h"

namespace {

// The SGR parameter lists (between ESC [ and m) in `bytes`.
std::vector<std::string> SgrSequences(const std::string& bytes) {
  std::vector<std::string> found;
  // The search goes on just past each ESC found, so sequences that stand back to back are each
  // looked at.
  for (size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
    size_t end = bytes.find_first_not_of("0123456789;", at + 2);
    // Sequences that end in another byte, such as the cursor move ESC [12;40H, are passed over.
    // ESC [0;7m gives "0;7".
    if (end != std::string::npos && bytes[end] == 'm') found.push_back(bytes.substr(at + 2, end - at - 2));
  }
  return found;
}

// An empty item counts as 0, as SGR reads a parameter left out: "1;;7" gives 1, 0, 7. An empty
// list gives no parameters at all, because getline has nothing to read.
std::vector<int> Params(const std::string& list) {
  std::vector<int> params;
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ';')) params.push_back(item.empty() ? 0 : std::stoi(item));
  return params;
}

// A terminal gives no end of file while its slave side stays open, so OnTerminal writes this after
// a step to know where the output ends. No step may send this text itself.
constexpr char kEndMark[] = "<end of draw>";

// A pseudo-terminal that stands in for standard output while the renderer
// runs; the test reads what reached the terminal from the master side.
class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // TearDown runs after a skip too, which is why it tests both descriptors before it closes
    // them.
    if (!OpenPseudoTerminal(master_, slave_)) GTEST_SKIP() << "no pseudo-terminal available";
    ASSERT_GE(slave_, 0);
    Resize(80, 25);
    ResetScreen(screen_, 80);
  }
  void TearDown() override {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }

  // Both sides of a pseudo-terminal share one size, so setting it on the master is enough for the
  // slave, where the renderer runs.
  void Resize(int cols, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(cols);
    size.ws_row = static_cast<unsigned short>(rows);
    ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
  }

  // Runs `step` with standard output on the terminal; returns what it sent.
  std::string OnTerminal(const std::function<void()>& step) {
    // Text still in stdio's buffer belongs to the old standard output; flushed later, it could end
    // up among the bytes of the step.
    std::fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    dup2(slave_, STDOUT_FILENO);
    // Nothing reads the master until the step returns, so its output has to fit in the terminal's
    // own buffer.
    step();
    dup2(saved, STDOUT_FILENO);
    close(saved);
    // Written after the step on the same slave, the mark arrives behind all that the step sent.
    // The size less 1 leaves out the closing zero byte.
    EXPECT_EQ(write(slave_, kEndMark, sizeof kEndMark - 1), static_cast<ssize_t>(sizeof kEndMark - 1));
    std::string bytes;
    char buffer[4096];
    // The mark may come split over two reads, so the search covers everything gathered so far and
    // not just the last chunk.
    while (bytes.find(kEndMark) == std::string::npos) {
      pollfd p{master_, POLLIN, 0};
      // Ten seconds without a byte make the test fail instead of hanging.
      if (poll(&p, 1, 10000) <= 0) {
        ADD_FAILURE() << "the terminal got no end mark";
        break;
      }
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes.append(buffer, static_cast<size_t>(n));
    }
    // Without a mark find gives npos, and substr then returns all that did arrive.
    return bytes.substr(0, bytes.find(kEndMark));
  }

  void Open(const char* term = "xterm", const char* no_color = nullptr) {
    ScopedEnv term_env("TERM", term);
    ScopedEnv color_env("NO_COLOR", no_color);
    // What OpenTerminal may send is dropped here, so a later Draw returns the bytes of that draw
    // alone.
    OnTerminal([&] { OpenTerminal(terminal_); });
  }

  std::string Draw() {
    return OnTerminal([&] { DrawScreen(terminal_, screen_); });
  }

  // Sets the cell directly, with x and y counted from 1: the cursor stays, nothing scrolls and no
  // control code is acted on. At 80 columns, x 80 and y 25 give index 24 * 80 + 79 = 1999, the
  // last cell.
  void Put(int x, int y, uint8_t ch, uint8_t attr = 0x07) {
    screen_.cells[static_cast<size_t>(y - 1) * screen_.cols + (x - 1)] = Cell{ch, attr};
  }

  int master_ = -1, slave_ = -1;
  Terminal terminal_;
  TextScreen screen_;
};

TEST_F(TerminalTest, VideoModeFromTheTerminal) {
  struct Case {
    const char* what;
    int cols;
    const char* term;
    const char* no_color;
    bool drawing;
    int mode;
  };
  // Fewer than 80 columns turn mode 3 into 1, a non-empty NO_COLOR turns it into 7, and both
  // together give 0. With TERM dumb the mode stays 3 even at 60 columns.
  const std::vector<Case> cases = {
      {"colour, 80 columns", 80, "xterm", nullptr, true, 3},
      {"wider", 132, "xterm", nullptr, true, 3},
      {"NO_COLOR", 80, "xterm", "1", true, 7},
      {"an empty NO_COLOR counts as unset", 80, "xterm", "", true, 3},
      {"narrower than 80", 79, "xterm", nullptr, true, 1},
      {"narrow and monochrome", 40, "xterm", "yes", true, 0},
      {"TERM dumb: nothing drawn", 60, "dumb", nullptr, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Resize(c.cols, 25);
    // The same terminal_ serves every case, so OpenTerminal must set both fields anew: drawing is
    // still true from the case before when the dumb terminal comes.
    Open(c.term, c.no_color);
    EXPECT_EQ(terminal_.drawing, c.drawing);
    EXPECT_EQ(terminal_.video_mode, c.mode);
  }
}

TEST(TerminalOnPipeTest, NothingIsDrawnAndTheModeIsColourText) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ScopedEnv term("TERM", "xterm");
  ScopedEnv no_color("NO_COLOR", nullptr);
  std::fflush(stdout);
  int saved = dup(STDOUT_FILENO);
  dup2(fds[1], STDOUT_FILENO);
  Terminal terminal;
  OpenTerminal(terminal);
  TextScreen screen;
  ResetScreen(screen, 80);
  WriteText(screen, "\aHello");
  DrawScreen(terminal, screen);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  // Both copies of the write end must be gone before the read. The dup2 above replaced the one on
  // standard output, and this closes the other; with one left open, read would wait on the empty
  // pipe instead of returning 0.
  close(fds[1]);
  char byte;
  EXPECT_EQ(read(fds[0], &byte, 1), 0);  // nothing at all
  close(fds[0]);
  EXPECT_FALSE(terminal.drawing);
  EXPECT_EQ(terminal.video_mode, 3);
  // The \a written above was counted, and DrawScreen takes it off the count although it sends
  // nothing.
  EXPECT_EQ(screen.bells, 0);
}

TEST_F(TerminalTest, FirstDrawClearsThenSendsGlyphsAndNoControlBytes) {
  Open();
  // Codes 0 to 31 fill columns 1 to 32 of row 3. They go in through Put because WriteText would
  // act on 7, 10 and 13 instead of storing them.
  for (int code = 0; code < 32; ++code) Put(code + 1, 3, static_cast<uint8_t>(code), 0x1F);
  Put(33, 3, 127, 0x1F);
  Put(34, 3, 0x8F, 0x1F);
  const std::string bytes = Draw();
  // Searching backwards from position 0 can match at the very start only, so this is a test for a
  // prefix. The reset comes before the clear because a terminal may clear with the background then
  // in force.
  EXPECT_EQ(bytes.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  EXPECT_NE(bytes.find("\xE2\x98\xBA\xE2\x98\xBB"), std::string::npos);  // ☺☻
  EXPECT_NE(bytes.find("\xE2\x99\xAA"), std::string::npos);              // ♪ for 13
  EXPECT_NE(bytes.find("\xE2\x8C\x82\xC3\x85"), std::string::npos);      // ⌂Å
  // BEL fails here as well: no bell is pending, so a byte 7 could only be the cell with code 7
  // sent raw.
  for (char c : bytes) {
    uint8_t b = static_cast<uint8_t>(c);
    EXPECT_FALSE((b < 0x20 && b != 0x1B) || b == 0x7F) << "control byte " << int(b);
  }
}

TEST_F(TerminalTest, OnlyChangesAreSent) {
  Open();
  WriteText(screen_, "Please enter path");
  Draw();
  EXPECT_EQ(Draw(), "");  // nothing changed, the cursor stands where it stood

  GotoXY(screen_, 40, 12);
  SetTextColor(screen_, 14);
  SetBackground(screen_, 1);
  WriteText(screen_, "x");
  const std::string bytes = Draw();
  EXPECT_NE(bytes.find("\x1b[12;40H"), std::string::npos);
  EXPECT_NE(bytes.find('x'), std::string::npos);
  // The cursor move takes 8 bytes, a colour change such as ESC [93;44m another 8 and the letter 1,
  // 17 in all. The limit leaves some room, but not enough to send a whole row again.
  EXPECT_LT(bytes.size(), 24u) << bytes;

  // A typed character next to the last one: the glyph and nothing else.
  WriteText(screen_, "y");
  EXPECT_EQ(Draw(), "y");
}

TEST_F(TerminalTest, BellIsSentOnceAndNotAgain) {
  Open();
  WriteText(screen_, "\a\a");
  std::string first = Draw();
  // Two bells are pending, but a draw sends one byte for them and sets the count to 0, so the next
  // draw has nothing to send.
  EXPECT_EQ(std::count(first.begin(), first.end(), '\a'), 1);
  EXPECT_EQ(screen_.bells, 0);
  EXPECT_EQ(Draw(), "");
}

TEST_F(TerminalTest, BottomRightCellIsWrittenWithoutAutoWrap) {
  Open();
  // Takes the first full draw out of the way, so that the bytes checked below come from the two
  // changed cells.
  Draw();
  Put(80, 25, 'Z');
  Put(80, 24, 'Y');
  const std::string bytes = Draw();
  // With auto-wrap on, a glyph in the last column of the last row could scroll the terminal, so
  // wrapping is off for that glyph and on again right after. Column 80 of row 24 has a row below
  // it and needs no such care.
  EXPECT_NE(bytes.find("\x1b[?7lZ\x1b[?7h"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("\x1b[?7lY"), std::string::npos);  // only the very last cell
}

// The SGR parameters in force when `letter` is written, as a terminal keeps
// them (0 resets everything), in the order they were set.
std::vector<int> SgrInForceAt(const std::string& bytes, char letter) {
  std::vector<int> in_force;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      // The question mark is let through for private modes such as ESC [?7l, which would otherwise
      // seem to end at it.
      size_t end = bytes.find_first_not_of("0123456789;?", i + 2);
      if (end == std::string::npos) break;
      if (bytes[end] == 'm') {
        for (int p : Params(bytes.substr(i + 2, end - i - 2))) {
          if (p == 0) {
            in_force.clear();
          } else {
            in_force.push_back(p);
          }
        }
      }
      // Jumps to the sequence's final byte, which the loop then steps over, so the H of a cursor
      // move is not taken for a letter on the screen.
      i = end;
    } else if (bytes[i] == letter) {
      return in_force;
    }
  }
  // The letter was never written. LastIn makes -1 of the empty list, which matches no expected
  // colour.
  return {};
}

// The colour a list of SGR parameters leaves for text (`foreground`) or the
// background, and whether it blinks.
int LastIn(const std::vector<int>& params, int low, int high, int bright_low, int bright_high) {
  // The last match wins, as on a terminal: of 31, 44, 97 the foreground ranges leave 97 and the
  // background ranges 44. -1 means that none was set.
  int found = -1;
  for (int p : params)
    if ((p >= low && p <= high) || (p >= bright_low && p <= bright_high)) found = p;
  return found;
}

TEST_F(TerminalTest, ColoursAsSgr) {
  struct Case {
    char letter;
    uint8_t attr;
    int foreground, background;
    bool blink;
  };
  // The top bit of attr is blink, the next three are the background and the low four the text
  // colour: 0x9E is blink, 1 and 14. DOS counts blue as 1 and red as 4, SGR the other way round,
  // so background 1 becomes 44 and text 4 becomes 31.
  const std::vector<Case> cases = {
      {'B', 0x1F, 97, 44, false},  // white on blue
      {'Y', 0x9E, 93, 44, true},   // blinking yellow on blue
      {'R', 0x04, 31, 40, false},  // red on black
      {'G', 0x77, 37, 47, false},  // light grey on light grey
      {'L', 0x49, 94, 41, false},  // light blue on red
      {'K', 0x80, 30, 40, true},   // blinking black
  };
  for (size_t i = 0; i < cases.size(); ++i) Put(1, static_cast<int>(i) + 2, cases[i].letter, cases[i].attr);
  Open();
  const std::string bytes = Draw();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    std::vector<int> params = SgrInForceAt(bytes, c.letter);
    EXPECT_EQ(LastIn(params, 30, 37, 90, 97), c.foreground);
    EXPECT_EQ(LastIn(params, 40, 47, 100, 107), c.background);
    EXPECT_EQ(LastIn(params, 5, 5, 25, 25) == 5, c.blink);
  }
}

TEST_F(TerminalTest, MonochromeHasNoColourCodes) {
  Open("xterm", "1");
  Put(1, 2, 'R', 0x70);  // black on light grey: reverse video
  Put(1, 3, 'W', 0xF0 | 15);  // blinking white on light grey: bold, blink, reverse
  Put(1, 4, 'N', 0x07);
  std::string bytes = Draw();
  bool reverse = false, bold = false, blink = false;
  for (const std::string& s : SgrSequences(bytes)) {
    for (int p : Params(s)) {
      EXPECT_FALSE((p >= 30 && p <= 49) || (p >= 90 && p <= 107)) << "colour code " << p;
      // The flags gather over the whole draw; which cell a parameter belongs to is not checked.
      reverse |= p == 7;
      bold |= p == 1;
      blink |= p == 5;
    }
  }
  EXPECT_TRUE(reverse);
  EXPECT_TRUE(bold);
  EXPECT_TRUE(blink);
}

TEST(SgrChangeTest, SetsOnlyWhatDiffers) {
  struct Case {
    int from;
    uint8_t to;
    bool monochrome;
    const char* params;
  };
  // A from of -1 means that nothing is known of the terminal's state, so the list starts with 0
  // and, in colour, names both colours. From 0x1F to 0x9E the background stays 1, which leaves
  // blink and the new text colour, "5;93". In monochrome just bold, blink and reverse count, so
  // 0x07 to 0x00 needs nothing.
  const std::vector<Case> cases = {
      {-1, 0x07, false, "0;37;40"},
      {-1, 0x1F, false, "0;97;44"},
      {-1, 0x9E, false, "0;5;93;44"},
      {0x1F, 0x9E, false, "5;93"},
      {0x9E, 0x1F, false, "25;97"},
      {0x1F, 0x1F, false, ""},
      {0x1F, 0x70, false, "30;47"},
      {0x07, 0x01, false, "34"},
      {0x07, 0x09, false, "94"},
      {0x07, 0x06, false, "33"},
      {0x07, 0x08, false, "90"},
      {0x07, 0x0C, false, "91"},
      {0x07, 0x47, false, "41"},
      {-1, 0x07, true, "0"},
      {-1, 0x70, true, "0;7"},
      {-1, 0x0F, true, "0;1"},
      {-1, 0xF8, true, "0;5;7"},  // 8, dark grey, is not bold
      {0x70, 0x07, true, "27"},
      {0x1F, 0x9E, true, "5"},
      {0x9F, 0x07, true, "22;25;27"},
      {0x07, 0x00, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    EXPECT_EQ(SgrChange(c.from, c.to, c.monochrome), c.params);
  }
}

TEST_F(TerminalTest, ResizeDrawsEverythingAgain) {
  Open();
  WriteText(screen_, "Finished");
  Draw();
  // OpenTerminal is not called again, so DrawScreen itself has to notice the new size. The text
  // has not changed and would not be sent if it went by changes alone.
  Resize(100, 30);
  const std::string bytes = Draw();
  EXPECT_NE(bytes.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(bytes.find("Finished"), std::string::npos);
}

TEST_F(TerminalTest, FinishResetsAndLeavesTheCursorBelowTheScreensText) {
  struct Case {
    const char* what;
    int cursor_row;
    int last_text_row;  // 0: none
    int rows;
    std::string tail;
  };
  // The row is the larger of the cursor's and the one after the last text: 24 and 24 give 24, 12
  // and 21 give 21, 25 and 26 give 26. A terminal of 25 rows has no row 26, so a line feed in row
  // 25 makes room.
  const std::vector<Case> cases = {
      {"on the cursor's row when it is blank", 24, 23, 25, "\x1b[24H\x1b[0m"},
      {"below text at and under the cursor", 12, 20, 25, "\x1b[0m\x1b[21H"},
      {"on a taller terminal below the screen", 25, 25, 30, "\x1b[0m\x1b[26H"},
      {"text in the last row: one line more", 25, 25, 25, "\x1b[0m\x1b[25H\r\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Resize(80, c.rows);
    Open();
    ResetScreen(screen_, 80);
    if (c.last_text_row) Put(5, c.last_text_row, 'T');
    GotoXY(screen_, 1, c.cursor_row);
    std::string bytes = OnTerminal([&] { FinishTerminal(terminal_, screen_); });
    // Keeps the subtraction below from wrapping round when fewer bytes came than the tail has.
    ASSERT_GE(bytes.size(), c.tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - c.tail.size()), c.tail);  // ONLCR doubles the CR
  }
}

// A name in any script on the screen: each letter in its cell (a wide one
// in two, its right half marked), the cells' characters their plain forms;
// the terminal gets the letters, a wide letter once for both cells.
TEST_F(TerminalTest, LettersOfAnyScriptAndWideOnesInTwoCells) {
  Open();
  Draw();
  GotoXY(screen_, 10, 5);
  WriteLetters(screen_, "\u0141u\u5218 M\u00FCller\x1B");
  EXPECT_EQ(CellAt(screen_, 10, 5), (Cell{'L', 0x07, U'\u0141'}));
  EXPECT_EQ(CellAt(screen_, 11, 5), (Cell{'u', 0x07}));
  EXPECT_EQ(CellAt(screen_, 12, 5), (Cell{'?', 0x07, U'\u5218'}));
  EXPECT_EQ(CellAt(screen_, 13, 5), (Cell{' ', 0x07, kRightHalf}));
  EXPECT_EQ(CellAt(screen_, 16, 5), (Cell{0x81, 0x07}));  // ü is a code page letter
  EXPECT_EQ(CellAt(screen_, 21, 5), (Cell{'?', 0x07}));   // no control code
  EXPECT_EQ(WhereX(screen_), 22);
  const std::string bytes = Draw();
  EXPECT_NE(bytes.find("\u0141u\u5218 M\u00FCller?"), std::string::npos) << bytes;
  EXPECT_EQ(Draw(), "");
  EXPECT_EQ(LetterColumns(U"\u0141u\u5218"), 4);

  // A wide letter that would stand in the last column goes to the next row.
  SetWindow(screen_, 1, 7, 10, 8);
  GotoXY(screen_, 9, 1);
  WriteLetters(screen_, "a\u79C0");
  EXPECT_EQ(CellAt(screen_, 9, 7), (Cell{'a', 0x07}));
  EXPECT_EQ(CellAt(screen_, 10, 7), (Cell{' ', 0x07}));
  EXPECT_EQ(CellAt(screen_, 1, 8), (Cell{'?', 0x07, U'\u79C0'}));
  EXPECT_EQ(CellAt(screen_, 2, 8), (Cell{' ', 0x07, kRightHalf}));
  std::string dump = ScreenAsText(screen_);
  EXPECT_NE(dump.find("\n         \u0141u\u5218 M\u00FCller?\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\n\u79C0\n"), std::string::npos) << dump;

  // A wide letter whose right half is drawn over shows its plain form; a
  // right half alone is a blank.
  GotoXY(screen_, 2, 2);
  WriteGlyph(screen_, 'x');
  dump = ScreenAsText(screen_);
  EXPECT_NE(dump.find("\n?x\n"), std::string::npos) << dump;
  EXPECT_NE(Draw().find("?x"), std::string::npos);
}

TEST(ScreenAsTextTest, TwentyFiveLinesOfGlyphsWithoutTrailingBlanks) {
  TextScreen screen;
  ResetScreen(screen, 40);
  WriteText(screen, "Finished * ");
  GotoXY(screen, 1, 3);
  WriteGlyph(screen, 1);
  // Code 13 needs WriteGlyph, as WriteText would take it as a carriage return.
  WriteGlyph(screen, 13);
  WriteText(screen, "\x8F\xCD ");
  GotoXY(screen, 40, 25);
  WriteGlyph(screen, 0x7F);  // scrolls the screen up one row
  // After the scroll each row stands one higher: "Finished" is gone, row 3 is lines[1], row 25 is
  // lines[23], and lines[24] is the new blank row.
  const std::string text = ScreenAsText(screen);
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(lines[1], "\xE2\x98\xBA\xE2\x99\xAA\xC3\x85\xE2\x95\x90");  // ☺♪Å═
  // Blanks before a glyph are kept; just those after the last one are cut.
  EXPECT_EQ(lines[23], std::string(39, ' ') + "\xE2\x8C\x82");          // ⌂
  EXPECT_EQ(lines[24], "");
  EXPECT_EQ(lines[0], "");
}

}  // namespace
