// The program's layer over the text console: the video mode and palette, the
// full-screen and centred windows, the status line with its trail of earlier
// phases, and the start-up banner. Also the keyboard calls, bound to the
// screen they echo on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/terminal.h"
#include "platform/text_screen.h"

constexpr char ProgramName[] = "KORVA";
constexpr char ProgramVersion[] = "1.2";

struct Palette {
  uint8_t BackgroundColor = 9;
  uint8_t NormalColor = 15;
  uint8_t HighlightColor = 14;
  uint8_t ErrorColor = 4;
};
constexpr Palette kColorPalette{9, 15, 14, 4};
constexpr Palette kMonochromePalette{7, 0, 15, 128};

struct Console {
  TextScreen screen;
  Terminal terminal;
  Keyboard keyboard;
  int ScreenCols = 80;
  Palette palette;
  std::string StatusHistory;
  std::string StatusTrail;  // the history before the current phase
};

// The palette for a DOS video mode: the colour set for modes 1 and 3.
Palette PaletteForMode(int video_mode);

// Fixes ScreenCols and the palette from the video mode, clears the screen to
// black, then makes BackgroundColor and NormalColor current.
void ConsoleStartup(Console& console, int video_mode);

void FullScreenWindow(Console& console);
void CenteredWindow(Console& console, uint8_t top, uint8_t height, uint8_t width);

// Writes the status line (row 1): the message blinking in the highlight
// colour, then the trail of earlier messages; cursor and colours are kept.
void ShowStatus(Console& console, std::string_view message);

// Writes the status line anew with `message` in place of the current phase,
// the trail as it was: how far a long phase is. The trail keeps the phase's
// own name.
void ShowStatusProgress(Console& console, std::string_view message);

void ShowBanner(Console& console);

// The right-hand column of the settings in use (output, mode, first person,
// start year, lines): `text` in a window of its columns, rows `top` to
// `bottom`, cleared first. Columns 60 to 79, or 20 to 39 of a 40-column
// screen.
constexpr int kResultBoxWidth = 20;
int ResultBoxLeft(const Console& console);
int ResultBoxRight(const Console& console);
void ShowResultBox(Console& console, int top, int bottom, std::string_view text);

// A 40-column screen says, on a row of its own, what size of terminal shows
// the whole screen; an 80-column one says nothing.
void ShowScreenSizeNote(Console& console);

// `name` in at most `room` cells: a name too long shows its end after
// "...", the part that tells one file from another.
std::string NameThatFits(std::string_view name, size_t room);

// `label` and `name` for a box of `rows` rows, the name as NameThatFits.
std::string BoxText(std::string_view label, std::string_view name, int rows);

// Keyboard calls on the console's screen.
std::string ReadLine(Console& console);
std::string ReadWord(Console& console);
std::optional<std::string> ReadWordOrOffered(Console& console, int offered_cells);
void WaitForKey(Console& console);
