// Names as the positions of a chart line take them, and a line with letters
// beyond code page 437 written in UTF-8: each letter where it still shows,
// a wide letter in two positions, whatever was drawn over a letter instead.
#include "chart/name_cells.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/column_width.h"
#include "platform/utf8.h"

namespace {

struct Shown {
  std::string cp437;  // what the line's characters are
  std::string utf8;   // what a chart in UTF-8 shows
};

Shown Cells(std::string_view name, bool utf8_chart) {
  NameCells cells;
  AppendNameCells(cells, name, utf8_chart);
  ChartLine line;
  CopyCellsToLine(line, 1, cells, 0, cells.length);
  line.length = cells.length;
  Shown shown;
  shown.cp437.assign(reinterpret_cast<const char*>(line.chars.data() + 1), cells.length);
  AppendLineUtf8(shown.utf8, line, 1, cells.length);
  return shown;
}

// The columns a terminal gives UTF-8 text.
int Columns(std::string_view utf8) {
  int columns = 0;
  for (char32_t c : DecodedUtf8(utf8)) columns += ColumnWidth(c);
  return columns;
}

TEST(NameCellsTest, EachScriptInBothCharts) {
  struct Case {
    const char* name;
    const char* cp437;  // the chart in code page 437
    const char* utf8;   // the chart in UTF-8
    int positions;      // what the name takes in the UTF-8 chart
  };
  const Case cases[] = {
      {"Hans", "Hans", "Hans", 4},
      {"M\u00FCller", "M\x81ller", "M\u00FCller", 6},
      {"Mu\u0308ller", "M\x81ller", "M\u00FCller", 6},  // composed
      {"\u00D6stlund", "\x99stlund", "\u00D6stlund", 7},
      {"Wa\u0142\u0119sa", "Walesa", "Wa\u0142\u0119sa", 6},
      {"\u0418\u0432\u0430\u043D", "????", "\u0418\u0432\u0430\u043D", 4},
      {"\u5218\u79C0", "??", "\u5218\u79C0", 4},        // two wide letters
      {"Nguy\u1EC5n", "Nguyen", "Nguy\u1EC5n", 6},
      {"q\u0307\u0323", "q", "q\u0323\u0307", 1},       // marks with no letter of their own
      {"\u00FC\u0331", "\x81", "\u00FC\u0331", 1},      // a code page letter with a mark
      {"\u00FC\u0304", "u", "\u01D6", 1},                // composed into a letter it lacks
      {"George\u00A0III", "George\xFFIII", "George\u00A0III", 10},
      {"a\x1B" "b", "a?b", "a?b", 3},                   // no control code goes out
      {"a\u0085" "b", "a?b", "a?b", 3},
  };
  for (const Case& c : cases) {
    const Shown cp437 = Cells(c.name, false);
    EXPECT_EQ(cp437.cp437, c.cp437) << c.name;
    const Shown utf8 = Cells(c.name, true);
    EXPECT_EQ(utf8.utf8, c.utf8) << c.name;
    EXPECT_EQ(static_cast<int>(utf8.cp437.size()), c.positions) << c.name;
    EXPECT_EQ(Columns(utf8.utf8), c.positions) << c.name;
  }
}

TEST(NameCellsTest, WhatIsDrawnOverALetterShowsInstead) {
  NameCells cells;
  AppendNameCells(cells, "\u5218\u79C0\u0142", true);  // 刘秀ł: five positions
  ChartLine line;
  CopyCellsToLine(line, 1, cells, 0, cells.length);
  line.chars[2] = 0xC4;  // a run over the right half of 刘
  line.chars[5] = ' ';   // a blank over ł
  std::string out;
  AppendLineUtf8(out, line, 1, 5);
  EXPECT_EQ(out, " \u2500\u79C0 ");  // half a wide letter is a blank
  EXPECT_EQ(Columns(out), 5);

  // A plain text placed over letters takes their place whole.
  NameCells plain;
  AppendNameCells(plain, "??", true);
  CopyCellsToLine(line, 3, plain, 0, 2);
  out.clear();
  AppendLineUtf8(out, line, 1, 5);
  EXPECT_EQ(out, " \u2500?? ");

  // Only the positions asked for: the left half of 秀 alone is a blank.
  CopyCellsToLine(line, 1, cells, 0, cells.length);
  out.clear();
  AppendLineUtf8(out, line, 1, 3);
  EXPECT_EQ(out, "\u5218 ");

  ClearLetters(line);
  out.clear();
  AppendLineUtf8(out, line, 1, 5);
  EXPECT_EQ(out, "????l");  // the plain forms alone
}

TEST(NameCellsTest, CutAtTheLongestLineWithoutHalfALetter) {
  std::string name;
  for (int i = 0; i < 200; ++i) name += "\u5218";
  NameCells cells;
  AppendNameCells(cells, "ab", true);
  AppendNameCells(cells, name, true);
  EXPECT_EQ(cells.length, ChartLine::kMaxLength - 1);  // 2 + 126 wide letters
}

TEST(NameCellsTest, FirstGivenWord) {
  EXPECT_EQ(FirstGivenWord("Mary Ann"), "Mary");
  EXPECT_EQ(FirstGivenWord("George\u00A0III Rex"), "George\u00A0III");
  EXPECT_EQ(FirstGivenWord(""), "");
  EXPECT_EQ(FirstGivenWord(" Ann"), "");
}

}  // namespace
