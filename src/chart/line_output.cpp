#include "chart/line_output.h"

#include <algorithm>
#include <cstring>
#include <tuple>


namespace {

constexpr uint8_t kBlank = ' ';
constexpr uint8_t kDecadeDot = '.';
constexpr int kLineEndLength = 2;
constexpr int kScaleLines = 4;

// In Normal mode a person's text blanks the line right of it, texts of
// persons drawn before him included: of an earlier text only the part left
// of a later person's column stays. (In Reverse mode a text is cut short of
// whatever stands after it, so no text is written over.)
void CutOverwrittenTexts(const Settings& settings, ChartLineContent& content) {
  if (settings.Mode == kReverse) return;
  std::vector<PersonPlaced>& persons = content.persons;
  for (size_t i = 0; i < persons.size(); ++i) {
    PersonPlaced& earlier = persons[i];
    if (earlier.length == 0) continue;
    int end = earlier.column + earlier.length;
    for (size_t j = i + 1; j < persons.size(); ++j) {
      const PersonPlaced& later = persons[j];
      if (later.column == 0) continue;  // not placed: nothing written
      end = std::min(end, std::max<int>(later.column, earlier.column));
    }
    earlier.length = static_cast<int16_t>(end - earlier.column);
  }
}

}  // namespace

void FlushLine(ChartState& state, const Settings& settings, ChartWriter& writer) {
  if (!state.LinePending) return;
  FlushLineWith(LayoutFor(state.layout, settings), state, settings, writer);
}

void FlushLineWith(const ChartLayout& layout, ChartState& state, const Settings& settings,
                   ChartWriter& writer) {
  if (!state.LinePending) return;
  const int max_cols = settings.MaxCols;
  uint8_t* chars = state.line.chars.data();

  // The mark only stands for "left of the chart" while the line is built.
  if (layout.first_column <= max_cols && chars[layout.first_column] == OffChartMark)
    chars[layout.first_column] = kBlank;
  // Over the whole line without a branch, so that the compiler can do many
  // positions at once: which positions are blank differs from line to line.
  // In whole blocks of 16 from position 0, so that no position is left for a
  // slow loop at the end: the mask is 0 outside the chart area, where the
  // line stays as it is.
  static_assert((kBlank ^ kDecadeDot) == (' ' ^ '.'), "the mask turns a blank into a dot");
  constexpr int kBlock = 16;
  static_assert(std::tuple_size<decltype(layout.decade_mask)>::value % kBlock == 0 &&
                    std::tuple_size<decltype(layout.decade_mask)>::value <=
                        std::tuple_size<decltype(state.line.chars)>::value,
                "the blocks lie in the mask and in the line");
  const uint8_t* decade = layout.decade_mask.data();
  const int blocks_end = (std::max(max_cols, 0) / kBlock + 1) * kBlock;
  for (int b = 0; b < blocks_end; b += kBlock) {
    for (int i = 0; i < kBlock; ++i) {
      const uint8_t ch = chars[b + i];
      const uint8_t blank = ch == kBlank ? 0xFF : 0;
      chars[b + i] = static_cast<uint8_t>(ch ^ (blank & decade[b + i]));
    }
  }

  if (state.details) CutOverwrittenTexts(settings, state.content);
  state.content.line = &state.line;
  writer.Line(layout, state.content);
  state.line.length = std::min(state.line.length, max_cols);
  state.LinePending = false;
}

void WriteYearScale(ChartState& state, const Settings& settings, ChartWriter& writer) {
  const ChartLayout& layout = LayoutFor(state.layout, settings);
  writer.YearScale(layout);

  // Composed in ChartLine, the scale leaves its last line there.
  const size_t line_size = static_cast<size_t>(settings.MaxCols) + kLineEndLength;
  const char* last = layout.year_scale.data() + (kScaleLines - 1) * line_size;
  std::memcpy(state.line.chars.data() + 1, last, settings.MaxCols);
  state.line.length = settings.MaxCols;
}
