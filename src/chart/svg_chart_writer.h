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
#include "chart/number_text.h"
#include "chart/person_texts.h"
#include "chart/person_texts_memo.h"
#include "chart/svg_text.h"
#include "chart/text_memo.h"
#include "chart/through_line.h"
#include "database/event_dates.h"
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

// The year scale is drawn again above every so many chart lines, so that
// the years stay in sight down a long picture.
constexpr int kSvgScaleRows = 4;
constexpr int kSvgLinesBetweenScales = 40;
// The row of chart line `n` (1 for the first below the top scale).
constexpr int SvgLineRow(int n) {
  return 1 + kSvgScaleRows + (n - 1) + kSvgScaleRows * ((n - 1) / kSvgLinesBetweenScales);
}
// The names are drawn in a monospaced font whose characters are narrower
// than a column: this is the width of one, in hundredths of a pixel.
constexpr int kSvgCharWidth = 723;
// A person's text starts so far right of his marker's x.
constexpr int kSvgTextOffset = 6;
// Paternal lines take colours in turn, so many of them.
constexpr int kSvgLineColours = 6;

// What the picture shows of one person of a line: where his marker stands,
// and his text: the year mark and his first given name, whole where the room
// up to the next person's marker allows, otherwise its first letters and an
// ellipsis; then a repeat's mark.
struct PersonShown {
  size_t index = 0;  // into the line's persons
  int x = 0;         // his marker's x
  // The text chart shows another's text at his place (or his marker had to
  // stand beside another's): he is drawn all the same.
  bool under = false;
  std::string name;  // UTF-8: the year mark and the (first letters of the) name
  bool shortened = false;
};

// The persons of a line the picture shows, and what it tells of them.
struct LinePersons {
  SubjectRecord record;
  PersonTextsMemo memo;
  uint32_t lines = 0;  // read so far
  std::vector<const PersonTexts*> texts;  // by the line's persons: of those shown
  std::vector<PersonTexts> spare;         // by the line's persons, where the memo has no room
  // Every one placed within the chart's columns, also where a later text
  // covers his; in the order of their x.
  std::vector<PersonShown> shown;
};
// Every one placed within the chart's columns is shown; those whose text
// lies wholly left of the chart, or beyond its far end, are not.
inline bool IsShown(const ChartLayout& layout, const PersonPlaced& person) {
  return layout.has_chart_area && person.column >= layout.first_column &&
         person.column <= layout.MaxCols && !person.off_chart;
}
// The persons of `line` from `first`, the first shown, on.
void ReadShownPersons(const Database& db, const GedcomSource& source, const ChartLayout& layout,
                      const ChartLineContent& line, size_t first, LinePersons& persons);
inline void ReadLinePersons(const Database& db, const GedcomSource& source,
                            const ChartLayout& layout, const ChartLineContent& line,
                            LinePersons& persons) {
  persons.shown.clear();
  // Only the texts of those shown are read: in a large chart most persons
  // of a line lie beyond its far end, and most lines show nobody.
  size_t first = 0;
  while (first < line.persons.size() && !IsShown(layout, line.persons[first])) ++first;
  if (first < line.persons.size()) ReadShownPersons(db, source, layout, line, first, persons);
}

// The surname a line's label shows, in UTF-8: its first person's as the file
// writes it, or as the record holds it.
std::string LabelSurname(const GedcomSource& source, const ChartLineContent& line);

// The marker of a date's qualifier as an SVG element drawn round (0, 0).
void AppendMarker(SvgText& out, DateQualifier qualifier, bool later_to_the_right);
// Where a line shows what, for its strokes: 1 where a person's text shows,
// and what each column's connection mark does there (only where the line
// still holds its character: a later text may have been written over it).
// Kept from line to line: only what a line set is cleared after it.
struct LineMarks {
  std::array<uint8_t, ChartLine::kMaxLength + 2> text{};
  std::array<uint8_t, ChartLine::kMaxLength + 2> here{};
  // The columns with a mark, each once, in the order of the line's marks.
  std::array<uint8_t, ChartLine::kMaxLength + 2> marked{};
  int marked_count = 0;
  const uint8_t* chars = nullptr;
  int first_column = 0, max_cols = 0;
  uint8_t horizontal = 0;
};

