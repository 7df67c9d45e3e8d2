#include "chart/line_composition.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "chart/covered_persons.h"
#include "chart/name_cells.h"
#include "chart/short_copy.h"
#include "chart/short_math.h"
#include "chart/years_columns.h"
#include "database/names.h"
#include "database/records.h"

namespace {

constexpr int32_t kRootAhnentafel = 1;
constexpr uint8_t kBlank = ' ';
constexpr uint8_t kNoGivenName = '?';

// The text shown for a person: YearMark and the first given name.
using PersonText = NameCells;

bool IsOffChartMark(const PersonText& text) {
  return text.length == 1 && text.chars[0] == OffChartMark;
}

void FillNumberField(int32_t n, uint8_t* field) {
  std::memset(field, kBlank, kNumberFieldWidth);
  uint32_t rest = n > 0 ? static_cast<uint32_t>(n) : 0;
  for (int i = kNumberFieldWidth - 1; i >= 0 && rest != 0; --i) {
    field[i] = static_cast<uint8_t>('0' + rest % 10);
    rest /= 10;
  }
}

// Appends to the line, cut at 255 characters. A few moves, for every line:
// always inline, which the compiler stops doing once it has three callers.
[[gnu::always_inline]] inline void Append(ChartLine& line, const uint8_t* bytes, int count) {
  count = std::min(count, ChartLine::kMaxLength - line.length);
  if (count <= 0) return;
  CopyShort(line.chars.data() + line.length + 1, bytes, count);
  line.length += count;
}
void Append(ChartLine& line, const NameCells& cells) {
  const int count = std::min(cells.length, ChartLine::kMaxLength - line.length);
  CopyCellsToLine(line, line.length + 1, cells, 0, count);
  line.length += std::max(count, 0);
}

bool InArea(const Settings& settings, int column) {
  return settings.LabelWidth < column && column <= settings.MaxCols;
}

// A GEDCOM file's whole name of the person, which the line shows as the
// file writes it; nothing where there is none (an .EDB database, which
// keeps no names: asked for every person drawn, that is told here).
std::optional<WholeName> WholeNameOfDrawn(const ChartState& state, SubjectNumber subject) {
  if (state.gedcom == nullptr || state.gedcom->names.empty()) return std::nullopt;
  return WholeNameOf(*state.gedcom, subject);
}

// The given names of a GEDCOM person's whole name; none where he has none.
// A line's first person's as StartLine found them for his label, else
// looked up.
[[gnu::noinline]] std::optional<std::string_view> WholeGivenNames(ChartState& state,
                                                                  SubjectNumber subject) {
  if (state.line_start_given_of == subject) {
    state.line_start_given_of = SubjectNumber{};
    return state.line_start_given;
  }
  const std::optional<WholeName> whole = WholeNameOf(*state.gedcom, subject);
  if (!whole) return std::nullopt;
  return whole->given;
}
std::optional<std::string_view> WholeGivenNamesOfDrawn(ChartState& state, SubjectNumber subject) {
  if (state.gedcom == nullptr || state.gedcom->names.empty()) return std::nullopt;
  return WholeGivenNames(state, subject);
}

// The first given name behind YearMark; "?" or "*" alone without one.
void MakePersonText(ChartState& state, const Database& db, const Settings& settings,
                    const PersonDrawn& person, PersonText& text) {
  text.length = 0;
  text.has_letters = false;
  const uint8_t mark = person.dating.YearMark;
  if (mark != kBlank) text.chars[text.length++] = mark;
  if (const std::optional<std::string_view> given =
          WholeGivenNamesOfDrawn(state, person.subject)) {
    AppendNameCells(text, FirstGivenWord(*given), settings.Charset == kCharsetUtf8,
                    &state.cp437_names);
  } else {
    // Decoded straight into the text, behind the mark; a name remembered
    // from an earlier drawing is copied there.
    static_assert(1 + kMaxJoinedLength <= ChartLine::kMaxLength, "all given names fit the text");
    uint8_t* at = text.chars + text.length;
    const NameChars first = FirstGivenName(state.memo, db, state.subject, person.subject, at);
    if (first.chars != at) std::memcpy(at, first.chars, static_cast<size_t>(first.length));
    text.length += first.length;
  }
  if (text.length == 0) text.chars[text.length++] = kNoGivenName;
  const int before = text.length;
  AppendRepeatMark(person.repeat, text.chars, text.length, ChartLine::kMaxLength);
  if (text.has_letters)
    for (int i = before; i < text.length; ++i) text.letters[i].kind = LetterKind::kNone;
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

// The content of a new line: its label. Out of line, so that the chart
// loop of a text chart stays as small as it was.
[[gnu::noinline]] void StartContent(ChartLineContent& content, const PersonDrawn& person,
                                    const NameChars& surname) {
  content.persons.clear();
  content.connectors.clear();
  content.label_number = person.ahnentafel;
  content.surname_length = std::min(surname.length, kMaxJoinedLength);
  if (content.surname_length > 0)
    std::memcpy(content.surname.data(), surname.chars, static_cast<size_t>(content.surname_length));
}

// A GEDCOM file's surname of the line in its letters; the characters the
// line holds for it (kMaxJoinedLength of them at most, for the line's
// content) are the surname's own where it is plain, else they go to
// `buffer`. The given names are kept for the person's text. Out of line,
// with its cells: an .EDB chart never needs them.
[[gnu::noinline]] NameChars AppendWholeSurname(ChartState& state, SubjectNumber subject,
                                               const WholeName& whole, bool utf8_chart,
                                               uint8_t* buffer) {
  state.line_start_given_of = subject;
  state.line_start_given = whole.given;
  ChartLine& line = state.line;
  Cp437Names& known = state.cp437_names;
  const std::string_view surname = whole.surname;
  if (!line.has_letters && IsPlainName(surname)) {
    const auto* chars = reinterpret_cast<const uint8_t*>(surname.data());
    const int size = static_cast<int>(std::min<size_t>(surname.size(), ChartLine::kMaxLength));
    Append(line, chars, size);
    return NameChars{chars, std::min(size, kMaxJoinedLength)};
  }
  NameCells cells;
  AppendNameCells(cells, whole.surname, utf8_chart, &known);
  Append(line, cells);
  const int kept = std::min(cells.length, kMaxJoinedLength);
  std::memcpy(buffer, cells.chars, static_cast<size_t>(kept));
  return NameChars{buffer, kept};
}

// StartLine with the layout already at hand (ComposeLine has it).
bool StartLineWith(const ChartLayout& layout, ChartState& state, const Database& db,
                   const Settings& settings, const PersonDrawn& person);

// The first position from `from` to `to` that is not a blank, or to + 1.
// Eight positions at a time: the run of a corner crosses most of a line. In
// the eight that hold the end, the first byte other than a blank is the
// lowest one that differs (the first in memory, on a little-endian machine).
int BlankRunEnd(const uint8_t* chars, int from, int to) {
  constexpr uint64_t kEightBlanks = 0x2020202020202020;
  int p = from;
  for (; p + 8 <= to + 1; p += 8) {
    uint64_t eight;
    std::memcpy(&eight, chars + p, sizeof eight);
    if (eight == kEightBlanks) continue;
    if constexpr (std::endian::native == std::endian::little)
      return p + std::countr_zero(eight ^ kEightBlanks) / 8;
    break;
  }
  while (p <= to && chars[p] == kBlank) ++p;
  return p;
}

// The marks of the open connections on a new line and the corners of those
// that end at `subject`, whose slots it frees; with kKeep each mark also goes
// to the line's content. Returns whether one of those connections comes from
// left of the chart (Normal).
template <bool kKeep>
bool MarkConnections(const ChartLayout& layout, const Settings& settings, SubjectNumber subject,
                     uint8_t* chars, ConnectorTable& table, ChartLineContent& content) {
  const LineChars& glyphs = settings.Chars;
  // Taken out of the loop by hand: the compiler must assume that a write to
  // the line may change any of them, and would read them again for every slot.
  const int label_width = settings.LabelWidth, max_cols = settings.MaxCols;
  const uint8_t vertical = glyphs.VerticalChar;
  const int scan_end = table.scan_end;
  // Slots in order: the VerticalChar of a later slot overwrites the run of an
  // earlier corner, while a corner run stops at an earlier slot's mark. A
  // free slot (Column 0) can neither mark nor end here, whatever its Target.
  bool join_left_edge = false;
  for (int k = 0; k < scan_end; ++k) {
    ConnectorSlot& slot = table.slots[k];
    const int column = slot.Column;
    if (column == 0) continue;
    const bool in_area = label_width < column && column <= max_cols;
    if (in_area) chars[column] = vertical;
    if (slot.Target != subject) {
      if (kKeep && in_area) content.connectors.push_back({slot.Column, ConnectorMark::kVertical});
      continue;
    }
    if (kKeep && in_area) {
      const bool corner = IsCornerGround(layout, chars[column]);
      content.connectors.push_back(
          {slot.Column, corner ? ConnectorMark::kCorner : ConnectorMark::kVertical});
    }
    if (in_area && IsCornerGround(layout, chars[column])) {
      if (settings.Mode == kReverse) {
        chars[column] = glyphs.ReverseCornerChar;
      } else {
        chars[column] = glyphs.NormalCornerChar;
        const int end = BlankRunEnd(chars, column + 1, max_cols);
        std::memset(chars + column + 1, glyphs.HorizontalChar, static_cast<size_t>(end - column - 1));
      }
    }
    if (column < layout.first_column && settings.Mode == kNormal) join_left_edge = true;
    slot.Column = 0;
    table.free_from = std::min(table.free_from, k);
  }
  return join_left_edge;
}

}  // namespace

std::string NumberField(int32_t n) {
  uint8_t field[kNumberFieldWidth];
  FillNumberField(n, field);
  return std::string(reinterpret_cast<const char*>(field), kNumberFieldWidth);
}

bool StartLine(ChartState& state, const Database& db, const Settings& settings,
               const PersonDrawn& person) {
  return StartLineWith(LayoutFor(state.layout, settings), state, db, settings, person);
}

namespace {

bool StartLineWith(const ChartLayout& layout, ChartState& state, const Database& db,
                   const Settings& settings, const PersonDrawn& person) {
  const SubjectNumber subject = person.subject;
  ChartLine& line = state.line;
  uint8_t* chars = line.chars.data();

  // The label is not cut to LabelWidth: a longer one runs on into the chart
  // area, where later marks and texts overwrite it.
  line.length = 0;
  ClearLetters(line);
  if (settings.Ahnentafel) {
    uint8_t number[kNumberLabelWidth];
    if (person.ahnentafel > 0) {
      FillNumberField(person.ahnentafel, number);
      number[kNumberFieldWidth] = kBlank;
    } else {
      std::memset(number, kBlank, kNumberLabelWidth);
    }
    Append(line, number, kNumberLabelWidth);
  }
  uint8_t buffer[kMaxJoinedLength];
  NameChars surname;
  if (const std::optional<WholeName> whole = WholeNameOfDrawn(state, subject)) {
    surname = AppendWholeSurname(state, subject, *whole, settings.Charset == kCharsetUtf8, buffer);
  } else {
    surname = SubjectSurname(state.memo, db, state.subject, subject, buffer);
    Append(line, surname.chars, surname.length);
  }
  // The line's content is kept only for a writer that draws from it (the
  // text writer needs only the characters): a chart may have a million
  // lines with dozens of marks each.
  const bool details = state.details;
  ChartLineContent& content = state.content;
  if (details) StartContent(content, person, surname);

  const int padded = std::min(settings.MaxCols + 1, ChartLine::kMaxLength);
  if (line.length < padded) {
    std::memset(chars + line.length + 1, kBlank, static_cast<size_t>(padded - line.length));
    line.length = padded;
  }

  ConnectorTable& table = state.connectors;
  const bool join_left_edge =
      details ? MarkConnections<true>(layout, settings, subject, chars, table, content)
              : MarkConnections<false>(layout, settings, subject, chars, table, content);
  while (table.scan_end > 0 && table.slots[table.scan_end - 1].Column == 0) --table.scan_end;
  state.clean_from = ChartLine::kMaxLength + 1;
  ClearShownTexts(state);
  state.LinePending = true;
  return join_left_edge;
}

}  // namespace

void ComposeLine(ChartState& state, const Database& db, const Settings& settings,
                 PersonDrawn& person) {
  ComposeLineWith(LayoutFor(state.layout, settings), state, db, settings, person);
}

namespace {

// A connection from left of the chart (Normal) joins the text at `col` to
// the left edge.
void JoinToLeftEdge(const ChartLayout& layout, ChartState& state, const Settings& settings,
                    int16_t col) {
  if (!InArea(settings, col)) return;
  uint8_t* chars = state.line.chars.data();
  for (int p = col; p > settings.LabelWidth && IsRunGround(layout, chars[p]); --p)
    chars[p] = settings.Chars.HorizontalChar;
  state.clean_from = std::max(state.clean_from, col + 1);
}

// Cuts off the part of the text left of the chart; a text wholly left of it
// becomes the OffChartMark. Returns the column the text now starts at, at
// least the first chart column.
int ClipAtLeftEdge(int first_column, int16_t col, PersonText& text) {
  if (Add16(col, text.length) <= first_column) {
    text.chars[0] = OffChartMark;
    text.length = 1;
    text.has_letters = false;
    return first_column;
  }
  if (col < first_column) {
    const int dropped = first_column - col;
    text.length -= dropped;
    std::memmove(text.chars, text.chars + dropped, static_cast<size_t>(text.length));
    if (text.has_letters)
      std::memmove(text.letters, text.letters + dropped,
                   static_cast<size_t>(text.length) * sizeof(LetterCell));
    return first_column;
  }
  return col;
}

// Whether the person is drawn at all: he has a year, within the far end of
// the chart.
bool IsVisible(const ChartLayout& layout, bool reverse, int16_t year) {
  return year != 0 && (reverse ? year <= layout.far_year : layout.far_year <= year);
}

// Room for the text at `col`. Reverse: the text is cut short of the first
// thing other than a line mark after it. Normal: everything but line marks
// right of it becomes blank.
void MakeRoomForText(const ChartLayout& layout, ChartState& state, const Settings& settings,
                     int col, PersonText& text) {
  uint8_t* chars = state.line.chars.data();
  const int max_cols = settings.MaxCols;
  if (settings.Mode == kReverse) {
    for (int i = col; i <= max_cols; ++i) {
      if (IsLineMark(layout, chars[i])) continue;
      text.length = std::clamp(i - col - 1, 0, text.length);
      break;
    }
    return;
  }
  // Where the line is known to be clear already, clearing changes nothing.
  // Either way it is clear from here on; what follows writes only left of
  // here (the text, the father's run) or says otherwise (the run from the
  // right edge).
  const int from = col + text.length;
  if (from < state.clean_from) ClearRightOfText(layout, chars, from, max_cols);
  state.clean_from = from;
}

// Writes the text at `col`; a column beyond the end of the line puts it
// right after the end (CutToMaxCols cuts it off).
void PlaceText(ChartLine& line, int col, const PersonText& text) {
  const int at = std::min(col, line.length + 1);
  const int placed = std::min(text.length, ChartLine::kMaxLength - (at - 1));
  if (placed <= 0) return;
  CopyCellsToLine(line, at, text, 0, placed);
  line.length = std::max(line.length, at - 1 + placed);
}

// Reverse, a mother: a run from the end of her text to her line's first corner.
void DrawMothersRunReverse(ChartLine& line, const LineChars& glyphs, int run_start) {
  uint8_t* chars = line.chars.data();
  const void* corner =
      std::memchr(chars + 1, glyphs.ReverseCornerChar, static_cast<size_t>(line.length));
  if (corner == nullptr) return;
  const int corner_at = static_cast<int>(static_cast<const uint8_t*>(corner) - chars);
  for (int p = run_start; p < corner_at; ++p) chars[p] = glyphs.HorizontalChar;
}

// Normal, a father: a run from before his text back to his son's, over
// branch marks.
void DrawFathersRunNormal(const ChartLayout& layout, ChartLine& line, const Settings& settings,
                          int col) {
  if (!InArea(settings, col - 1)) return;
  uint8_t* chars = line.chars.data();
  // In locals: a write to the line might change them, as far as the compiler knows.
  const uint8_t branch = settings.Chars.BranchChar, horizontal = settings.Chars.HorizontalChar;
  const int first_column = layout.first_column;
  for (int p = col - 1; p >= first_column; --p) {
    const uint8_t ch = chars[p];
    if (ch == branch) continue;
    if (!IsRunGround(layout, ch)) break;
    chars[p] = horizontal;
  }
}

// Normal, a man right of the chart: a run from the right edge back to the
// line's last text; a branch mark stops it.
void DrawRunFromRightEdge(const ChartLayout& layout, ChartState& state, const Settings& settings) {
  uint8_t* chars = state.line.chars.data();
  const uint8_t horizontal = settings.Chars.HorizontalChar;
  for (int p = settings.MaxCols; p >= 1 && IsEdgeRunGround(layout, chars[p]); --p)
    chars[p] = horizontal;
  state.clean_from = ChartLine::kMaxLength + 1;
}

// Reverse, a man: a run from the end of his text on to his son's, over
// branch marks.
void DrawFathersRunReverse(const ChartLayout& layout, ChartLine& line, const Settings& settings,
                           int run_start) {
  uint8_t* chars = line.chars.data();
  const uint8_t branch = settings.Chars.BranchChar, horizontal = settings.Chars.HorizontalChar;
  const int max_cols = settings.MaxCols;
  for (int p = run_start; p <= max_cols; ++p) {
    const uint8_t ch = chars[p];
    if (ch == branch) continue;
    if (!IsRunGround(layout, ch)) break;
    chars[p] = horizontal;
  }
}

void NotePlacedYear(YearsPlaced& placed, int16_t year, bool in_chart) {
  if (in_chart) placed.any_in_chart = true;
  if (year == 0) return;
  if (!placed.any_year || year < placed.earliest) placed.earliest = year;
  if (!placed.any_year || year > placed.latest) placed.latest = year;
  placed.any_year = true;
}

void CutToMaxCols(ChartLine& line, const Settings& settings) {
  line.length = std::min(line.length, static_cast<int>(settings.MaxCols));
}

// Hands the person to the line's content: his text at `col`, `length`
// characters of it on the line (0 when he shows nowhere); `col` 0 when he
// was not placed at all (no year, or beyond the far end of the chart).
[[gnu::noinline]] void KeepPlaced(ChartState& state, const Database& db,
                                  const PersonDrawn& person, int col, int length,
                                  bool off_chart) {
  // Made in its place in the list: built aside and copied, its fields
  // written one by one were read back as whole words, at a stall each.
  PersonPlaced& placed = state.content.persons.emplace_back();
  placed.subject = person.subject;
  placed.ahnentafel = person.ahnentafel;
  placed.year = person.dating.PersonYear;
  placed.estimated = person.dating.YearMark == '*';
  // What the date says matters only where he is drawn.
  if (col != 0)
    placed.qualifier = DatedYearQualifier(state.subject, db.header.DoubleDateYear,
                                           HasGedcomDates(state));
  placed.column = static_cast<int16_t>(col);
  placed.length = static_cast<int16_t>(std::max(length, 0));
  placed.drawing = state.drawings;
  placed.first_drawing = person.repeat.drawing;
  placed.first_line = person.repeat.line;
  placed.off_chart = off_chart;
}

void NotePlaced(ChartState& state, const Database& db, const PersonDrawn& person, int col,
                int length, bool off_chart = false) {
  ++state.drawings;
  if (state.details) KeepPlaced(state, db, person, col, length, off_chart);
}

}  // namespace

void ComposeLineWith(const ChartLayout& layout, ChartState& state, const Database& db,
                     const Settings& settings, PersonDrawn& person) {
  const int max_cols = settings.MaxCols;
  const bool reverse = settings.Mode == kReverse;

  const bool join_left_edge =
      !state.LinePending && StartLineWith(layout, state, db, settings, person);

  // The year stays non-negative for the rest of this person's pass.
  int16_t& person_year = person.dating.PersonYear;
  if (person_year < 0) person_year = 0;

  // Without a chart area nobody is drawn: the line is its label alone.
  if (!layout.has_chart_area) {
    CutToMaxCols(state.line, settings);
    NotePlaced(state, db, person, 0, 0);
    return;
  }

  // Kept in the state rather than on the stack: with its letters it is
  // large, and the chart loop calls this for every person.
  PersonText& text = state.person_text;
  MakePersonText(state, db, settings, person, text);
  const int16_t year_col = PersonColumn(settings, person_year);
  const bool female = IsFemale(state.subject);

  NotePlacedYear(state.placed, person_year,
                 IsVisible(layout, reverse, person_year) && layout.first_column <= year_col &&
                     year_col <= max_cols);

  if (join_left_edge) JoinToLeftEdge(layout, state, settings, year_col);
  // From here on col is at least the first chart column; positions are
  // plain ints and every loop over them stops at MaxCols.
  const int col = ClipAtLeftEdge(layout.first_column, year_col, text);
  if (!IsVisible(layout, reverse, person_year)) {
    NotePlaced(state, db, person, 0, 0);
    return;
  }

  const int wanted = IsOffChartMark(text) ? 0 : text.length;
  MakeRoomForText(layout, state, settings, col, text);
  const int len = text.length;
  const int run_start = IsOffChartMark(text) ? col : col + len;
  PlaceText(state.line, col, text);

  if (female && reverse) DrawMothersRunReverse(state.line, settings.Chars, run_start);
  if (!reverse && !female) {
    // The root person (number 1) has no son to be joined to.
    if (person.ahnentafel != kRootAhnentafel)
      DrawFathersRunNormal(layout, state.line, settings, col);
    if (col > max_cols) DrawRunFromRightEdge(layout, state, settings);
  }
  // The root person is not excluded.
  if (reverse && !female && col + len < max_cols)
    DrawFathersRunReverse(layout, state.line, settings, run_start);

  CutToMaxCols(state.line, settings);
  const int shown = IsOffChartMark(text) ? 0 : std::max(std::min(len, max_cols - col + 1), 0);
  NotePlaced(state, db, person, col, shown, IsOffChartMark(text));
  NoteShownText(state, settings, person.subject, col, wanted, shown);
}
