#include "platform/terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/column_width.h"
#include "platform/cp437.h"
#include "platform/write_all.h"

namespace {

// The PC's colour bits are blue 1, green 2, red 4; ANSI counts red 1,
// green 2, blue 4.
constexpr uint8_t kPcToAnsiColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A run of blanks at least this long is erased in place (ECH) rather than
// written cell by cell.
constexpr int kMinEraseRun = 6;

// Unchanged cells between two changes are written again rather than
// skipped when they take no more bytes than the cursor move would.
constexpr size_t kMaxRewriteBytes = 4;

constexpr uint8_t kBlinkBit = 0x80;

int TextColorOfAttr(uint8_t attr) { return attr & 0x0F; }
int BackgroundOfAttr(uint8_t attr) { return (attr >> 4) & 0x07; }
bool BlinksAttr(uint8_t attr) { return (attr & kBlinkBit) != 0; }

// Monochrome shows three properties of an attribute.
bool MonoReverse(uint8_t attr) { return BackgroundOfAttr(attr) != 0; }
bool MonoBold(uint8_t attr) { return TextColorOfAttr(attr) >= 9; }

bool IsBlankGlyph(uint8_t ch) { return ch == ' ' || ch == 0; }

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

void AppendParam(std::string& params, int code) {
  if (!params.empty()) params += ';';
  AppendNumber(params, code);
}

int ForegroundSgr(uint8_t attr) {
  int color = TextColorOfAttr(attr);
  return (color < 8 ? 30 : 90) + kPcToAnsiColor[color & 7];
}

int BackgroundSgr(uint8_t attr) { return 40 + kPcToAnsiColor[BackgroundOfAttr(attr)]; }

// Writes every byte, waiting when the descriptor is non-blocking and going
// on after a signal (a Ctrl-C is noticed at the next wait for input).
bool WriteToTerminal(int fd, std::string_view bytes) {
  size_t written = 0;
  return WriteAll(fd, bytes, written, {.wait_when_blocked = true});
}

bool QueryTerminalSize(int fd, int& cols, int& rows) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
    return false;
  cols = size.ws_col;
  rows = size.ws_row;
  return true;
}

void Flush(Terminal& t) {
  if (t.pending.empty()) return;
  if (!WriteToTerminal(t.fd, t.pending)) t.drawing = false;  // the terminal is gone
  t.pending.clear();
}

void SetAttr(Terminal& t, uint8_t attr) {
  if (t.drawn_attr == attr) return;
  std::string params = SgrChange(t.drawn_attr, attr, t.monochrome);
  if (!params.empty()) {
    t.pending += "\x1b[";
    t.pending += params;
    t.pending += 'm';
  }
  t.drawn_attr = attr;
}

void MoveTo(Terminal& t, int x, int y) {
  if (t.at_x == x && t.at_y == y) return;
  t.pending += "\x1b[";
  if (t.at_y == y && t.at_x > 0 && t.at_x < x) {
    if (x - t.at_x > 1) AppendNumber(t.pending, x - t.at_x);
    t.pending += 'C';
  } else {
    if (y > 1 || x > 1) AppendNumber(t.pending, y);
    if (x > 1) {
      t.pending += ';';
      AppendNumber(t.pending, x);
    }
    t.pending += 'H';
  }
  t.at_x = x;
  t.at_y = y;
}

// Writes one glyph at the terminal cursor, which stands at (x, y).
void EmitGlyph(Terminal& t, uint8_t ch, int x, int y) {
  bool last_column = x == t.term_cols;
  bool bottom_right = last_column && y == t.term_rows;
  // Auto-wrap is off for the bottom-right cell, so that no terminal scrolls
  // when it is written.
  if (bottom_right) t.pending += "\x1b[?7l";
  AppendGlyphUtf8(t.pending, ch);
  if (bottom_right) t.pending += "\x1b[?7h";
  // After the last column the terminal's idea of the cursor differs from one
  // terminal to the next: the next move is absolute.
  t.at_x = last_column ? 0 : x + 1;
}

