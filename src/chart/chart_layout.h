// What the settings fix for every line of a chart, worked out once instead of
// for every line or person: the character classes of the line-drawing set in
// use, the far ends of the time axis, the positions that carry decade dots
// and the four lines of the year scale.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "settings/settings.h"

// Character 174, never printed: stands at the first chart column in place of
// a person whose text lies wholly left of the chart.
constexpr uint8_t OffChartMark = 174;

// Bits of ChartLayout::classes, one for each character class a step of the
// line composition tests a chart position against.
enum CharClassBit : uint8_t {
  kLineMarkBit = 1,       // left alone by the Normal clearing; no cut in Reverse
  kRunGroundBit = 2,      // what a run turns into HorizontalChar
  kEdgeRunGroundBit = 4,  // what the run from the right edge turns
  kCornerGroundBit = 8,   // where a corner may be drawn
};

struct ChartLayout {
  // The settings this layout was worked out for.
  bool built = false;
  uint8_t Mode = 0, YearsPerCol = 0, MaxCols = 0, LabelWidth = 0;
  int16_t StartYear = 0;
  LineChars Chars;

  // Class bits of every character code under the LineChars in use.
  std::array<uint8_t, 256> classes{};
  // The five line marks, for the clearing loop that runs on every person.
  std::array<uint8_t, 5> line_marks{};

  // False when MaxCols <= LabelWidth. Such settings leave no chart area, and
  // a chart is then its labels alone, cut to MaxCols: no person's text, no
  // run (the run from the right edge would otherwise draw over the label's
  // blanks), no dot, and blank scale lines. Connections are still taken and
  // freed, they just never show.
  bool has_chart_area = false;
  int16_t first_column = 1;  // LabelWidth + 1, the column of StartYear

  // The farthest year still drawn: StartYear - YearsPerCol * MaxCols in
  // Normal mode, StartYear + YearsPerCol * MaxCols in Reverse mode. The
  // product passes the 16-bit range when YearsPerCol is above 128, and the
  // difference can for a start year far from 0; so both are taken in 32
  // bits, where a wrapped value would hide persons who stand on the chart
  // (255 years a column on 255 columns would draw nobody born before
  // StartYear + 511). Wherever 16 bits hold them the result is the same.
  // The axis years of the dots and the scale stay 16-bit years: past
  // -32768 or 32767 they wrap round, as the column arithmetic does.
  int32_t far_year = 0;

  // The positions from LabelWidth to MaxCols whose axis year is a multiple
  // of 10, in increasing order.
  std::array<uint8_t, 256> decade_positions{};
  int decade_count = 0;
  // The same positions as a mask over the line, for the dots to be set over
  // a whole line at once: at each of them the bits that turn a blank into a
  // dot, 0 elsewhere.
  std::array<uint8_t, 256> decade_mask{};

  // The four lines of the year scale, each MaxCols characters and a line end;
  // the top and the bottom scale are the same bytes.
  std::string year_scale;
};

// Works the layout out for `settings`.
void BuildLayout(ChartLayout& layout, const Settings& settings);

inline bool LayoutMatches(const ChartLayout& layout, const Settings& s) {
  const LineChars& a = layout.Chars;
  const LineChars& b = s.Chars;
  return layout.built && layout.Mode == s.Mode && layout.YearsPerCol == s.YearsPerCol &&
         layout.MaxCols == s.MaxCols && layout.LabelWidth == s.LabelWidth &&
         layout.StartYear == s.StartYear && a.VerticalChar == b.VerticalChar &&
         a.ReverseCornerChar == b.ReverseCornerChar && a.NormalCornerChar == b.NormalCornerChar &&
         a.BranchChar == b.BranchChar && a.HorizontalChar == b.HorizontalChar;
}

// The layout for `settings`, worked out again only when they changed (they
// do not while a chart is drawn; tests change them between charts).
inline const ChartLayout& LayoutFor(ChartLayout& layout, const Settings& settings) {
  if (!LayoutMatches(layout, settings)) BuildLayout(layout, settings);
  return layout;
}

inline bool IsLineMark(const ChartLayout& layout, uint8_t ch) {
  return (layout.classes[ch] & kLineMarkBit) != 0;
}
inline bool IsRunGround(const ChartLayout& layout, uint8_t ch) {
  return (layout.classes[ch] & kRunGroundBit) != 0;
}
inline bool IsEdgeRunGround(const ChartLayout& layout, uint8_t ch) {
  return (layout.classes[ch] & kEdgeRunGroundBit) != 0;
}
inline bool IsCornerGround(const ChartLayout& layout, uint8_t ch) {
  return (layout.classes[ch] & kCornerGroundBit) != 0;
}
