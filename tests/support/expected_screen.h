// Expected screens kept as files: the glyphs of every cell and, through a
// legend of letters, their PC colours (text colour, background, blink),
// compared with what a tmux pane shows.
//
// File format (UTF-8): "#" comment lines; "legend L FG BG [blink]" lines,
// each giving letter L a PC text colour (0-15) and background (0-7); the
// line "screen" followed by one line a row, "|" + the row's glyphs + "|";
// the line "colours" followed by one line a row, "|" + a legend letter a
// cell + "|". A blank cell shows only its background: its text colour and
// blink are not compared. tmux leaves the erased cells at the end of a row
// out of its capture; their colours cannot be compared, only their glyph
// (a blank), and the pane written back shows them as "-".
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/tmux_session.h"

struct CellColours {
  int fg = 7, bg = 0;
  bool blink = false;
};

struct ExpectedScreen {
  std::map<char, CellColours> legend;
  std::vector<std::vector<std::string>> glyphs;  // rows of UTF-8 glyphs
  std::vector<std::string> colours;              // rows of legend letters
};

// Reads an expected screen; throws std::runtime_error on a malformed file.
ExpectedScreen ReadExpectedScreen(const std::string& path);

// The PC colours tmux shows for a cell (the renderer's SGR codes turned
// back: 30-37 and 90-97 the text colour, 40-47 the background; the
// terminal's defaults are light grey on black).
CellColours PcColoursOf(const PaneCell& cell);

// "" when the pane shows the expected screen; else the cells that differ
// and the pane written in the same format, ready to be read or compared.
std::string CompareScreen(const ExpectedScreen& expected, const PaneRows& pane);