bool Erasable(const Terminal& t, const Cell& cell) {
  // Erasing fills with the background colour only: a monochrome cell in
  // reverse video has to be written.
  return IsBlankGlyph(cell.ch) && cell.letter == 0 && !(t.monochrome && MonoReverse(cell.attr));
}

bool SameLook(const Cell& a, const Cell& b) {
  return IsBlankGlyph(a.ch) && IsBlankGlyph(b.ch) && a.letter == 0 && b.letter == 0 &&
         a.attr == b.attr;
}

// The UTF-8 of the cell at (x, y) and how many cells it takes: a wide letter
// two, with its right half; a letter that has lost its other half is its
// plain form, or a blank for a right half.
int CellUtf8(const TextScreen& screen, int x, int y, int last_x, std::string& out) {
  const Cell& cell = CellAt(screen, x, y);
  if (cell.letter == 0) {
    AppendGlyphUtf8(out, cell.ch);
    return 1;
  }
  if (cell.letter == kRightHalf) {
    out += ' ';
    return 1;
  }
  if (ColumnWidth(cell.letter) < 2) {
    AppendUtf8(out, cell.letter);
    return 1;
  }
  if (x < last_x && CellAt(screen, x + 1, y).letter == kRightHalf) {
    AppendUtf8(out, cell.letter);
    return 2;
  }
  AppendGlyphUtf8(out, cell.ch);
  return 1;
}

// Writes the letter of the cell at (x, y) of the screen, at the terminal
// cursor standing at (x, terminal row y_shown); returns the cells it took.
int EmitLetter(Terminal& t, const TextScreen& screen, int x, int screen_row, int y_shown) {
  std::string bytes;
  const int cells = CellUtf8(screen, x, screen_row, t.shown_cols, bytes);
  const int last = x + cells - 1;
  const bool bottom_right = last == t.term_cols && y_shown == t.term_rows;
  if (bottom_right) t.pending += "\x1b[?7l";
  t.pending += bytes;
  if (bottom_right) t.pending += "\x1b[?7h";
  t.at_x = last == t.term_cols ? 0 : last + 1;
  return cells;
}

// The cells [from, to) of terminal row y are unchanged and drawn with the
// current attribute; writes them again when that is cheaper than moving.
bool RewriteGap(Terminal& t, const TextScreen& screen, int screen_row, int from, int to) {
  std::string bytes;
  for (int x = from; x < to; ++x) {
    const Cell& cell = CellAt(screen, x, screen_row);
    if (cell.attr != t.drawn_attr || x == t.term_cols || cell.letter != 0) return false;
    AppendGlyphUtf8(bytes, cell.ch);
    if (bytes.size() > kMaxRewriteBytes) return false;
  }
  t.pending += bytes;
  t.at_x = to;
  return true;
}

void DrawRow(Terminal& t, const TextScreen& screen, int y) {
  const int screen_row = t.view_top + y - 1;
  Cell* shown = &t.shown[static_cast<size_t>(y - 1) * t.shown_cols];
  int x = 1;
  while (x <= t.shown_cols) {
    const Cell& cell = CellAt(screen, x, screen_row);
    if (t.shown_valid && shown[x - 1] == cell) {
      ++x;
      continue;
    }
    if (Erasable(t, cell)) {
      int run = 1;
      while (x + run <= t.shown_cols && SameLook(CellAt(screen, x + run, screen_row), cell)) ++run;
      // Blanks at the end of the run that already show need no erasing.
      while (run > 1 && t.shown_valid && shown[x + run - 2] == CellAt(screen, x + run - 1, screen_row))
        --run;
      if (run >= kMinEraseRun) {
        MoveTo(t, x, y);
        SetAttr(t, cell.attr);
        t.pending += "\x1b[";
        AppendNumber(t.pending, run);
        t.pending += 'X';
        for (int i = 0; i < run; ++i) shown[x - 1 + i] = CellAt(screen, x + i, screen_row);
        x += run;
        continue;
      }
    }
    if (!(t.at_y == y && t.at_x > 0 && t.at_x < x && t.shown_valid &&
          RewriteGap(t, screen, screen_row, t.at_x, x)))
      MoveTo(t, x, y);
    SetAttr(t, cell.attr);
    if (cell.letter != 0) {
      const int cells = EmitLetter(t, screen, x, screen_row, y);
      for (int i = 0; i < cells; ++i) shown[x - 1 + i] = CellAt(screen, x + i, screen_row);
      x += cells;
      continue;
    }
    EmitGlyph(t, cell.ch, x, y);
    shown[x - 1] = cell;
    ++x;
  }
}

