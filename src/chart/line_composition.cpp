#include "chart/line_composition.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "chart/short_math.h"
#include "chart/years_columns.h"
#include "database/names.h"
#include "database/records.h"

namespace {

constexpr int kNumberFieldWidth = 11;
// The number, one blank, then the surname; 12 blanks when there is no number.
constexpr int kNumberLabelWidth = kNumberFieldWidth + 1;
constexpr int32_t kRootAhnentafel = 1;
constexpr uint8_t kBlank = ' ';
constexpr uint8_t kNoGivenName = '?';

// The text shown for a person: YearMark and the first given name.
struct PersonText {
  uint8_t chars[ChartLine::kMaxLength];
  int length = 0;

  bool IsOffChartMark() const { return length == 1 && chars[0] == OffChartMark; }
};

void FillNumberField(int32_t n, uint8_t* field) {
  std::memset(field, kBlank, kNumberFieldWidth);
  uint32_t rest = n > 0 ? static_cast<uint32_t>(n) : 0;
  for (int i = kNumberFieldWidth - 1; i >= 0 && rest != 0; --i) {
    field[i] = static_cast<uint8_t>('0' + rest % 10);
    rest /= 10;
  }
}

// Appends to the line, cut at 255 characters.
void Append(ChartLine& line, const uint8_t* bytes, int count) {
  count = std::min(count, ChartLine::kMaxLength - line.length);
  if (count <= 0) return;
  std::memcpy(line.chars.data() + line.length + 1, bytes, static_cast<size_t>(count));
  line.length += count;
}

bool InArea(const Settings& settings, int column) {
  return settings.LabelWidth < column && column <= settings.MaxCols;
}

// The first given name behind YearMark; "?" or "*" alone without one.
void MakePersonText(ChartState& state, const Database& db, uint16_t subject, PersonText& text) {
  uint8_t buffer[kMaxJoinedLength];
  const NameChars first = FirstGivenName(state.memo, db, state.subject, subject, buffer);
  text.length = 0;
  if (state.dating.YearMark != kBlank) text.chars[text.length++] = state.dating.YearMark;
  const int count = std::min(first.length, ChartLine::kMaxLength - text.length);
  std::memcpy(text.chars + text.length, first.chars, static_cast<size_t>(count));
  text.length += count;
  if (text.length == 0) text.chars[text.length++] = kNoGivenName;
}

// The Normal clearing right of a text: everything but a line mark becomes a
// blank. Written as plain comparisons so that the compiler can do many
// positions at once; this runs for every person drawn.
void ClearRightOfText(const ChartLayout& layout, uint8_t* chars, int from, int to) {
  const uint8_t m0 = layout.line_marks[0], m1 = layout.line_marks[1], m2 = layout.line_marks[2],
                m3 = layout.line_marks[3], m4 = layout.line_marks[4];
  for (int p = from; p <= to; ++p) {
    const uint8_t ch = chars[p];
    const bool mark = ch == m0 || ch == m1 || ch == m2 || ch == m3 || ch == m4;
    chars[p] = mark ? ch : kBlank;
  }
}

// StartLine with the layout already at hand (ComposeLine has it).
bool StartLineWith(const ChartLayout& layout, ChartState& state, const Database& db,
                   const Settings& settings, uint16_t subject);

// The first position from `from` to `to` that is not a blank, or to + 1.
// Eight positions at a time: the run of a corner crosses most of a line.
int BlankRunEnd(const uint8_t* chars, int from, int to) {
  constexpr uint64_t kEightBlanks = 0x2020202020202020;
  int p = from;
  for (; p + 8 <= to + 1; p += 8) {
    uint64_t eight;
    std::memcpy(&eight, chars + p, sizeof eight);
    if (eight != kEightBlanks) break;
  }
  while (p <= to && chars[p] == kBlank) ++p;
  return p;
}

}  // namespace

std::string NumberField(int32_t n) {
  uint8_t field[kNumberFieldWidth];
  FillNumberField(n, field);
  return std::string(reinterpret_cast<const char*>(field), kNumberFieldWidth);
}

