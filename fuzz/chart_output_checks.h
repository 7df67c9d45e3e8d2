// What must hold of any chart the fuzz target produces, worked out here on
// its own rather than with the chart engine's code: the heading line, then
// whole lines of exactly MaxCols characters; the year scale spelling the
// decade years of the axis; decade dots on every blank decade position; no
// OffChartMark left in a written line; and on a finished chart the same
// scale below as above. A violation aborts, so the fuzzer reports it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "chart/chart_layout.h"
#include "settings/settings.h"

namespace chart_checks {

constexpr int kScaleLines = 4;

inline void Fail() { std::abort(); }

// The year that print position `p` stands for, in signed 16-bit arithmetic.
inline int16_t AxisYear(const Settings& s, int p) {
  const int32_t offset = (p - s.LabelWidth - 1) * int32_t{s.YearsPerCol};
  const int32_t year = s.Mode == kReverse ? s.StartYear + offset : s.StartYear - offset;
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(year)));
}

inline bool IsDecade(int16_t year) { return year % 10 == 0; }

// Scale line `d` (1 to 4): digit d of every decade year, right-aligned in a
// field of four; a longer year gives its first four characters.
inline std::string ExpectedScaleLine(const Settings& s, int d) {
  std::string line(s.MaxCols, ' ');
  for (int p = s.LabelWidth + 1; p <= s.MaxCols; ++p) {
    const int16_t year = AxisYear(s, p);
    if (!IsDecade(year)) continue;
    std::string text = std::to_string(year);
    if (text.size() < 4) text.insert(0, 4 - text.size(), ' ');
    line[p - 1] = text[d - 1];
  }
  return line;
}

inline bool UsesLineChar(const Settings& s, uint8_t ch) {
  const LineChars& c = s.Chars;
  return c.VerticalChar == ch || c.ReverseCornerChar == ch || c.NormalCornerChar == ch ||
         c.BranchChar == ch || c.HorizontalChar == ch;
}

inline void CheckChartLine(const Settings& s, const std::string& line) {
  // The mark never reaches the output (unless it is one of the line
  // characters in use, which are drawn anywhere).
  if (!UsesLineChar(s, OffChartMark) && line.find(static_cast<char>(OffChartMark)) != std::string::npos)
    Fail();
  // Without a chart area (MaxCols <= LabelWidth) a line is its label alone.
  if (s.MaxCols <= s.LabelWidth) return;
  for (int p = s.LabelWidth; p <= s.MaxCols; ++p)
    if (IsDecade(AxisYear(s, p)) && line[p - 1] == ' ') Fail();  // a decade dot missing
}

inline void CheckChartOutput(const std::string& chart, const Settings& s, bool finished) {
  const size_t heading_end = chart.find("\r\n");
  if (heading_end == std::string::npos) {
    if (finished || !chart.empty()) Fail();  // no heading line
    return;
  }
  const size_t line_size = size_t{s.MaxCols} + 2;
  const size_t body = heading_end + 2;
  if ((chart.size() - body) % line_size != 0) Fail();  // a line of the wrong length
  const size_t lines = (chart.size() - body) / line_size;
  for (size_t i = 0; i < lines; ++i)
    if (chart.compare(body + i * line_size + s.MaxCols, 2, "\r\n") != 0) Fail();
  auto line_at = [&](size_t i) { return chart.substr(body + i * line_size, s.MaxCols); };

  // The top scale is written right after the heading, in one piece.
  if (lines < kScaleLines) Fail();
  for (int d = 1; d <= kScaleLines; ++d)
    if (line_at(d - 1) != ExpectedScaleLine(s, d)) Fail();

  const size_t chart_lines_end = finished ? lines - kScaleLines : lines;
  if (finished && lines < 2 * kScaleLines) Fail();
  for (size_t i = kScaleLines; i < chart_lines_end; ++i) CheckChartLine(s, line_at(i));
  if (finished)
    for (int d = 1; d <= kScaleLines; ++d)
      if (line_at(chart_lines_end + d - 1) != ExpectedScaleLine(s, d)) Fail();
}

}  // namespace chart_checks