// Keeps the cursor's row in sight on a terminal of fewer rows than the screen.
void FollowCursor(Terminal& t, int cursor_row) {
  int last_top = kScreenRows - t.shown_rows + 1;
  if (cursor_row < t.view_top) t.view_top = cursor_row;
  if (cursor_row > t.view_top + t.shown_rows - 1) t.view_top = cursor_row - t.shown_rows + 1;
  t.view_top = std::clamp(t.view_top, 1, last_top);
}

// Starts over on a cleared terminal: at the first draw and after a resize.
void ClearTerminal(Terminal& t, const TextScreen& screen) {
  t.shown_cols = std::min(screen.cols, t.term_cols);
  t.shown_rows = std::min(kScreenRows, t.term_rows);
  t.shown.assign(static_cast<size_t>(t.shown_cols) * t.shown_rows, Cell{});
  t.shown_valid = false;
  t.pending += "\x1b[0m\x1b[H\x1b[2J";
  t.drawn_attr = -1;
  t.at_x = 1;
  t.at_y = 1;
}

bool RowIsBlank(const TextScreen& screen, int y) {
  for (int x = 1; x <= screen.cols; ++x) {
    const Cell& cell = CellAt(screen, x, y);
    if (!IsBlankGlyph(cell.ch) || BackgroundOfAttr(cell.attr) != 0) return false;
  }
  return true;
}

}  // namespace

std::string SgrChange(int from, uint8_t to, bool monochrome) {
  // From an unknown state everything is reset first; then only what differs
  // from the reset state (or from `from`) is set.
  const bool known = from >= 0;
  const uint8_t old = known ? static_cast<uint8_t>(from) : 0;
  std::string params = known ? "" : "0";
  const auto toggle = [&](bool was, bool now, int on, int off) {
    if (was != now) AppendParam(params, now ? on : off);
  };
  if (monochrome) {
    toggle(known && MonoBold(old), MonoBold(to), 1, 22);
    toggle(known && BlinksAttr(old), BlinksAttr(to), 5, 25);
    toggle(known && MonoReverse(old), MonoReverse(to), 7, 27);
    return params;
  }
  toggle(known && BlinksAttr(old), BlinksAttr(to), 5, 25);
  if (!known || TextColorOfAttr(to) != TextColorOfAttr(old)) AppendParam(params, ForegroundSgr(to));
  if (!known || BackgroundOfAttr(to) != BackgroundOfAttr(old)) AppendParam(params, BackgroundSgr(to));
  return params;
}

void OpenTerminal(Terminal& terminal) {
  terminal = Terminal{};
  const char* no_color = std::getenv("NO_COLOR");
  terminal.monochrome = no_color != nullptr && *no_color != '\0';
  const char* term = std::getenv("TERM");
  bool dumb = term != nullptr && std::strcmp(term, "dumb") == 0;
  terminal.drawing = isatty(STDOUT_FILENO) && !dumb;
  if (!terminal.drawing && !dumb && isatty(STDIN_FILENO)) {
    // Output to a file or a pipe, a user at the keyboard: the questions are
    // asked where the user sees them.
    const int fd = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
      terminal.fd = fd;
      terminal.tty_opened = true;
      terminal.drawing = true;
    }
  }
  if (terminal.drawing && !QueryTerminalSize(terminal.fd, terminal.term_cols, terminal.term_rows)) {
    terminal.term_cols = 80;
    terminal.term_rows = kScreenRows;
  }
  bool narrow = terminal.drawing && terminal.term_cols < 80;
  if (terminal.monochrome) {
    terminal.video_mode = narrow ? 0 : 7;
  } else {
    terminal.video_mode = narrow ? 1 : 3;
  }
}

