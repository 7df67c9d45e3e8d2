// A name as the positions of a chart line take it: for a chart in code page
// 437 its CP437 letters, one position each (ü as ü, ł as l); for a chart in
// UTF-8 its letters as written, composed (NFC), a wide letter (刘) taking
// two positions and a mark no position, so that the columns line up in a
// terminal. A letter the position's CP437 character cannot show is kept
// beside it (LetterCell).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "chart/chart_state.h"
#include "chart/short_copy.h"

// NameCells is in chart_state.h: the chart keeps one for the text of the
// person it draws.

// AppendNameCells for a name that is not plain printable ASCII, or cells
// that keep letters.
void AppendOtherNameCells(NameCells& cells, std::string_view utf8, bool utf8_chart,
                          Cp437Names* known);

// Whether every character of the name is printable ASCII, one position as
// it is.
inline bool IsPlainName(std::string_view utf8) {
  return std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= ' ' && c < 0x7F; });
}

// Appends the name `utf8`, cut at ChartLine::kMaxLength positions; the
// letters of a name for a chart in code page 437 are looked up in `known`
// where it is given. Inline for most names, plain printable ASCII, which
// go as they are: the chart appends one or two for every person.
inline void AppendNameCells(NameCells& cells, std::string_view utf8, bool utf8_chart,
                            Cp437Names* known = nullptr) {
  if (cells.has_letters || !IsPlainName(utf8)) {
    AppendOtherNameCells(cells, utf8, utf8_chart, known);
    return;
  }
  const int count = std::max(
      std::min(static_cast<int>(utf8.size()), ChartLine::kMaxLength - cells.length), 0);
  CopyShort(cells.chars + cells.length, reinterpret_cast<const uint8_t*>(utf8.data()), count);
  cells.length += count;
}

// The first of given names: up to the first blank (a no-break space keeps
// two words one name).
std::string_view FirstGivenWord(std::string_view given);

// The letters part of CopyCellsToLine and ClearLetters, out of the way of
// the characters, which every chart line and person copies.
void CopyLettersToLine(ChartLine& line, int at, const NameCells& cells, int from, int count);
void ForgetLetters(ChartLine& line);

// The line's characters from `at` on become those of `cells`, `count` of
// them, and its letters with them; letters of an earlier text there go.
inline void CopyCellsToLine(ChartLine& line, int at, const NameCells& cells, int from,
                            int count) {
  if (count <= 0) return;
  CopyShort(line.chars.data() + at, cells.chars + from, count);
  if (cells.has_letters || line.has_letters) CopyLettersToLine(line, at, cells, from, count);
}

// Forgets the line's letters (a new line).
inline void ClearLetters(ChartLine& line) {
  if (line.has_letters) ForgetLetters(line);
}

// Positions `first` to `first + count - 1` of a line in UTF-8: each letter
// where it still shows, every other character as its glyph. Half a wide
// letter, the other half drawn over, is a blank.
void AppendLineUtf8(std::string& out, const ChartLine& line, int first, int count);
