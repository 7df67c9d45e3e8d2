#include "ui/console.h"

#include <algorithm>

Palette PaletteForMode(int video_mode) {
  return (video_mode == 1 || video_mode == 3) ? kColorPalette : kMonochromePalette;
}

void ConsoleStartup(Console& console, int video_mode) {
  // Set before the calls below, which size the screen and its window from it.
  console.ScreenCols = video_mode < 2 ? 40 : 80;
  console.palette = PaletteForMode(video_mode);
  console.StatusHistory.clear();
  console.StatusTrail.clear();
  ResetScreen(console.screen, console.ScreenCols);
  FullScreenWindow(console);
  SetBackground(console.screen, 0);
  ClearWindow(console.screen);
  SetBackground(console.screen, console.palette.BackgroundColor);
  SetTextColor(console.screen, console.palette.NormalColor);
}

void FullScreenWindow(Console& console) {
  SetWindow(console.screen, 1, 1, console.ScreenCols, kScreenRows);
}

void CenteredWindow(Console& console, uint8_t top, uint8_t height, uint8_t width) {
  int cols = console.ScreenCols;
  // A window wider than a 40-column screen is clipped to it: ignored, it
  // would leave its contents to be drawn over the whole screen.
  const int fitted = std::min<int>(width, cols);
  SetWindow(console.screen, (cols - fitted + 2) / 2, top, (fitted + cols) / 2, top + height - 1);
}

namespace {

// The status line: `message` blinking in the highlight colour, then `trail`
// as far as it fits; cursor and colours are kept.
void DrawStatusLine(Console& console, std::string_view message, std::string_view trail) {
  // Cursor and colours are saved but not the window, so the full-screen window must be current for
  // the text to land on the screen's top row.
  TextScreen& screen = console.screen;
  const int saved_x = screen.cursor_x, saved_y = screen.cursor_y;
  const uint8_t saved_attr = screen.attr;

  // Adding 128 to a text colour sets the DOS blink bit.
  SetTextColor(screen, console.palette.HighlightColor + 128);
  SetBackground(screen, console.palette.BackgroundColor);
  GotoXY(screen, 1, 1);
  ClearToEndOfLine(screen);
  WriteText(screen, message);
  WriteText(screen, " * ");
  SetTextColor(screen, console.palette.NormalColor);
  // The 3 is the length of " * ". An 18-character message on 80 columns leaves 59 for the trail;
  // with no room left the trail is skipped, as a negative room would turn into a huge size_t.
  int room = console.ScreenCols - static_cast<int>(message.size()) - 3;
  if (room > 0) WriteText(screen, trail.substr(0, std::min<size_t>(room, trail.size())));

  screen.cursor_x = saved_x;
  screen.cursor_y = saved_y;
  screen.attr = saved_attr;
  // Phases that take time wait for nothing; show their name now.
  DrawScreen(console.terminal, screen);
}

}  // namespace

namespace {

// The cells of a box of `rows` rows that text may take: all but the last,
// which would move the cursor past the box and scroll it.
size_t BoxCells(int rows) { return static_cast<size_t>(rows * kResultBoxWidth - 1); }

// Where a 40-column screen says that a larger terminal shows it all: a row
// that neither the banner's text nor the statistics take.
constexpr int kScreenSizeNoteRow = 7;
constexpr char kScreenSizeNote[] = "A terminal of 80 x 25 shows it all.";

}  // namespace

int ResultBoxLeft(const Console& console) { return console.ScreenCols - kResultBoxWidth; }
int ResultBoxRight(const Console& console) { return console.ScreenCols - 1; }

void ShowScreenSizeNote(Console& console) {
  if (console.ScreenCols >= 80) return;
  TextScreen& screen = console.screen;
  const int x = WhereX(screen), y = WhereY(screen);
  FullScreenWindow(console);
  const int size = static_cast<int>(std::string_view(kScreenSizeNote).size());
  GotoXY(screen, (console.ScreenCols - size) / 2 + 1, kScreenSizeNoteRow);
  WriteText(screen, kScreenSizeNote);
  GotoXY(screen, x, y);
}

void ShowResultBox(Console& console, int top, int bottom, std::string_view text) {
  SetWindow(console.screen, ResultBoxLeft(console), top, ResultBoxRight(console), bottom);
  ClearWindow(console.screen);
  WriteText(console.screen, text.substr(0, BoxCells(bottom - top + 1)));
  FullScreenWindow(console);
}

std::string NameThatFits(std::string_view name, size_t room) {
  constexpr std::string_view kCut = "...";
  if (name.size() <= room) return std::string(name);
  const size_t kept = room > kCut.size() ? room - kCut.size() : 0;
  return std::string(kCut).append(name.substr(name.size() - kept));
}

std::string BoxText(std::string_view label, std::string_view name, int rows) {
  const size_t cells = BoxCells(rows);
  return std::string(label).append(
      NameThatFits(name, cells > label.size() ? cells - label.size() : 0));
}

void ShowStatus(Console& console, std::string_view message) {
  // Copied before the new message goes in front, so the trail does not repeat the phase being
  // shown.
  console.StatusTrail = console.StatusHistory;
  std::string history(message);
  history += " * ";
  history += console.StatusHistory;
  // Text beyond the screen's width could not be shown, so the history stays bounded; the minimum
  // keeps resize from padding a short one with null characters.
  history.resize(std::min<size_t>(history.size(), console.ScreenCols));
  console.StatusHistory = std::move(history);
  DrawStatusLine(console, message, console.StatusTrail);
}

void ShowStatusProgress(Console& console, std::string_view message) {
  DrawStatusLine(console, message, console.StatusTrail);
}

void ShowBanner(Console& console) {
  CenteredWindow(console, 2, 8, 60);
  SetBackground(console.screen, console.palette.BackgroundColor);
  SetTextColor(console.screen, console.palette.NormalColor);
  ClearWindow(console.screen);
  WriteText(console.screen, "   This is program ");
  WriteText(console.screen, ProgramName);
  WriteText(console.screen, " Version ");
  WriteText(console.screen, ProgramVersion);
  WriteLine(console.screen);
  FullScreenWindow(console);
  ShowScreenSizeNote(console);
}

// The three-argument overload does the reading, so this is not a call to itself.
std::string ReadLine(Console& console) {
  return ReadLine(console.keyboard, console.screen, console.terminal);
}

std::string ReadWord(Console& console) {
  return ReadWord(console.keyboard, console.screen, console.terminal);
}

// No value means the offer was taken; offered_cells is the length of the offer the caller has
// already written in the field.
std::optional<std::string> ReadWordOrOffered(Console& console, int offered_cells) {
  return ReadWordOrOffered(console.keyboard, console.screen, console.terminal, offered_cells);
}

void WaitForKey(Console& console) {
  WaitForKey(console.keyboard, console.screen, console.terminal);
}