void DrawScreen(Terminal& t, TextScreen& screen) {
  if (!t.drawing) {
    screen.bells = 0;  // nobody to hear them
    return;
  }
  int cols = t.term_cols, rows = t.term_rows;
  bool resized = QueryTerminalSize(t.fd, cols, rows) && (cols != t.term_cols || rows != t.term_rows);
  t.term_cols = cols;
  t.term_rows = rows;
  if (t.shown.empty() || resized || t.shown_cols != std::min(screen.cols, t.term_cols))
    ClearTerminal(t, screen);

  FollowCursor(t, screen.cursor_y);
  for (int y = 1; y <= t.shown_rows; ++y) DrawRow(t, screen, y);
  t.shown_valid = true;

  MoveTo(t, std::min(screen.cursor_x, t.shown_cols), screen.cursor_y - t.view_top + 1);
  if (screen.bells > 0) t.pending += '\a';
  screen.bells = 0;
  Flush(t);
}

void ForgetShownScreen(Terminal& terminal) { terminal.shown.clear(); }

namespace {

// The screen on /dev/tty is done with; the record of it goes to standard
// output, unless that has become the terminal (standard error, for a chart
// sent to standard output), where it would be drawn twice.
void CloseTty(Terminal& t, const TextScreen& screen) {
  if (!t.tty_opened) return;
  close(t.fd);
  t.fd = STDOUT_FILENO;
  t.tty_opened = false;
  if (!isatty(STDOUT_FILENO)) WriteToTerminal(STDOUT_FILENO, ScreenAsText(screen));
}

}  // namespace

void FinishTerminal(Terminal& t, TextScreen& screen) {
  if (!t.drawing) {
    if (t.tty_opened) {
      CloseTty(t, screen);  // the terminal went away
    } else {
      WriteToTerminal(STDOUT_FILENO, ScreenAsText(screen));
    }
    return;
  }
  DrawScreen(t, screen);
  if (!t.drawing) {
    CloseTty(t, screen);
    return;
  }
  // The shell goes on at the cursor's row, or below what the screen shows
  // from there on, so that nothing of it is written over.
  int row = screen.cursor_y;
  for (int y = kScreenRows; y >= row; --y) {
    if (!RowIsBlank(screen, y)) {
      row = y + 1;
      break;
    }
  }
  t.pending += "\x1b[0m";
  t.drawn_attr = -1;
  int y = row - t.view_top + 1;
  if (y <= t.term_rows) {
    MoveTo(t, 1, y);
  } else {
    t.at_x = 0;
    MoveTo(t, 1, t.term_rows);
    t.pending += "\r\n";  // the terminal scrolls: the program's own drawing is done
  }
  Flush(t);
  CloseTty(t, screen);
}

std::string ScreenAsText(const TextScreen& screen) {
  std::string text;
  text.reserve(static_cast<size_t>(kScreenRows) * (screen.cols + 1));
  for (int y = 1; y <= kScreenRows; ++y) {
    int last = screen.cols;
    while (last >= 1 && IsBlankGlyph(CellAt(screen, last, y).ch)) --last;
    for (int x = 1; x <= last;) x += CellUtf8(screen, x, y, screen.cols, text);
    text += '\n';
  }
  return text;
}

void EnsureStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int null_fd = open("/dev/null", O_RDWR);
    if (null_fd < 0) return;
    if (null_fd != fd) {
      dup2(null_fd, fd);
      close(null_fd);
    }
  }
}
