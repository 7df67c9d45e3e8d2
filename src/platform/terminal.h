// Shows the text screen on the real terminal: ANSI/VT sequences on the normal
// screen, every cell as its code-page-437 glyph in UTF-8, PC colours as SGR.
// When standard output is no terminal but standard input is, the screen is
// drawn on the terminal (/dev/tty), so that its questions can be seen and
// answered, and the final screen is written to standard output as well.
// When neither is a terminal (or TERM is dumb) nothing is drawn while the
// program runs and the final screen is written as 25 lines of text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text_screen.h"

struct Terminal {
  bool drawing = false;      // there is a terminal that we draw on
  int fd = 1;                // where it is drawn: standard output or /dev/tty
  bool tty_opened = false;   // fd is /dev/tty, opened for drawing, closed at the end
  bool monochrome = false;   // NO_COLOR set and not empty
  int term_cols = 80, term_rows = 25;
  int video_mode = 3;        // the DOS video mode this terminal stands for

  // What the terminal shows now, row by row of the terminal (for redrawing
  // only changes); invalid after a clear.
  std::vector<Cell> shown;
  bool shown_valid = false;
  int shown_cols = 0, shown_rows = 0;  // the part of the screen that fits
  // A terminal of fewer than 25 rows shows the rows from view_top on, moved
  // only as far as needed to keep the cursor in sight.
  int view_top = 1;
  // Where the terminal's cursor stands (1-based, terminal rows); 0 when not
  // known, e.g. after a glyph in the last column.
  int at_x = 0, at_y = 0;
  // The attribute the terminal draws with now; -1 when not known.
  int drawn_attr = -1;
  std::string pending;       // bytes not yet written to the terminal
};

// Looks at standard output and input, TERM, NO_COLOR and the terminal size, and fixes
// the video mode: 3 (colour, 80 columns), 7 (monochrome), 1 or 0 (the same at
// 40 columns, for a terminal narrower than 80).
void OpenTerminal(Terminal& terminal);

// Brings the terminal up to date with the screen (only what changed), with
// the terminal cursor where the screen cursor stands, and sounds pending bells.
void DrawScreen(Terminal& terminal, TextScreen& screen);

// The terminal's contents are no longer known (the program was stopped and
// the shell wrote on it): the next draw clears it and draws everything.
void ForgetShownScreen(Terminal& terminal);

// At every end of the program: on a terminal, draws the screen a last time,
// resets the attributes and leaves the terminal cursor at column 1 of the
// screen cursor's row, or lower when that row or one below it still shows
// something, so that the shell writes over nothing the program left;
// otherwise writes the final screen to standard output as 25 lines of UTF-8
// text with trailing blanks removed. A screen drawn on /dev/tty is written
// to standard output so too, unless that is the terminal as well by then.
void FinishTerminal(Terminal& terminal, TextScreen& screen);

// The screen as 25 lines of UTF-8 text, trailing blanks removed (for the
// end-of-run dump and for tests).
std::string ScreenAsText(const TextScreen& screen);

// The SGR parameters (without ESC [ and m) that take a terminal from drawing
// with attribute `from` to drawing with `to`; `from` -1 when not known.
// Empty when nothing needs to change.
std::string SgrChange(int from, uint8_t to, bool monochrome);

// Opens the null device in place of a closed standard input, output or error,
// so that no file the program opens is taken for the keyboard or the screen.
void EnsureStandardStreams();
