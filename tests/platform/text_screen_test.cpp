// The in-memory text screen: the DOS window rules (setting, positioning,
// wrap, scroll, clearing), the control codes it acts on, and the colours.
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A 40-column screen filled with dots (so that every cell a rule touches
// shows), with the window set to columns 3 to 8, rows 2 to 4.
TextScreen DottedScreenWithWindow() {
  TextScreen screen;
  ResetScreen(screen, 40);
  // Only the characters change, so a dot afterwards means an untouched cell and a space means one
  // that a scroll or a clear has blanked.
  for (Cell& cell : screen.cells) cell.ch = '.';
  // The arguments are left, top, right, bottom, all inclusive, which gives six columns by three
  // rows. Setting the window also moves the cursor to (3, 2), where each case starts.
  SetWindow(screen, 3, 2, 8, 4);
  return screen;
}

// Columns 1 to 10 of rows 1 to 5.
std::vector<std::string> Corner(const TextScreen& screen) {
  std::vector<std::string> rows;
  for (int y = 1; y <= 5; ++y) {
    std::string row;
    // CellAt counts from the screen's corner whatever the window is, so the rows include a border
    // of dots around the window, where a write that spills over would show.
    for (int x = 1; x <= 10; ++x) row += static_cast<char>(CellAt(screen, x, y).ch);
    rows.push_back(row);
  }
  return rows;
}

struct WindowCase {
  const char* what;
  std::function<void(TextScreen&)> act;
  std::vector<std::string> corner;  // columns 1-10, rows 1-5 afterwards
  int cursor_x, cursor_y;           // absolute
};

TEST(TextScreenTest, WindowRules) {
  const std::vector<WindowCase> cases = {
      {"a valid window puts the cursor at its top left", [](TextScreen&) {},
       {"..........", "..........", "..........", "..........", ".........."}, 3, 2},
      {"positions are counted within the window",
       [](TextScreen& s) {
         // Column 2, row 3 of the window is absolute (3 + 2 - 1, 2 + 3 - 1) = (4, 4); the two
         // letters then leave the cursor at column 6.
         GotoXY(s, 2, 3);
         WriteText(s, "ab");
       },
       {"..........", "..........", "..........", "...ab.....", ".........."}, 6, 4},
      {"a position outside the window is ignored",
       [](TextScreen& s) {
         // This valid move goes to absolute (4, 3). The next three each break one bound (column 7
         // of 6, row 4 of 3, column 0) and must leave the cursor there instead of clamping it.
         GotoXY(s, 2, 2);
         GotoXY(s, 7, 1);
         GotoXY(s, 1, 4);
         GotoXY(s, 0, 1);
         WriteText(s, "x");
       },
       {"..........", "..........", "...x......", "..........", ".........."}, 5, 3},
      {"writing past the right edge goes on at the next row",
       [](TextScreen& s) { WriteText(s, "abcdefgh"); },
       {"..........", "..abcdef..", "..gh......", "..........", ".........."}, 5, 3},
      {"writing the last column moves the cursor to the next row at once",
       [](TextScreen& s) { WriteText(s, "abcdef"); },
       {"..........", "..abcdef..", "..........", "..........", ".........."}, 3, 3},
      {"writing the last cell of the window scrolls at once",
       [](TextScreen& s) {
         // Window row 3 is the bottom row, absolute 4. The sixth letter fills column 8, so the
         // text moves up to row 3 and the cursor waits on a blank row 4.
         GotoXY(s, 1, 3);
         WriteText(s, "uvwxyz");
       },
       {"..........", "..........", "..uvwxyz..", "..      ..", ".........."}, 3, 4},
      {"a line feed on the bottom row scrolls the window only",
       [](TextScreen& s) {
         // The three lines fill rows 2 to 4, and the line feed after "three" pushes "one" out.
         // "two" keeps the dots behind it because its row is moved whole, while "four" is written
         // on a freshly blanked row.
         WriteLine(s, "one");
         WriteLine(s, "two");
         WriteLine(s, "three");
         WriteText(s, "four");
       },
       {"..........", "..two.....", "..three...", "..four  ..", ".........."}, 7, 4},
      {"carriage return goes to the window's left edge, line feed one row down",
       [](TextScreen& s) {
         WriteText(s, "abc\r");
         // X replaces the a at column 3. The line feed keeps column 4, so Y lands below the b and
         // not at the window's left edge.
         WriteText(s, "X\nY");
       },
       {"..........", "..Xbc.....", "...Y......", "..........", ".........."}, 5, 3},
      {"the bell is not drawn",
       [](TextScreen& s) { WriteText(s, "a\ab"); },
       {"..........", "..ab......", "..........", "..........", ".........."}, 5, 2},
      {"clearing the window fills it and puts the cursor at its top left",
       [](TextScreen& s) {
         // Moves the cursor away from the top left first, so that its return there must come from
         // the clearing.
         GotoXY(s, 3, 3);
         ClearWindow(s);
       },
       {"..........", "..      ..", "..      ..", "..      ..", ".........."}, 3, 2},
      {"clearing to the end of the line stops at the window's edge",
       [](TextScreen& s) {
         // This is absolute (6, 3): columns 6 to 8 are blanked and the cursor does not move.
         GotoXY(s, 4, 2);
         ClearToEndOfLine(s);
       },
       {"..........", "..........", ".....   ..", "..........", ".........."}, 6, 3},
      {"a window off the screen is ignored",
       [](TextScreen& s) {
         // Takes the cursor off the top left, so a wrongly accepted window would show by moving
         // it. Each call below breaks one rule: left below 1, right above 40, bottom above 25,
         // left past right, top past bottom.
         WriteText(s, "a");
         SetWindow(s, 0, 1, 5, 5);
         SetWindow(s, 1, 1, 41, 5);
         SetWindow(s, 1, 1, 5, 26);
         SetWindow(s, 5, 1, 4, 5);
         SetWindow(s, 1, 5, 5, 4);
         WriteText(s, "b");
       },
       {"..........", "..ab......", "..........", "..........", ".........."}, 5, 2},
      {"the whole screen as window reaches column 40",
       [](TextScreen& s) {
         SetWindow(s, 1, 1, 40, 25);
         // The a goes into column 40, outside the compared corner, and wraps at once, so only the
         // b on row 2 is seen.
         GotoXY(s, 40, 1);
         WriteText(s, "ab");
       },
       {"..........", "b.........", "..........", "..........", ".........."}, 2, 2},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.what);
    TextScreen screen = DottedScreenWithWindow();
    c.act(screen);
    EXPECT_EQ(Corner(screen), c.corner);
    EXPECT_EQ(screen.cursor_x, c.cursor_x);
    EXPECT_EQ(screen.cursor_y, c.cursor_y);
  }
}

