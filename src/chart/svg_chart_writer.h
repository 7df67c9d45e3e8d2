// The chart as an SVG 1.1 picture, on the grid of the text chart: one row
// for each line the text chart writes (the heading, the scale lines, the
// chart lines), one column for each print position. Each person is a marker
// at the column of his year with his text beside it and a tooltip; runs and
// connections are lines, decades lines across the chart. Written as the
// chart goes, like the text: nothing of it is held but the line at hand.
// Self-contained (no script, no external font or style) and UTF-8 whatever
// bytes the names hold.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_writer.h"
#include "chart/svg_text.h"
#include "database/database_file.h"
#include "platform/output_file.h"
#include "settings/settings.h"

// The grid, in the picture's own units (pixels).
constexpr int kSvgColumnWidth = 9;
constexpr int kSvgRowHeight = 16;
constexpr int kSvgMarginX = 6;
constexpr int kSvgMarginY = 4;
// The x of print position `p` (its left edge: a person's marker, a decade
// line and a connection stand there).
constexpr int SvgColumnX(int p) { return kSvgMarginX + (p - 1) * kSvgColumnWidth; }
// The top and the middle of row `row`; row 0 is the heading, rows 1 to 4
// the scale, the chart lines follow as in the text chart.
constexpr int SvgRowTop(int row) { return kSvgMarginY + row * kSvgRowHeight; }
constexpr int SvgRowY(int row) { return SvgRowTop(row) + kSvgRowHeight / 2; }

class SvgChartWriter : public ChartWriter {
 public:
  // The records of the persons drawn are read again from `db` for their
  // tooltips. The picture's height is written over at the end where the
  // output allows it (a regular file); elsewhere it stays as first written:
  // room for `known_lines` chart lines when the number is known before the
  // chart is written, for the longest chart when it is not (0).
  SvgChartWriter(OutputFile& out, const Database& db, const Settings& settings,
                 uint32_t known_lines = 0);

  bool WantsDetails() const override { return true; }
  void Heading(const ChartHeading& heading) override;
  void YearScale(const ChartLayout& layout) override;
  void Line(const ChartLayout& layout, ChartLineContent& line) override;
  void End() override;

 private:
  void DecadeLines(const ChartLayout& layout);
  void Label(const ChartLineContent& line);
  void Strokes(const ChartLayout& layout, const ChartLineContent& line);
  void CloseVerticals(int y);
  void Person(const PersonPlaced& person, std::string_view shown);
  void Legend();
  void Flush();

  OutputFile& out_;
  const Database& db_;
  const Settings& settings_;
  uint32_t known_lines_;
  SvgText text_;  // the part being composed, passed on when it grows
  SvgText path_;  // the strokes of the line at hand
  // The columns whose connection comes down from a line above, and the y
  // its stroke starts at.
  std::vector<int16_t> open_;
  std::array<int, ChartLine::kMaxLength + 2> open_from_{};
  int row_ = 0;       // the row the next part goes to
  int decade_rows_left_ = 0;  // rows the decade lines drawn last still cover
  uint64_t height_at_ = 0;    // where the picture's height stands in the output
  uint64_t view_height_at_ = 0;
  bool ended_ = false;
  bool began_ = false;
  SubjectRecord record_;
};

// Appends CP437 text to `out` as XML character data in UTF-8: every code as
// its glyph, & < > and " escaped, so that any bytes give well-formed XML.
void AppendXmlText(SvgText& out, std::string_view cp437);
