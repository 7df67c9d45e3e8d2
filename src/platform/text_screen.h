// The text screen the program draws on: 25 rows of ScreenCols cells, each a
// code-page-437 character and a PC attribute, with the window rules of the DOS
// console. It lives in memory; the terminal (terminal.h) shows it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int kScreenRows = 25;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;  // bits 0-3 text colour, 4-6 background, 7 blink
  // A letter of a name beyond code page 437 (Ł, И, 刘), which the terminal
  // shows instead of `ch`, its plain form; 0 for none. A wide letter takes
  // two cells: its right half holds kRightHalf.
  char32_t letter = 0;
  bool operator==(const Cell&) const = default;
};
constexpr char32_t kRightHalf = 0xFFFFFFFF;

struct TextScreen {
  int cols = 80;  // 40 or 80
  std::vector<Cell> cells = std::vector<Cell>(kScreenRows * 80);
  // The current window, in absolute 1-based screen coordinates.
  int win_left = 1, win_top = 1, win_right = 80, win_bottom = kScreenRows;
  // The cursor, in absolute 1-based screen coordinates, always in the window.
  int cursor_x = 1, cursor_y = 1;
  uint8_t attr = 0x07;
  int bells = 0;  // bells rung and not yet sounded by the terminal
};

// A fresh black screen of `cols` columns with the full-screen window.
void ResetScreen(TextScreen& screen, int cols);

// Sets the window (absolute coordinates). A window that does not lie wholly
// on the screen is ignored; a valid one puts the cursor at its top left.
void SetWindow(TextScreen& screen, int left, int top, int right, int bottom);

// Moves the cursor to window-relative (x, y); a place outside the window is
// ignored.
void GotoXY(TextScreen& screen, int x, int y);
int WhereX(const TextScreen& screen);  // window-relative
int WhereY(const TextScreen& screen);

// A text colour above 15 gives its low four bits, blinking.
void SetTextColor(TextScreen& screen, int color);
// Only the low three bits of a background count.
void SetBackground(TextScreen& screen, int color);
int TextColorOf(const TextScreen& screen);  // 0-15, plus 128 when blinking
int BackgroundOf(const TextScreen& screen);

// Writes at the cursor: CR returns to the window's left edge, LF moves down a
// row, 7 rings the bell; every other code is drawn. Passing the right edge
// goes on at the next row (at once, as on DOS); passing the bottom row
// scrolls the window up.
void WriteChar(TextScreen& screen, uint8_t ch);
// Draws `ch` as its glyph at the cursor, also the codes WriteChar acts on
// (the echo of typed text shows what was typed), and moves on as WriteChar.
void WriteGlyph(TextScreen& screen, uint8_t ch);
void WriteText(TextScreen& screen, std::string_view text);
// Writes a name in UTF-8 as WriteGlyph writes each character: every letter
// as it is, composed (a wide one in two cells, moving to the next row first
// when only one is left), a mark that no letter takes dropped, a control
// code as '?'.
void WriteLetters(TextScreen& screen, std::string_view utf8);
// The columns WriteLetters takes for it.
int LetterColumns(std::u32string_view letters);
// The text, then a carriage return and a line feed.
void WriteLine(TextScreen& screen, std::string_view text = {});

// Both fill with blanks in the current colours (the current background).
void ClearWindow(TextScreen& screen);       // and puts the cursor at the top left
void ClearToEndOfLine(TextScreen& screen);  // the cursor stays

// Blanks the characters of the cells from column `left` to the screen's
// right edge on rows `top` to `bottom` (absolute), keeping their colours:
// what was written there goes, the look of the rows stays.
void BlankCharacters(TextScreen& screen, int left, int top, int bottom);

// The cell at absolute (x, y), 1-based.
const Cell& CellAt(const TextScreen& screen, int x, int y);
// Row y (1-based) as its characters.
std::string_view RowText(const TextScreen& screen, int y, std::vector<uint8_t>& scratch);
