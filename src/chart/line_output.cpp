#include "chart/line_output.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr uint8_t kBlank = ' ';
constexpr uint8_t kDecadeDot = '.';
constexpr char kLineEnd[] = "\r\n";
constexpr int kLineEndLength = 2;
constexpr int kScaleLines = 4;

}  // namespace

void FlushLine(ChartState& state, const Settings& settings, OutputFile& out) {
  if (!state.LinePending) return;
  FlushLineWith(LayoutFor(state.layout, settings), state, settings, out);
}

void FlushLineWith(const ChartLayout& layout, ChartState& state, const Settings& settings,
                   OutputFile& out) {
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

  // The buffer has room for the line end right after MaxCols; the line is
  // dead after this, so nothing needs the two characters it overwrites.
  std::memcpy(chars + max_cols + 1, kLineEnd, kLineEndLength);
  WriteOutput(out, std::string_view(reinterpret_cast<const char*>(chars + 1),
                                    static_cast<size_t>(max_cols + kLineEndLength)));
  state.line.length = std::min(state.line.length, max_cols);
  state.LinePending = false;
}

void WriteYearScale(ChartState& state, const Settings& settings, OutputFile& out) {
  const ChartLayout& layout = LayoutFor(state.layout, settings);
  WriteOutput(out, layout.year_scale);

  // Composed in ChartLine, the scale leaves its last line there.
  const size_t line_size = static_cast<size_t>(settings.MaxCols) + kLineEndLength;
  const char* last = layout.year_scale.data() + (kScaleLines - 1) * line_size;
  std::memcpy(state.line.chars.data() + 1, last, settings.MaxCols);
  state.line.length = settings.MaxCols;
}