// The runs and the connection marks of one chart line as path data, within
// its row: y from 0 (the row's top) to kSvgRowHeight, each connection's mark
// as its own stroke across the row (a connection is drawn row by row, and
// apart from the runs, which take the colour of their line).
void AppendRowStrokes(const Settings& settings, const ChartLayout& layout,
                      const ChartLineContent& line, LineMarks& marks, SvgText& runs,
                      SvgText& connections);

class SvgChartWriter : public ChartWriter {
 public:
  // The records of the persons drawn are read again from `db` for their
  // tooltips. The picture's height is written over at the end where the
  // output allows it (a regular file); elsewhere it stays as first written:
  // room for `known_lines` chart lines when the number is known before the
  // chart is written, for the longest chart when it is not (0).
  SvgChartWriter(OutputFile& out, const Database& db, const GedcomSource& source,
                 const Settings& settings, uint32_t known_lines = 0);

  bool WantsDetails() const override { return true; }
  void Heading(const ChartHeading& heading) override;
  void YearScale(const ChartLayout& layout) override;
  void Line(const ChartLayout& layout, ChartLineContent& line) override;
  void End() override;

 private:
  void DecadeLines(const ChartLayout& layout);
  void Label(const ChartLineContent& line);
  void Strokes(const ChartLayout& layout, const ChartLineContent& line);
  void CloseVerticals(int y, int resume_at = 0);
  void ScaleRows(const ChartLayout& layout);
  void Person(const PersonPlaced& person, const PersonTexts& texts, const PersonShown& shown,
              bool reverse);
  void Legend();
  void Flush();

  OutputFile& out_;
  const Database& db_;
  const GedcomSource& source_;
  const Settings& settings_;
  uint32_t known_lines_;
  SvgText text_;  // the part being composed, passed on when it grows
  SvgText path_;  // the strokes of the line at hand
  // The columns whose connection comes down from a line above, and the y
  // its stroke starts at.
  std::vector<int16_t> open_;
  std::array<int, ChartLine::kMaxLength + 2> open_from_{};
  int row_ = 0;       // the row the next part goes to
  uint32_t lines_ = 0;  // chart lines drawn so far
  int colour_ = 0;      // of the next line: its count modulo kSvgLineColours
  int decade_rows_left_ = 0;  // rows the decade lines drawn last still cover
  uint64_t height_at_ = 0;    // where the picture's height stands in the output
  uint64_t view_height_at_ = 0;
  bool ended_ = false;
  bool began_ = false;
  int scale_top_ = -1;  // where the scale drawn first stands; -1 before it
  // The top and the middle of the row at hand, as texts.
  NumberText row_top_, row_middle_;
  // The y of the labels, carried from row to row.
  NumberText label_y_;
  int64_t label_y_value_ = -1;
  // A label's text up to its y ("<text class="label" x="..." y=""), made
  // when first used.
  struct {
    char bytes[40] = {};
    size_t length = 0;
  } label_head_;
  NumberText drawing_;  // the last person's drawing number, carried to the next
  int64_t drawing_value_ = -1;
  LinePersons persons_;  // of the line at hand
  LineMarks marks_;
  ThroughLine through_;  // the last line whose connections all passed through
  // The labels' surnames and what follows them, by the surname (a GEDCOM
  // file's, the record's).
  TextMemo utf8_labels_, cp437_labels_;
};

// Appends CP437 text to `out` as XML character data in UTF-8: every code as
// its glyph, & < > and " escaped, so that any bytes give well-formed XML.
void AppendXmlText(SvgText& out, std::string_view cp437);
// The same for UTF-8 text; a byte that starts no letter, and a control, is
// written as the replacement character.
void AppendXmlUtf8(SvgText& out, std::string_view utf8);
// The chart's heading so: in UTF-8, the name as the file writes it, where
// the heading has it so.
void AppendHeadingText(SvgText& out, const ChartHeading& heading);
// The bytes of the longest start of `utf8` of whole letters (a letter with
// the marks that join it) within `columns` columns, a wide letter taking
// two; `used` is set to the columns they take.
size_t FittingPrefix(std::string_view utf8, int columns, int& used);
