#include "chart/line_output.h"

#include <algorithm>
#include <cstring>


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
  static_assert((kBlank ^ kDecadeDot) == (' ' ^ '.'), "the mask turns a blank into a dot");
  const uint8_t* decade = layout.decade_mask.data();
  for (int p = 1; p <= max_cols; ++p) {
    const uint8_t ch = chars[p];
    const uint8_t blank = ch == kBlank ? 0xFF : 0;
    chars[p] = static_cast<uint8_t>(ch ^ (blank & decade[p]));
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
