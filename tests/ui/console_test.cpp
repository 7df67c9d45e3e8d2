// The console layer: palette choice, centred windows, the status line and
// its trail, the banner.
#include "ui/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_rows.h"

namespace {

// Gives the row at its full width, trailing blanks included, so a test can check all 80 columns;
// rows count from 1.
std::string Row(const Console& console, int y) { return WholeScreenRow(console.screen, y); }

// Strips blanks at the end only. Leading ones stay, because the banner test checks the indent of
// its text; a row of nothing but blanks becomes empty.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

Console StartedConsole(int video_mode = 3) {
  Console console;
  ConsoleStartup(console, video_mode);
  return console;
}

TEST(PaletteTest, ColourForColourTextModesOnly) {
  struct Case {
    int mode;
    int cols;
    Palette palette;
  };
  // Modes 1 and 3 get the colour palette. 259 is 256 + 3, so a mode cut down to its low byte would
  // pass for 3 and wrongly come out in colour.
  const std::vector<Case> cases = {
      {0, 40, kMonochromePalette}, {1, 40, kColorPalette},      {2, 80, kMonochromePalette},
      {3, 80, kColorPalette},      {7, 80, kMonochromePalette}, {259, 80, kMonochromePalette},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Console console = StartedConsole(c.mode);
    EXPECT_EQ(console.ScreenCols, c.cols);
    EXPECT_EQ(console.palette.BackgroundColor, c.palette.BackgroundColor);
    EXPECT_EQ(console.palette.NormalColor, c.palette.NormalColor);
    EXPECT_EQ(console.palette.HighlightColor, c.palette.HighlightColor);
    EXPECT_EQ(console.palette.ErrorColor, c.palette.ErrorColor);
  }
}

TEST(ConsoleStartupTest, BlackScreenThenPaletteColoursCurrent) {
  Console console = StartedConsole(3);
  // Startup must clear the screen before it makes the palette current: the cells hold light grey
  // on black (7), while text written afterwards gets the palette's colours.
  for (const Cell& cell : console.screen.cells) EXPECT_EQ(cell, (Cell{' ', 0x07 & 0x0F}));
  EXPECT_EQ(BackgroundOf(console.screen), 1);  // 9 as a background is blue
  EXPECT_EQ(TextColorOf(console.screen), 15);
  EXPECT_EQ(console.screen.win_right, 80);
  EXPECT_EQ(console.screen.win_bottom, 25);
}

TEST(CenteredWindowTest, ColumnsFromWidthAndScreen) {
  struct Case {
    int cols, top, height, width;
    int left, right;  // 0: the window is off the screen and ignored
  };
  // The left column is (cols - width) / 2 + 1 and the right one left + width - 1: for 60 of 80, 20
  // / 2 + 1 = 11 and 11 + 59 = 70. For 60 of 40 the left edge would be -9, so the window stays as
  // it was.
  const std::vector<Case> cases = {
      {80, 2, 8, 60, 11, 70}, {80, 9, 11, 34, 24, 57}, {80, 10, 9, 32, 25, 56},
      {80, 3, 3, 50, 16, 65}, {80, 13, 11, 80, 1, 80}, {40, 13, 11, 40, 1, 40},
      {40, 2, 8, 60, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    Console console = StartedConsole(c.cols == 80 ? 3 : 1);
    CenteredWindow(console, c.top, c.height, c.width);
    if (c.left == 0) {
      EXPECT_EQ(console.screen.win_left, 1);  // unchanged full screen
      EXPECT_EQ(console.screen.win_right, c.cols);
      continue;
    }
    EXPECT_EQ(console.screen.win_left, c.left);
    EXPECT_EQ(console.screen.win_right, c.right);
    EXPECT_EQ(console.screen.win_top, c.top);
    EXPECT_EQ(console.screen.win_bottom, c.top + c.height - 1);
  }
}

TEST(ShowStatusTest, FirstMessageAloneWithItsStar) {
  Console console = StartedConsole();
  ShowStatus(console, "Initializing");
  EXPECT_EQ(Trimmed(Row(console, 1)), "Initializing *");
  // The message blinks in the highlight colour; the rest of the row is
  // cleared in the status background.
  EXPECT_EQ(CellAt(console.screen, 1, 1).attr, 0x80 | (1 << 4) | 14);
  // The mask 0x70 picks out the background bits, leaving text colour and blink out of the
  // comparison.
  EXPECT_EQ(CellAt(console.screen, 80, 1).attr & 0x70, 1 << 4);
  // The blank after the star is kept, so the next message can go straight in front of the history.
  EXPECT_EQ(console.StatusHistory, "Initializing * ");
}

TEST(ShowStatusTest, ThreeMessagesNewestFirstTrailInNormalColour) {
  Console console = StartedConsole();
  ShowStatus(console, "A");
  ShowStatus(console, "B");
  ShowStatus(console, "C");
  EXPECT_EQ(Trimmed(Row(console, 1)), "C * B * A *");
  EXPECT_EQ(CellAt(console.screen, 1, 1).attr, 0x80 | (1 << 4) | 14);
  EXPECT_EQ(CellAt(console.screen, 3, 1).attr, 0x80 | (1 << 4) | 14);  // its star too
  // In "C * B * A *" the newest message and its star take columns 1 to 3, so B stands at column 5.
  EXPECT_EQ(CellAt(console.screen, 5, 1).attr, (1 << 4) | 15);         // B, normal
}

TEST(ShowStatusTest, TrailFallsOffAtTheRightEdge) {
  Console console = StartedConsole();
  const std::string long_one(70, 'x');
  ShowStatus(console, long_one);
  ShowStatus(console, "Building chart");
  std::string row = Row(console, 1);
  // "Building chart * " takes 17 columns, which leaves 63 of the 80 for the older message.
  EXPECT_EQ(row, "Building chart * " + long_one.substr(0, 63));
  // Uncut, the history would be 17 + 73 = 90 characters; it is held to the screen width.
  EXPECT_EQ(console.StatusHistory.size(), 80u);
}

TEST(ShowStatusTest, MessageTooLongForTheTrailGoesOnInRowTwo) {
  Console console = StartedConsole();
  ShowStatus(console, "first");
  // With " * " the 78 characters become 81, one more than the row holds.
  const std::string message(78, 'm');
  ShowStatus(console, message);
  EXPECT_EQ(Row(console, 1), message + " *");
  EXPECT_EQ(Trimmed(Row(console, 2)), "");  // the blank after the star wraps, no trail
  EXPECT_EQ(Row(console, 2)[0], ' ');
}

TEST(ShowStatusTest, CursorAndColoursOfAPromptAreKept) {
  Console console = StartedConsole();
  SetTextColor(console.screen, 0);
  SetBackground(console.screen, 7);
  GotoXY(console.screen, 40, 22);
  // Taken after both colour calls, so it holds the prompt's black on light grey that ShowStatus
  // has to put back.
  const uint8_t attr = console.screen.attr;
  ShowStatus(console, "KORVA searching for record");
  EXPECT_EQ(WhereX(console.screen), 40);
  EXPECT_EQ(WhereY(console.screen), 22);
  EXPECT_EQ(console.screen.attr, attr);
}

TEST(ShowStatusTest, MonochromeBlinksWhiteOnLightGrey) {
  Console console = StartedConsole(7);
  ShowStatus(console, "Finished");
  EXPECT_EQ(CellAt(console.screen, 1, 1).attr, 0x80 | (7 << 4) | 15);
}

TEST(ShowBannerTest, CentredBoxWithProgramAndVersion) {
  Console console = StartedConsole();
  ShowBanner(console);
  // Ten blanks lie outside the box, which starts at column 11; the other three belong to its text.
  EXPECT_EQ(Trimmed(Row(console, 2)), std::string(10, ' ') + "   This is program KORVA Version 1.2");
  for (int y = 2; y <= 9; ++y) {
    EXPECT_EQ(CellAt(console.screen, 11, y).attr, (1 << 4) | 15) << y;
    EXPECT_EQ(CellAt(console.screen, 70, y).attr, (1 << 4) | 15) << y;
    // Columns 10 and 71 are the box's nearest neighbours and must still have the black background.
    EXPECT_EQ(CellAt(console.screen, 10, y).attr & 0x70, 0) << y;
    EXPECT_EQ(CellAt(console.screen, 71, y).attr & 0x70, 0) << y;
  }
  // The window is full width again, so later output is not confined to the box.
  EXPECT_EQ(console.screen.win_left, 1);
  EXPECT_EQ(console.screen.win_right, 80);
}

}  // namespace
