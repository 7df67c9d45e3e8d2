/*
 * Keeps a grid of character cells in memory, with a cursor, a current attribute and a window that
 * bounds writing, wrapping and scrolling. ResetScreen sizes the grid and comes before any writing.
 * Text reaches the cells by WriteChar or, for letters outside code page 437, by WriteLetters.
 * Window and cursor are held in 1-based screen coordinates, while GotoXY, WhereX and WhereY count
 * from the window's corner.
 */
#include "platform/text_screen.h"

#include <algorithm>
#include <string>

#include "platform/column_width.h"
#include "platform/cp437.h"
#include "platform/nfc.h"

namespace {

Cell& At(TextScreen& s, int x, int y) { return s.cells[(y - 1) * s.cols + (x - 1)]; }

// Rows are copied from the top down, so each is read before it is overwritten.
void ScrollWindowUp(TextScreen& s) {
  for (int y = s.win_top; y < s.win_bottom; ++y)
    for (int x = s.win_left; x <= s.win_right; ++x) At(s, x, y) = At(s, x, y + 1);
  for (int x = s.win_left; x <= s.win_right; ++x) At(s, x, s.win_bottom) = Cell{' ', s.attr};
}

void LineFeed(TextScreen& s) {
  if (s.cursor_y < s.win_bottom) {
    ++s.cursor_y;
  } else {
    ScrollWindowUp(s);
  }
}

}  // namespace

void ResetScreen(TextScreen& screen, int cols) {
  screen = TextScreen{};
  screen.cols = cols;
  screen.cells.assign(kScreenRows * cols, Cell{});
  screen.win_right = cols;
}

void SetWindow(TextScreen& s, int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > s.cols || bottom > kScreenRows || left > right ||
      top > bottom)
    return;
  s.win_left = left;
  s.win_top = top;
  s.win_right = right;
  s.win_bottom = bottom;
  s.cursor_x = left;
  s.cursor_y = top;
}

void GotoXY(TextScreen& s, int x, int y) {
  // In a window whose left edge is 10, x = 5 is screen column 14; a target outside the window
  // leaves the cursor where it was.
  int ax = s.win_left + x - 1;
  int ay = s.win_top + y - 1;
  if (x < 1 || y < 1 || ax > s.win_right || ay > s.win_bottom) return;
  s.cursor_x = ax;
  s.cursor_y = ay;
}

int WhereX(const TextScreen& s) { return s.cursor_x - s.win_left + 1; }
int WhereY(const TextScreen& s) { return s.cursor_y - s.win_top + 1; }

void SetTextColor(TextScreen& s, int color) {
  // Colours above 15 blink: 20 is stored as colour 4 with bit 0x80, and TextColorOf then gives
  // 132, which sets the same look when passed back.
  uint8_t blink = color > 15 ? 0x80 : 0;
  s.attr = static_cast<uint8_t>((s.attr & 0x70) | (color & 0x0F) | blink);
}

void SetBackground(TextScreen& s, int color) {
  s.attr = static_cast<uint8_t>((s.attr & 0x8F) | ((color & 0x07) << 4));
}

int TextColorOf(const TextScreen& s) { return s.attr & 0x8F; }
int BackgroundOf(const TextScreen& s) { return (s.attr >> 4) & 0x07; }

void WriteChar(TextScreen& s, uint8_t ch) {
  switch (ch) {
    case 13:
      s.cursor_x = s.win_left;
      return;
    case 10:
      LineFeed(s);
      return;
    case 7:
      ++s.bells;
      return;
    default:
      WriteGlyph(s, ch);
      return;
  }
}

void WriteGlyph(TextScreen& s, uint8_t ch) {
  At(s, s.cursor_x, s.cursor_y) = Cell{ch, s.attr};
  // The wrap comes at once, not with the next glyph, so filling the window's bottom right cell
  // already scrolls it.
  if (++s.cursor_x > s.win_right) {
    s.cursor_x = s.win_left;
    LineFeed(s);
  }
}

void WriteText(TextScreen& s, std::string_view text) {
  for (char c : text) WriteChar(s, static_cast<uint8_t>(c));
}

namespace {

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

int ScreenWidth(char32_t c) { return IsControl(c) ? 1 : ColumnWidth(c); }

void WriteCell(TextScreen& s, const Cell& cell) {
  At(s, s.cursor_x, s.cursor_y) = cell;
  if (++s.cursor_x > s.win_right) {
    s.cursor_x = s.win_left;
    LineFeed(s);
  }
}

}  // namespace

void WriteLetters(TextScreen& s, std::string_view utf8) {
  for (char32_t c : ComposedNfc(DecodedUtf8(utf8))) {
    const int width = ScreenWidth(c);
    if (width == 0) continue;
    std::string plain;
    AppendCp437Letter(plain, c);
    const uint8_t ch = plain.empty() ? '?' : static_cast<uint8_t>(plain[0]);
    // A letter that code page 437 has exactly is stored as a plain glyph, the same cell WriteText
    // would leave; only others carry their code point.
    if (IsControl(c) || (plain.size() == 1 && Cp437Glyph(ch) == c)) {
      WriteGlyph(s, ch);
      continue;
    }
    // Both halves of a wide letter must share a row: at column 80 of an 80-column window a blank
    // fills that cell, and the letter takes columns 1 and 2 of the next row. A one-column window
    // has no room for a right half, so none is written.
    if (width == 2 && s.win_right > s.win_left && s.cursor_x == s.win_right) WriteGlyph(s, ' ');
    WriteCell(s, Cell{ch, s.attr, c});
    if (width == 2 && s.win_right > s.win_left) WriteCell(s, Cell{' ', s.attr, kRightHalf});
  }
}

// Counts the letters alone, not the blank WriteLetters may put before a wide one at the window's
// edge.
int LetterColumns(std::u32string_view letters) {
  int columns = 0;
  for (char32_t c : letters) columns += ScreenWidth(c);
  return columns;
}

void WriteLine(TextScreen& s, std::string_view text) {
  WriteText(s, text);
  WriteChar(s, 13);
  WriteChar(s, 10);
}

void ClearWindow(TextScreen& s) {
  for (int y = s.win_top; y <= s.win_bottom; ++y)
    for (int x = s.win_left; x <= s.win_right; ++x) At(s, x, y) = Cell{' ', s.attr};
  s.cursor_x = s.win_left;
  s.cursor_y = s.win_top;
}

void ClearToEndOfLine(TextScreen& s) {
  for (int x = s.cursor_x; x <= s.win_right; ++x) At(s, x, s.cursor_y) = Cell{' ', s.attr};
}

const Cell& CellAt(const TextScreen& s, int x, int y) {
  return s.cells[(y - 1) * s.cols + (x - 1)];
}

// The view points into `scratch`, so it holds only until that is changed or reused.
std::string_view RowText(const TextScreen& s, int y, std::vector<uint8_t>& scratch) {
  scratch.resize(s.cols);
  for (int x = 1; x <= s.cols; ++x) scratch[x - 1] = CellAt(s, x, y).ch;
  return {reinterpret_cast<const char*>(scratch.data()), scratch.size()};
}

// Takes screen coordinates, whatever the window, and clips those that lie outside the screen.
void BlankCharacters(TextScreen& screen, int left, int top, int bottom) {
  for (int y = std::max(top, 1); y <= std::min(bottom, kScreenRows); ++y)
    for (int x = std::max(left, 1); x <= screen.cols; ++x)
      screen.cells[static_cast<size_t>(y - 1) * screen.cols + (x - 1)].ch = ' ';
}