TEST(TextScreenTest, BellsAreCountedForTheTerminal) {
  TextScreen screen;
  ResetScreen(screen, 80);
  WriteText(screen, "\aCan't open \a");
  EXPECT_EQ(screen.bells, 2);
}

TEST(TextScreenTest, EveryOtherControlCodeIsDrawnAsItsGlyph) {
  TextScreen screen;
  ResetScreen(screen, 80);
  // Built from a list of characters because a string made from a literal would end at the leading
  // zero. Codes 7, 10 and 13 are left out, as WriteText acts on them.
  const std::string codes = {'\x00', '\x01', '\x08', '\x09', '\x0C', '\x1A', '\x1B', '\x7F'};
  WriteText(screen, codes);
  for (size_t i = 0; i < codes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(CellAt(screen, static_cast<int>(i) + 1, 1).ch, static_cast<uint8_t>(codes[i]));
  }
  // One column per code: backspace and tab also advance the cursor by exactly one.
  EXPECT_EQ(screen.cursor_x, static_cast<int>(codes.size()) + 1);
}

TEST(TextScreenTest, WriteGlyphDrawsEvenTheCodesWriteCharActsOn) {
  TextScreen screen;
  ResetScreen(screen, 80);
  for (uint8_t ch : {7, 10, 13}) WriteGlyph(screen, ch);
  EXPECT_EQ(CellAt(screen, 1, 1).ch, 7);
  EXPECT_EQ(CellAt(screen, 2, 1).ch, 10);
  EXPECT_EQ(CellAt(screen, 3, 1).ch, 13);
  EXPECT_EQ(screen.cursor_x, 4);
  EXPECT_EQ(screen.bells, 0);
}

TEST(TextScreenTest, WritingTheBottomRightCellOfTheScreenScrollsIt) {
  TextScreen screen;
  ResetScreen(screen, 80);
  GotoXY(screen, 1, 1);
  WriteText(screen, "top");
  GotoXY(screen, 80, 25);
  WriteText(screen, "z");
  // The scroll brings the blank row 2 up to row 1, and the z from row 25 to row 24.
  EXPECT_EQ(CellAt(screen, 1, 1).ch, ' ');  // "top" scrolled off
  EXPECT_EQ(CellAt(screen, 80, 24).ch, 'z');
  EXPECT_EQ(screen.cursor_x, 1);
  EXPECT_EQ(screen.cursor_y, 25);
}

