#include "chart/chart_layout.h"

#include <cstdio>

#include "chart/short_math.h"
#include "chart/years_columns.h"

namespace {

// The characters the chart composes with, by their role; the box-drawing
// ones are whatever LineChars holds.
enum class Glyph : uint8_t {
  kBlank,
  kOffChartMark,
  kDot,
  kVertical,
  kReverseCorner,
  kNormalCorner,
  kBranch,
  kHorizontal,
};

// The character classes of the line composition. HorizontalChar belongs to
// none of them: the Normal clearing blanks it, and in Reverse mode it cuts a
// text like any other character.
constexpr Glyph kLineMarks[] = {Glyph::kBlank, Glyph::kVertical, Glyph::kReverseCorner,
                                Glyph::kNormalCorner, Glyph::kBranch};
constexpr Glyph kRunGround[] = {Glyph::kBlank, Glyph::kOffChartMark};
constexpr Glyph kEdgeRunGround[] = {Glyph::kBlank, Glyph::kDot};
constexpr Glyph kCornerGround[] = {Glyph::kBlank, Glyph::kOffChartMark, Glyph::kVertical};

// The scale spells each decade year in a field of four, one character a line.
constexpr int kScaleLines = 4;
constexpr int kScaleField = 4;

uint8_t CodeOf(Glyph glyph, const LineChars& chars) {
  switch (glyph) {
    case Glyph::kBlank: return ' ';
    case Glyph::kOffChartMark: return OffChartMark;
    case Glyph::kDot: return '.';
    case Glyph::kVertical: return chars.VerticalChar;
    case Glyph::kReverseCorner: return chars.ReverseCornerChar;
    case Glyph::kNormalCorner: return chars.NormalCornerChar;
    case Glyph::kBranch: return chars.BranchChar;
    case Glyph::kHorizontal: return chars.HorizontalChar;
  }
  return ' ';
}

// A replaced GRAPHICS set may give two roles the same code; a code then
// belongs to every class one of its roles belongs to, as a comparison of
// codes would have it.
template <size_t N>
void MarkClass(ChartLayout& layout, const Glyph (&members)[N], uint8_t bit) {
  for (Glyph glyph : members) layout.classes[CodeOf(glyph, layout.Chars)] |= bit;
}

bool IsDecade(int16_t year) { return Mod16(year, 10) == 0; }

// Where MaxCols <= LabelWidth every scale line is blank.
void BuildYearScale(ChartLayout& layout, const Settings& settings) {
  const int max_cols = settings.MaxCols;
  layout.year_scale.clear();
  layout.year_scale.reserve(kScaleLines * (max_cols + 2));
  std::string lines[kScaleLines];
  for (std::string& line : lines) line.assign(max_cols, ' ');
  for (int p = layout.first_column; p <= max_cols; ++p) {
    int16_t year = AxisYear(settings, static_cast<int16_t>(p));
    if (!IsDecade(year)) continue;
    // Right-aligned in four; a longer year (-1000 and below) is written in
    // full and only its first four characters are used.
    char field[16];
    std::snprintf(field, sizeof field, "%*d", kScaleField, static_cast<int>(year));
    for (int d = 0; d < kScaleLines; ++d) lines[d][p - 1] = field[d];
  }
  for (const std::string& line : lines) {
    layout.year_scale += line;
    layout.year_scale += "\r\n";
  }
}

}  // namespace

void BuildLayout(ChartLayout& layout, const Settings& settings) {
  layout.Mode = settings.Mode;
  layout.YearsPerCol = settings.YearsPerCol;
  layout.MaxCols = settings.MaxCols;
  layout.LabelWidth = settings.LabelWidth;
  layout.StartYear = settings.StartYear;
  layout.Chars = settings.Chars;

  layout.classes.fill(0);
  MarkClass(layout, kLineMarks, kLineMarkBit);
  MarkClass(layout, kRunGround, kRunGroundBit);
  MarkClass(layout, kEdgeRunGround, kEdgeRunGroundBit);
  MarkClass(layout, kCornerGround, kCornerGroundBit);
  for (size_t i = 0; i < layout.line_marks.size(); ++i)
    layout.line_marks[i] = CodeOf(kLineMarks[i], layout.Chars);

  layout.has_chart_area = settings.MaxCols > settings.LabelWidth;
  layout.first_column = Add16(settings.LabelWidth, 1);
  const int32_t span = int32_t{settings.YearsPerCol} * settings.MaxCols;
  layout.far_year = settings.Mode == kReverse ? settings.StartYear + span
                                              : settings.StartYear - span;

  // The last position of the label area gets its dot too; without a chart
  // area a line is its label alone and gets none.
  layout.decade_count = 0;
  layout.decade_mask.fill(0);
  if (layout.has_chart_area) {
    for (int p = settings.LabelWidth < 1 ? 1 : settings.LabelWidth; p <= settings.MaxCols; ++p) {
      if (!IsDecade(AxisYear(settings, static_cast<int16_t>(p)))) continue;
      layout.decade_positions[layout.decade_count++] = static_cast<uint8_t>(p);
      layout.decade_mask[p] = ' ' ^ '.';
    }
  }

  BuildYearScale(layout, settings);
  layout.built = true;
}