bool StartLine(ChartState& state, const Database& db, const Settings& settings,
               uint16_t subject) {
  return StartLineWith(LayoutFor(state.layout, settings), state, db, settings, subject);
}

namespace {

bool StartLineWith(const ChartLayout& layout, ChartState& state, const Database& db,
                   const Settings& settings, uint16_t subject) {
  const LineChars& glyphs = settings.Chars;
  ChartLine& line = state.line;
  uint8_t* chars = line.chars.data();

  // The label is not cut to LabelWidth: a longer one runs on into the chart
  // area, where later marks and texts overwrite it.
  line.length = 0;
  if (settings.Ahnentafel) {
    uint8_t number[kNumberLabelWidth];
    if (state.CurrentAhnentafel > 0) {
      FillNumberField(state.CurrentAhnentafel, number);
      number[kNumberFieldWidth] = kBlank;
    } else {
      std::memset(number, kBlank, kNumberLabelWidth);
    }
    Append(line, number, kNumberLabelWidth);
  }
  uint8_t buffer[kMaxJoinedLength];
  const NameChars surname = SubjectSurname(state.memo, db, state.subject, subject, buffer);
  Append(line, surname.chars, surname.length);

  const int padded = std::min(settings.MaxCols + 1, ChartLine::kMaxLength);
  if (line.length < padded) {
    std::memset(chars + line.length + 1, kBlank, static_cast<size_t>(padded - line.length));
    line.length = padded;
  }

  // Slots in order: the VerticalChar of a later slot overwrites the run of an
  // earlier corner, while a corner run stops at an earlier slot's mark. A
  // free slot (Column 0) can neither mark nor end here, whatever its Target.
  bool join_left_edge = false;
  ConnectorTable& table = state.connectors;
  for (int k = 0; k < table.scan_end; ++k) {
    ConnectorSlot& slot = table.slots[k];
    const int column = slot.Column;
    if (column == 0) continue;
    const bool in_area = InArea(settings, column);
    if (in_area) chars[column] = glyphs.VerticalChar;
    if (slot.Target != subject) continue;
    if (in_area && IsCornerGround(layout, chars[column])) {
      if (settings.Mode == kReverse) {
        chars[column] = glyphs.ReverseCornerChar;
      } else {
        chars[column] = glyphs.NormalCornerChar;
        const int end = BlankRunEnd(chars, column + 1, settings.MaxCols);
        std::memset(chars + column + 1, glyphs.HorizontalChar, static_cast<size_t>(end - column - 1));
      }
    }
    if (column < layout.first_column && settings.Mode == kNormal) join_left_edge = true;
    slot.Column = 0;
  }
  while (table.scan_end > 0 && table.slots[table.scan_end - 1].Column == 0) --table.scan_end;
  state.clean_from = ChartLine::kMaxLength + 1;
  state.LinePending = true;
  return join_left_edge;
}

}  // namespace

void ComposeLine(ChartState& state, const Database& db, const Settings& settings,
                 uint16_t subject) {
  ComposeLineWith(LayoutFor(state.layout, settings), state, db, settings, subject);
}