// The attribute holds the text colour in its low four bits, the background in the next three and
// blinking in the top bit. Text 142 with background 9 gives 0x80 + 0x10 + 0x0E = 0x9E. Text 20 is
// above 15, so it keeps 4 and blinks, and reads back as 128 + 4 = 132, not as 20.
struct ColorCase {
  int text, background;
  uint8_t attr;
  int text_of, background_of;
};

TEST(TextScreenTest, ColourNumbersAsTheDosConsoleTakesThem) {
  const std::vector<ColorCase> cases = {
      {15, 1, 0x1F, 15, 1},
      {14 + 128, 9, 0x9E, 142, 1},  // blinking yellow; 9 as a background is blue
      {128, 7, 0xF0, 128, 7},       // blinking black
      {20, 15, 0xF4, 132, 7},       // above 15: low four bits, blinking
      {0, 8, 0x00, 0, 0},
  };
  for (const ColorCase& c : cases) {
    SCOPED_TRACE(c.text);
    TextScreen screen;
    ResetScreen(screen, 80);
    SetTextColor(screen, c.text);
    // Set after the text colour, so this must leave the text and blink bits as they are.
    SetBackground(screen, c.background);
    EXPECT_EQ(screen.attr, c.attr);
    EXPECT_EQ(TextColorOf(screen), c.text_of);
    EXPECT_EQ(BackgroundOf(screen), c.background_of);
  }
}

TEST(TextScreenTest, ClearingAndScrollingUseTheCurrentColours) {
  TextScreen screen;
  ResetScreen(screen, 80);
  SetWindow(screen, 10, 5, 20, 6);
  SetBackground(screen, 1);
  SetTextColor(screen, 15);
  ClearWindow(screen);
  EXPECT_EQ(CellAt(screen, 10, 5), (Cell{' ', 0x1F}));
  EXPECT_EQ(CellAt(screen, 20, 6), (Cell{' ', 0x1F}));
  EXPECT_EQ(CellAt(screen, 9, 5), (Cell{' ', 0x07}));  // outside: untouched
  EXPECT_EQ(CellAt(screen, 21, 6), (Cell{' ', 0x07}));

  // Only the background changes: text 15 stays, which makes the attribute 0x4F. Window column 5 is
  // absolute 14, so column 13 keeps the earlier 0x1F.
  SetBackground(screen, 4);
  GotoXY(screen, 5, 1);
  ClearToEndOfLine(screen);
  EXPECT_EQ(CellAt(screen, 13, 5).attr, 0x1F);
  EXPECT_EQ(CellAt(screen, 14, 5).attr, 0x4F);
  EXPECT_EQ(CellAt(screen, 20, 5).attr, 0x4F);
  EXPECT_EQ(CellAt(screen, 21, 5).attr, 0x07);

  SetBackground(screen, 2);
  // The window has two rows, so this is its bottom one, absolute (10, 6). The line feed after the
  // x lifts it to row 5.
  GotoXY(screen, 1, 2);
  WriteLine(screen, "x");  // scrolls: the new bottom row takes the current colours
  EXPECT_EQ(CellAt(screen, 10, 6), (Cell{' ', 0x2F}));
  EXPECT_EQ(CellAt(screen, 10, 5), (Cell{'x', 0x2F}));
}

TEST(TextScreenTest, BlankCharactersKeepsTheColours) {
  TextScreen screen;
  ResetScreen(screen, 80);
  SetBackground(screen, 1);
  GotoXY(screen, 10, 23);
  // Nine characters from column 10 end at column 18, so the blanking from column 15 cuts through
  // the text.
  WriteText(screen, "left over");
  GotoXY(screen, 70, 24);
  WriteText(screen, "and more");
  // Blanks from column 15 to the right on rows 23 and 24, changing characters only.
  BlankCharacters(screen, 15, 23, 24);
  EXPECT_EQ(CellAt(screen, 10, 23), (Cell{'l', 0x17}));  // left of the column: kept
  EXPECT_EQ(CellAt(screen, 15, 23), (Cell{' ', 0x17}));
  EXPECT_EQ(CellAt(screen, 18, 23), (Cell{' ', 0x17}));
  EXPECT_EQ(CellAt(screen, 77, 24), (Cell{' ', 0x17}));
  // Never written to, so it still has the colours of the reset. The current 0x17 here would mean
  // that blanking paints colours as clearing does.
  EXPECT_EQ(CellAt(screen, 80, 24), (Cell{' ', 0x07}));
}

}  // namespace