void ComposeLineWith(const ChartLayout& layout, ChartState& state, const Database& db,
                     const Settings& settings, uint16_t subject) {
  const LineChars& glyphs = settings.Chars;
  ChartLine& line = state.line;
  uint8_t* chars = line.chars.data();
  const int max_cols = settings.MaxCols;
  const int first_column = layout.first_column;
  const bool reverse = settings.Mode == kReverse;

  // 1. A new line when none is pending.
  bool join_left_edge = false;
  if (!state.LinePending) join_left_edge = StartLineWith(layout, state, db, settings, subject);

  // 2. The year stays non-negative for the rest of this person's pass.
  int16_t& person_year = state.dating.PersonYear;
  if (person_year < 0) person_year = 0;

  // Without a chart area nobody is drawn: the line is its label alone.
  if (!layout.has_chart_area) {
    line.length = std::min(line.length, max_cols);
    return;
  }

  // 3-5. The text, its column, the sex.
  PersonText text;
  MakePersonText(state, db, subject, text);
  int16_t col16 = PersonColumn(settings, person_year);
  const bool female = IsFemale(state.subject);

  // 6. A connection from left of the chart joins the text to the left edge.
  if (join_left_edge && InArea(settings, col16)) {
    for (int p = col16; p > settings.LabelWidth && IsRunGround(layout, chars[p]); --p)
      chars[p] = glyphs.HorizontalChar;
    state.clean_from = std::max(state.clean_from, col16 + 1);
  }

  // 7. Left clipping.
  if (Add16(col16, text.length) > first_column) {
    if (col16 < first_column) {
      const int dropped = first_column - col16;
      text.length -= dropped;
      std::memmove(text.chars, text.chars + dropped, static_cast<size_t>(text.length));
      col16 = static_cast<int16_t>(first_column);
    }
  } else {
    col16 = static_cast<int16_t>(first_column);
    text.chars[0] = OffChartMark;
    text.length = 1;
  }
  // From here on col is at least first_column; positions are plain ints and
  // every loop over them stops at MaxCols.
  const int col = col16;

  // 8. Visibility: a year, within the far end of the chart.
  const bool visible = person_year != 0 && (reverse ? person_year <= layout.far_year
                                                    : layout.far_year <= person_year);
  if (!visible) return;

  // 9. Room for the text.
  if (reverse) {
    for (int i = col; i <= max_cols; ++i) {
      if (IsLineMark(layout, chars[i])) continue;
      text.length = std::clamp(i - col - 1, 0, text.length);
      break;
    }
  } else {
    // Where the line is known to be clear already, clearing changes nothing.
    // Either way it is clear from here on; what follows writes only left of
    // here (the text, the father's run) or says otherwise (step 13).
    const int from = col + text.length;
    if (from < state.clean_from) ClearRightOfText(layout, chars, from, max_cols);
    state.clean_from = from;
  }
  const int len = text.length;
  const bool off_chart = text.IsOffChartMark();
  const int run_start = off_chart ? col : col + len;

  // 10. Placing; a column beyond the end of the line puts the text right
  // after it (step 15 cuts it off).
  const int at = std::min(col, line.length + 1);
  const int placed = std::min(len, ChartLine::kMaxLength - (at - 1));
  if (placed > 0) {
    std::memcpy(chars + at, text.chars, static_cast<size_t>(placed));
    line.length = std::max(line.length, at - 1 + placed);
  }

  // 11. The mother's run, Reverse: from her text to her line's first corner.
  if (female && reverse) {
    const void* corner = std::memchr(chars + 1, glyphs.ReverseCornerChar,
                                     static_cast<size_t>(line.length));
    if (corner != nullptr) {
      const int corner_at = static_cast<int>(static_cast<const uint8_t*>(corner) - chars);
      for (int p = run_start; p < corner_at; ++p) chars[p] = glyphs.HorizontalChar;
    }
  }

  // 12. The father's run, Normal: back to the son's text, over branch marks.
  if (!reverse && !female && state.CurrentAhnentafel != kRootAhnentafel &&
      InArea(settings, col - 1)) {
    for (int p = col - 1; p >= first_column; --p) {
      if (chars[p] == glyphs.BranchChar) continue;
      if (!IsRunGround(layout, chars[p])) break;
      chars[p] = glyphs.HorizontalChar;
    }
  }

  // 13. The run from the right edge, Normal, for a man right of the chart;
  // a branch mark stops it.
  if (!reverse && !female && col > max_cols) {
    for (int p = max_cols; p >= 1 && IsEdgeRunGround(layout, chars[p]); --p)
      chars[p] = glyphs.HorizontalChar;
    state.clean_from = ChartLine::kMaxLength + 1;
  }

  // 14. The father's run, Reverse: on to the son's text, over branch marks.
  // The root person is not excluded.
  if (reverse && !female && col + len < max_cols) {
    for (int p = run_start; p <= max_cols; ++p) {
      if (chars[p] == glyphs.BranchChar) continue;
      if (!IsRunGround(layout, chars[p])) break;
      chars[p] = glyphs.HorizontalChar;
    }
  }

  // 15.
  line.length = std::min(line.length, max_cols);
}
