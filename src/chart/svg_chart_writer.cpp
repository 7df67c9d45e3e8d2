#include "chart/svg_chart_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "chart/line_composition.h"
#include "chart/number_text.h"
#include "chart/years_columns.h"
#include "database/event_dates.h"
#include "database/names.h"
#include "platform/column_width.h"
#include "platform/cp437.h"
#include "platform/utf8.h"

namespace {

constexpr int kScaleRows = kSvgScaleRows;
// Decade lines are drawn ahead for so many rows at a time, behind the lines
// they cross; what passes the chart's end lies under the bottom scale, the
// legend, or outside the picture.
constexpr int kDecadeChunkRows = 64;
// The picture's height is written as so many digits, so that it can be
// written over in place once the chart's end is known.
constexpr int kHeightDigits = 10;
// Room for the longest chart where the height cannot be written over.
constexpr uint32_t kUnknownLines = 2u * 1024 * 1024;
constexpr size_t kPassOnAt = kOutputChunkSize;


constexpr std::string_view kStyle =
    "text{font-family:'DejaVu Sans Mono','Liberation Mono',Consolas,monospace;"
    "font-size:12px;fill:#000}"
    ".heading{font-size:13px;font-weight:bold}"
    ".label{fill:#333}"
    ".year{font-size:11px;fill:#444}"
    ".scale{fill:#fff}"
    ".decade{stroke:#d8d8d8;stroke-width:1;fill:none}"
    ".lines{stroke:#555;stroke-width:1.5;fill:none}"
    ".m{fill:#1c4f9c;stroke:#1c4f9c;stroke-width:1.2}"
    ".estimated .m{fill:#fff;stroke-dasharray:2,1}"
    ".repeat text{text-decoration:underline}"
    // Each paternal line in a colour of its own, in turn; all of them dark
    // enough to read as black on white when printed in grey.
    ".c0 text,.c0 .person text{fill:#16365f}.c0 .lines{stroke:#16365f}"
    ".c1 text,.c1 .person text{fill:#7a1f1f}.c1 .lines{stroke:#7a1f1f}"
    ".c2 text,.c2 .person text{fill:#1e5a32}.c2 .lines{stroke:#1e5a32}"
    ".c3 text,.c3 .person text{fill:#5b2a78}.c3 .lines{stroke:#5b2a78}"
    ".c4 text,.c4 .person text{fill:#7a4a00}.c4 .lines{stroke:#7a4a00}"
    ".c5 text,.c5 .person text{fill:#0f5c66}.c5 .lines{stroke:#0f5c66}"
    ".key text{fill:#000}";

// The x of every print position as its text: runs, connections and
// labels stand at them on every line.
constexpr int kColumnTexts = ChartLine::kMaxLength + 4;
constexpr std::array<NumberText, kColumnTexts> kColumnX = [] {
  std::array<NumberText, kColumnTexts> texts{};
  for (int p = 0; p < kColumnTexts; ++p) texts[static_cast<size_t>(p)] = MakeNumberText(SvgColumnX(p));
  return texts;
}();

}  // namespace

// The x of print position `p`.
void AppendColumnX(SvgText& out, int p) {
  if (p >= 0 && p < kColumnTexts) {
    AppendNumberText(out, kColumnX[static_cast<size_t>(p)]);
  } else {
    AppendInt(out, SvgColumnX(p));
  }
}
char* PutColumnX(char* at, int p) {
  if (p >= 0 && p < kColumnTexts) return PutNumberText(at, kColumnX[static_cast<size_t>(p)]);
  return PutInt(at, SvgColumnX(p));
}

namespace {

// The most a vertical stroke takes: "M", its x, " ", its top, "V", its end.
constexpr size_t kMostStroke = 3 + 3 * kMostNumberChars;

// A vertical stroke at the column of print position `p`, from `top` to
// `end` (room for kMostStroke, Put).
char* PutStroke(char* at, int p, const NumberText& top, const NumberText& end) {
  at = Put(at, 'M');
  at = PutColumnX(at, p);
  at = Put(at, ' ');
  at = PutNumberText(at, top);
  at = Put(at, 'V');
  return PutNumberText(at, end);
}

}  // namespace

namespace {

// The UTF-8 form of the glyph of CP437 code `ch`.
void AppendGlyph(SvgText& out, uint8_t ch) {
  char bytes[4];
  out += std::string_view(bytes, EncodeUtf8(Cp437Glyph(ch), bytes));
}

// `value` in exactly kHeightDigits digits, leading zeros included.
std::string FixedDigits(uint64_t value) {
  std::string digits(kHeightDigits, '0');
  for (int i = kHeightDigits - 1; i >= 0 && value != 0; --i, value /= 10)
    digits[static_cast<size_t>(i)] = static_cast<char>('0' + value % 10);
  return digits;
}

uint64_t PictureHeight(uint64_t rows) {
  return 2 * kSvgMarginY + rows * kSvgRowHeight;
}

// Rows besides the chart lines and the scales between them: the heading,
// the two scales, a blank row and the two rows of the legend.
constexpr int kRowsBesideLines = 1 + 2 * kScaleRows + 3;

// The rows of a picture of `lines` chart lines.
uint64_t PictureRows(uint64_t lines) {
  const uint64_t between = lines == 0 ? 0 : (lines - 1) / kSvgLinesBetweenScales;
  return lines + kScaleRows * between + kRowsBesideLines;
}

// The marker of a person: its shape tells what the date says of the year
// (a circle for the year itself, a diamond for circa, a triangle pointing
// to the earlier years for before, to the later ones for after, a square
// for a date written as an estimate). Drawn round (0, 0).
std::string_view MarkerPath(DateQualifier qualifier, bool later_to_the_right) {
  switch (qualifier) {
    case DateQualifier::kCirca: return "M0-4.5L4.5 0 0 4.5-4.5 0Z";
    case DateQualifier::kBefore:
      return later_to_the_right ? "M4-4L-4 0 4 4Z" : "M-4-4L4 0-4 4Z";
    case DateQualifier::kAfter:
      return later_to_the_right ? "M-4-4L4 0-4 4Z" : "M4-4L-4 0 4 4Z";
    case DateQualifier::kEstimated: return "M-3.5-3.5H3.5V3.5H-3.5Z";
    case DateQualifier::kNone: break;
  }
  return "";
}

// The second row of the legend: what the strokes and marks of the chart
// mean, each beside a sample drawn round (0, 0).
struct LegendStroke {
  const char* sample;
  int words_at;
  const char* words;
};
constexpr LegendStroke kLegendStrokes[] = {
    {"<path class=\"lines\" d=\"M0 -3H12M6 -3V5\"/>", 16, "a mother's line joins at her marriage year"},
    {"<path class=\"lines\" d=\"M0 0H14\"/>", 18, "the father follows on the line"},
    {"<text class=\"repeat\" x=\"0\" y=\"4\" text-decoration=\"underline\">=14</text>", 26,
     "drawn before on line 14"},
    {"", 0, "no join: the marriage has no date (u=C joins it)"},
    {"", 0, "a colour for each paternal line"},
};

}  // namespace

// The marker element: a circle, or the path of another shape.
void AppendMarker(SvgText& out, DateQualifier qualifier, bool later_to_the_right) {
  const std::string_view path = MarkerPath(qualifier, later_to_the_right);
  if (path.empty()) {
    out += "<circle class=\"m\" r=\"3.5\"/>";
    return;
  }
  out += "<path class=\"m\" d=\"";
  out += path;
  out += "\"/>";
}

// The CP437 codes that stand for themselves in XML text and attributes.
constexpr std::array<bool, 256> kPlainInXml = [] {
  std::array<bool, 256> plain{};
  for (int ch = 32; ch < 127; ++ch)
    plain[static_cast<size_t>(ch)] = ch != '&' && ch != '<' && ch != '>' && ch != '"';
  return plain;
}();

void AppendHeadingText(SvgText& out, const ChartHeading& heading) {
  if (heading.utf8.empty()) {
    AppendXmlText(out, heading.text);
  } else {
    AppendXmlUtf8(out, heading.utf8);
  }
}

namespace {

// The most a byte of UTF-8 text becomes in XML: "&quot;".
constexpr size_t kMostXmlPerByte = 6;

// AppendXmlUtf8 in room made before: kMostXmlPerByte for each byte.
char* PutXmlUtf8(char* at, std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    const auto ch = static_cast<uint8_t>(utf8[i]);
    if (kPlainInXml[ch]) {  // never a byte of 0x80 or above
      *at++ = static_cast<char>(ch);
      ++i;
      continue;
    }
    if (ch >= 0x80) {
      const Utf8Decoded letter = DecodeUtf8(utf8.substr(i));
      if (letter.length > 0) {
        at = Put(at, utf8.substr(i, static_cast<size_t>(letter.length)));
        i += static_cast<size_t>(letter.length);
        continue;
      }
    }
    ++i;
    switch (ch) {
      case '&': at = Put(at, "&amp;"); break;
      case '<': at = Put(at, "&lt;"); break;
      case '>': at = Put(at, "&gt;"); break;
      case '"': at = Put(at, "&quot;"); break;
      case 0x7F: *at++ = static_cast<char>(ch); break;
      default: at = Put(at, "\xEF\xBF\xBD");  // a control or a byte of no letter: XML has no room for it
    }
  }
  return at;
}

}  // namespace

void AppendXmlUtf8(SvgText& out, std::string_view utf8) {
  // Copied byte by byte into room for the longest it can become, so that
  // no piece needs a check for room of its own.
  char* const start = out.Room(utf8.size() * kMostXmlPerByte);
  out.Wrote(static_cast<size_t>(PutXmlUtf8(start, utf8) - start));
}

size_t FittingPrefix(std::string_view utf8, int columns, int& used) {
  used = 0;
  size_t at = 0;
  while (at < utf8.size()) {
    const auto ch = static_cast<uint8_t>(utf8[at]);
    if (ch >= ' ' && ch < 0x7F) {  // a plain ASCII letter, of one column
      if (used + 1 > columns) break;
      ++used;
      ++at;
      continue;
    }
    const Utf8Decoded letter = DecodeUtf8(utf8.substr(at));
    const size_t length = letter.length > 0 ? static_cast<size_t>(letter.length) : 1;
    const int width = letter.length > 0 ? ColumnWidth(letter.code_point) : 1;
    // A mark that joins the letter before it stays with it.
    if (width > 0 && used + width > columns) break;
    used += width;
    at += length;
  }
  return at;
}

void AppendXmlText(SvgText& out, std::string_view cp437) {
  // Runs of characters that stand for themselves go at once.
  size_t plain_from = 0;
  for (size_t i = 0; i < cp437.size(); ++i) {
    const uint8_t ch = static_cast<uint8_t>(cp437[i]);
    if (kPlainInXml[ch]) continue;
    out += cp437.substr(plain_from, i - plain_from);
    plain_from = i + 1;
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: AppendGlyph(out, ch);  // controls too: XML 1.0 has no room for them
    }
  }
  out += cp437.substr(plain_from);
}

namespace {


// Where those shown stand and what of their names they show.
void PlaceShown(const ChartLayout& layout, const ChartLineContent& line,
                const std::vector<const PersonTexts*>& texts, std::vector<PersonShown>& shown) {
  // Of two in one column, the one drawn later, whose text the chart shows,
  // keeps the place; the other stands beside him.
  // A line holds a few persons: sorted in place, without a sort's buffer.
  auto before = [&](const PersonShown& a, const PersonShown& b) {
    const PersonPlaced& pa = line.persons[a.index];
    const PersonPlaced& pb = line.persons[b.index];
    return pa.column != pb.column ? pa.column < pb.column : pa.drawing > pb.drawing;
  };
  for (size_t i = 1; i < shown.size(); ++i)
    for (size_t k = i; k > 0 && before(shown[k], shown[k - 1]); --k) std::swap(shown[k], shown[k - 1]);
  int least = 0;
  for (PersonShown& one : shown) {
    if (one.x < least) {
      one.x = least;
      one.under = true;
    }
    least = one.x + kSvgColumnWidth;
  }
  const int right_edge = SvgColumnX(layout.MaxCols + 1);
  constexpr int kBeforeMarker = 5;  // room kept free left of the next marker
  for (size_t k = 0; k < shown.size(); ++k) {
    PersonShown& one = shown[k];
    const PersonPlaced& person = line.persons[one.index];
    const int end = k + 1 < shown.size() ? shown[k + 1].x - kBeforeMarker : right_edge;
    const int fits = std::max(end - one.x - kSvgTextOffset, 0) * 100 / kSvgCharWidth;
    one.name.clear();
    if (person.estimated) one.name += '*';
    one.name += texts[one.index]->first_given;
    if (one.name.empty()) one.name += '?';
    int mark = 0;  // the repeat's "=" and line
    for (uint32_t n = person.first_line; n != 0; n /= 10) ++mark;
    if (mark > 0) ++mark;
    // No letter takes more columns than it has bytes: a name of few
    // enough bytes fits as it is, without its columns counted.
    if (static_cast<int>(one.name.size()) + mark <= fits) {
      one.shortened = false;
      continue;
    }
    int columns = 0;
    FittingPrefix(one.name, INT32_MAX, columns);
    one.shortened = columns + mark > fits;
    if (one.shortened) one.name.resize(FittingPrefix(one.name, fits - mark - 1, columns));
  }
}

}  // namespace

void ReadShownPersons(const Database& db, const GedcomSource& source, const ChartLayout& layout,
                      const ChartLineContent& line, size_t first, LinePersons& persons) {
  std::vector<PersonShown>& shown = persons.shown;
  const std::vector<PersonPlaced>& placed = line.persons;
  // Never shrunk: the texts keep their room from line to line.
  if (persons.texts.size() < placed.size()) {
    persons.texts.resize(placed.size());
    persons.spare.resize(placed.size());
  }
  ++persons.lines;
  for (size_t i = first; i < placed.size(); ++i) {
    const PersonPlaced& person = placed[i];
    if (!IsShown(layout, person)) continue;
    persons.texts[i] = &MemoPersonTexts(persons.memo, db, source, person.subject, persons.lines,
                                        persons.record, persons.spare[i]);
    PersonShown one;
    one.index = i;
    one.x = SvgColumnX(person.column);
    one.under = person.length == 0;
    shown.push_back(one);
  }
  PlaceShown(layout, line, persons.texts, shown);
}

std::string LabelSurname(const GedcomSource& source, const ChartLineContent& line) {
  const std::optional<WholeName> name =
      line.persons.empty() ? std::nullopt : WholeNameOf(source, line.persons.front().subject);
  if (name) return std::string(name->surname);
  std::string utf8;
  AppendChartTextUtf8(utf8, std::string_view(reinterpret_cast<const char*>(line.surname.data()),
                                             static_cast<size_t>(line.surname_length)));
  return utf8;
}

SvgChartWriter::SvgChartWriter(OutputFile& out, const Database& db, const GedcomSource& source,
                               const Settings& settings, uint32_t known_lines)
    : out_(out), db_(db), source_(source), settings_(settings), known_lines_(known_lines) {
  // Room for a part and the line that takes it past kPassOnAt (a longer
  // line grows the text): all of it is filled with zeros at each pass.
  text_.Reserve(kPassOnAt + kPassOnAt / 16);
}

void SvgChartWriter::Flush() {
  WriteOutputTaking(out_, text_.Finish());
  text_.Reset();
}

void SvgChartWriter::Heading(const ChartHeading& heading) {
  // The printer's initialisation has no place in a picture.
  began_ = true;
  const int width = SvgColumnX(settings_.MaxCols + 1) + kSvgMarginX;
  const uint64_t lines = known_lines_ != 0 ? known_lines_ : kUnknownLines;
  const std::string height = FixedDigits(PictureHeight(PictureRows(lines)));
  text_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  text_ +=
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
      " version=\"1.1\" width=\"";
  AppendInt(text_, width);
  text_ += "\" height=\"";
  height_at_ = out_.position + text_.size();
  text_ += height;
  text_ += "\" viewBox=\"0 0 ";
  AppendInt(text_, width);
  text_ += ' ';
  view_height_at_ = out_.position + text_.size();
  text_ += height;
  text_ += "\">\n<title>";
  AppendHeadingText(text_, heading);
  text_ += "</title>\n<style type=\"text/css\">";
  text_ += kStyle;
  text_ += "</style>\n<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
  text_ += "<text class=\"heading\" x=\"";
  AppendInt(text_, kSvgMarginX);
  text_ += "\" y=\"";
  AppendInt(text_, SvgRowY(row_) + 4);
  text_ += "\">";
  AppendHeadingText(text_, heading);
  text_ += "</text>\n";
  ++row_;
  Flush();
}

void SvgChartWriter::YearScale(const ChartLayout& layout) {
  CloseVerticals(SvgRowTop(row_));
  ScaleRows(layout);
  Flush();
}

void SvgChartWriter::ScaleRows(const ChartLayout& layout) {
  const int top = SvgRowTop(row_);
  const int bottom = SvgRowTop(row_ + kScaleRows);
  row_ += kScaleRows;
  decade_rows_left_ = 0;
  if (scale_top_ >= 0) {
    // The scale drawn first, again: a large chart has thousands of them.
    text_ += "<use xlink:href=\"#scale\" href=\"#scale\" y=\"";
    AppendInt(text_, top - scale_top_);
    text_ += "\"/>\n";
    return;
  }
  scale_top_ = top;
  // A white ground hides the decade lines drawn ahead past the chart's end.
  text_ += "<g id=\"scale\"><rect class=\"scale\" x=\"0\" y=\"";
  AppendInt(text_, top);
  text_ += "\" width=\"100%\" height=\"";
  AppendInt(text_, bottom - top);
  text_ += "\"/>";
  for (int p = layout.first_column; p <= layout.MaxCols; ++p) {
    const int16_t year = AxisYear(settings_, static_cast<int16_t>(p));
    if (year % 10 != 0) continue;
    // Read upwards from the bottom of the four rows, beside the decade line.
    text_ += "<text class=\"year\" transform=\"translate(";
    AppendInt(text_, SvgColumnX(p) + 4);
    text_ += ' ';
    AppendInt(text_, bottom - 3);
    text_ += ") rotate(-90)\">";
    AppendInt(text_, year);
    text_ += "</text>";
  }
  text_ += "</g>\n";
}

void SvgChartWriter::DecadeLines(const ChartLayout& layout) {
  // Every decade line of the chunk has the same top and bottom.
  const NumberText top = MakeNumberText(SvgRowTop(row_));
  const NumberText bottom = MakeNumberText(SvgRowTop(row_ + kDecadeChunkRows));
  constexpr std::string_view kPathEnd = "\"/>\n";
  text_ += "<path class=\"decade\" d=\"";
  char* const room =
      text_.Room(static_cast<size_t>(layout.decade_count) * kMostStroke + kPathEnd.size());
  char* at = room;
  for (int i = 0; i < layout.decade_count; ++i) {
    const int p = layout.decade_positions[static_cast<size_t>(i)];
    if (p >= layout.first_column) at = PutStroke(at, p, top, bottom);
  }
  at = Put(at, kPathEnd);
  text_.Wrote(static_cast<size_t>(at - room));
  decade_rows_left_ = kDecadeChunkRows;
}

void SvgChartWriter::Label(const ChartLineContent& line) {
  const NumberText& y = SteppedNumberText(label_y_, label_y_value_, SvgRowY(row_) + 4);
  int room = std::min<int>(settings_.LabelWidth, settings_.MaxCols);
  int at = 1;
  if (settings_.Ahnentafel) {
    if (line.label_number > 0 && room >= kNumberFieldWidth) {
      text_ += "<text class=\"label\" text-anchor=\"end\" x=\"";
      AppendInt(text_, SvgColumnX(kNumberFieldWidth + 1) - 2);
      text_ += "\" y=\"";
      AppendNumberText(text_, y);
      text_ += "\">";
      AppendInt(text_, line.label_number);
      text_ += "</text>";
    }
    at += kNumberLabelWidth;
    room -= kNumberLabelWidth;
  }
  // The surname within the label area: in the picture it does not run on
  // under the chart as a long one does in the text.
  if (room <= 0) return;
  // A GEDCOM file's surname as the file writes it; the record's, of one
  // column a character. Either kept as its text once made: the same few
  // surnames stand on line after line.
  const std::optional<WholeName> name = line.persons.empty() || source_.names.size() == 0
                                            ? std::nullopt
                                            : WholeNameOf(source_, line.persons.front().subject);
  std::string_view tail;
  if (name) {
    tail = MemoText(utf8_labels_, name->surname, [&](SvgText& out) {
      int used = 0;
      const size_t length = FittingPrefix(name->surname, room, used);
      if (length == 0) return;
      out += "\">";
      AppendXmlUtf8(out, name->surname.substr(0, length));
      out += "</text>";
    });
  } else {
    const std::string_view surname(reinterpret_cast<const char*>(line.surname.data()),
                                   static_cast<size_t>(std::min(line.surname_length, room)));
    tail = MemoText(cp437_labels_, surname, [&](SvgText& out) {
      if (surname.empty()) return;
      out += "\">";
      AppendXmlText(out, surname);
      out += "</text>";
    });
  }
  if (tail.empty()) return;
  // What comes before the y is the same on every line; the three pieces go
  // in at once, into room made for them.
  if (label_head_.length == 0) {
    SvgText head;
    head += "<text class=\"label\" x=\"";
    AppendColumnX(head, at);
    head += "\" y=\"";
    label_head_.length = head.size();
    std::memcpy(label_head_.bytes, head.view().data(), head.size());
  }
  char* const start = text_.Room(sizeof label_head_.bytes + kMostNumberChars + tail.size());
  char* to = start;
  std::memcpy(to, label_head_.bytes, sizeof label_head_.bytes);
  to += label_head_.length;
  std::memcpy(to, y.digits, kMostNumberChars);
  to += y.length;
  std::memcpy(to, tail.data(), tail.size());
  to += tail.size();
  text_.Wrote(static_cast<size_t>(to - start));
}

namespace {

// What each column's connection does on a line.
enum : uint8_t { kNoMark, kThrough, kLeaves, kArrives };

// A run is wherever the line holds HorizontalChar outside the texts. The
// character is asked first: most positions beside a mark hold none, and
// every position asked about (the chart's columns and one either side)
// can be read.
bool IsRun(const LineMarks& marks, int p) {
  return marks.chars[p] == marks.horizontal && p >= marks.first_column && p <= marks.max_cols &&
         marks.text[static_cast<size_t>(p)] == 0;
}

// Only what a line set is cleared: the same marks serve line after line.
void ClearLineMarks(const ChartLineContent& line, LineMarks& marks) {
  for (const PersonPlaced& person : line.persons)
    for (int p = person.column; p < person.column + person.length && p <= marks.max_cols; ++p)
      marks.text[static_cast<size_t>(p)] = 0;
  for (int i = 0; i < marks.marked_count; ++i)
    marks.here[marks.marked[static_cast<size_t>(i)]] = kNoMark;
  marks.marked_count = 0;
}

void FindLineMarks(const Settings& settings, const ChartLayout& layout,
                   const ChartLineContent& line, LineMarks& marks) {
  const int max_cols = layout.MaxCols;
  marks.chars = line.line->chars.data();
  marks.first_column = layout.first_column;
  marks.max_cols = max_cols;
  const LineChars& glyphs = settings.Chars;
  marks.horizontal = glyphs.HorizontalChar;
  for (const PersonPlaced& person : line.persons)
    for (int p = person.column; p < person.column + person.length && p <= max_cols; ++p)
      marks.text[static_cast<size_t>(p)] = 1;
  const uint8_t corner =
      settings.Mode == kReverse ? glyphs.ReverseCornerChar : glyphs.NormalCornerChar;
  for (const ConnectorPlaced& mark : line.connectors) {
    const int p = mark.column;
    if (p < layout.first_column || p > max_cols || marks.text[static_cast<size_t>(p)] == 1)
      continue;
    const uint8_t ch = marks.chars[p];
    uint8_t what = kNoMark;
    switch (mark.mark) {
      case ConnectorMark::kVertical: what = ch == glyphs.VerticalChar ? kThrough : kNoMark; break;
      case ConnectorMark::kBranch: what = ch == glyphs.BranchChar ? kLeaves : kNoMark; break;
      case ConnectorMark::kCorner: what = ch == corner ? kArrives : kNoMark; break;
    }
    uint8_t& here = marks.here[static_cast<size_t>(p)];
    if (here != kNoMark || what == kNoMark) continue;
    here = what;
    marks.marked[static_cast<size_t>(marks.marked_count++)] = static_cast<uint8_t>(p);
  }
}

// To the column of print position `p`, at `y`.
void MoveTo(SvgText& d, int p, int y) {
  d += 'M';
  AppendColumnX(d, p);
  d += ' ';
  AppendInt(d, y);
}
void MoveTo(SvgText& d, int p, const NumberText& y) {
  d += 'M';
  AppendColumnX(d, p);
  d += ' ';
  AppendNumberText(d, y);
}

// The runs of the line at `middle`, and where a connection mark stands on a
// run, the run on through its position.
void AppendRuns(const LineMarks& marks, int middle, NumberText& middle_text, SvgText& d) {
  for (int i = 0; i < marks.marked_count; ++i) {
    const int p = marks.marked[static_cast<size_t>(i)];
    const uint8_t what = marks.here[static_cast<size_t>(p)];
    if (IsRun(marks, p + 1) || (what != kThrough && IsRun(marks, p - 1))) {
      MoveTo(d, p, MadeNumberText(middle_text, middle));
      d += 'H';
      AppendColumnX(d, p + 1);
    }
  }
  const uint8_t* chars = marks.chars;
  for (int p = marks.first_column; p <= marks.max_cols; ++p) {
    const void* next =
        std::memchr(chars + p, marks.horizontal, static_cast<size_t>(marks.max_cols - p + 1));
    if (next == nullptr) break;
    p = static_cast<int>(static_cast<const uint8_t*>(next) - chars);
    if (!IsRun(marks, p)) continue;
    // The run goes on while the line holds its character outside a text
    // (p is within the chart's columns, and so is all up to max_cols).
    int end = p;
    while (end < marks.max_cols && chars[end + 1] == marks.horizontal &&
           marks.text[static_cast<size_t>(end + 1)] == 0)
      ++end;
    MoveTo(d, p, MadeNumberText(middle_text, middle));
    d += 'H';
    AppendColumnX(d, end + 1);
    p = end;
  }
}

}  // namespace

void AppendRowStrokes(const Settings& settings, const ChartLayout& layout,
                      const ChartLineContent& line, LineMarks& marks, SvgText& runs,
                      SvgText& connections) {
  runs.clear();
  connections.clear();
  if (!layout.has_chart_area) return;
  FindLineMarks(settings, layout, line, marks);
  constexpr int kMiddle = kSvgRowHeight / 2;
  constexpr NumberText kMiddleText = MakeNumberText(kMiddle);
  for (int i = 0; i < marks.marked_count; ++i) {
    const int p = marks.marked[static_cast<size_t>(i)];
    const uint8_t what = marks.here[static_cast<size_t>(p)];
    MoveTo(connections, p, what == kLeaves ? kMiddle : 0);
    connections += 'V';
    AppendInt(connections, what == kArrives ? kMiddle : kSvgRowHeight);
  }
  NumberText middle_text = kMiddleText;
  AppendRuns(marks, kMiddle, middle_text, runs);
  ClearLineMarks(line, marks);
}

// The runs and the connection marks of the line, as one path. The marks of
// a connection on line after line are drawn as one stroke, from where it
// leaves the child's line (or shows again below a text written over it) to
// where it arrives or stops showing.
void SvgChartWriter::Strokes(const ChartLayout& layout, const ChartLineContent& line) {
  SvgText& d = path_;
  d.clear();
  if (!layout.has_chart_area) {
    CloseVerticals(SvgRowTop(row_));
    return;
  }
  if (SameThroughLine(layout, line, open_.size(), through_)) return;
  LineMarks& marks = marks_;
  FindLineMarks(settings_, layout, line, marks);
  const int top = SvgRowTop(row_), middle = SvgRowY(row_);
  // The runs first: what follows changes the marks.
  AppendRuns(marks, middle, row_middle_, d);
  std::array<uint8_t, ChartLine::kMaxLength + 2>& here = marks.here;
  bool all_through = static_cast<size_t>(marks.marked_count) == line.connectors.size();
  for (int i = 0; i < marks.marked_count && all_through; ++i)
    all_through = here[marks.marked[static_cast<size_t>(i)]] == kThrough;

  // The strokes coming down from the lines above go on, end here, or stop.
  size_t kept = 0;
  for (size_t i = 0; i < open_.size(); ++i) {
    const int p = open_[i];
    uint8_t& what = here[static_cast<size_t>(p)];
    if (what == kThrough) {
      what = kNoMark;
      open_[kept++] = open_[i];
      continue;
    }
    const NumberText& end =
        what == kArrives ? MadeNumberText(row_middle_, middle) : MadeNumberText(row_top_, top);
    if (what == kArrives) what = kNoMark;
    MoveTo(d, p, open_from_[static_cast<size_t>(p)]);
    d += 'V';
    AppendNumberText(d, end);
  }
  open_.resize(kept);
  // And new ones start.
  for (int i = 0; i < marks.marked_count; ++i) {
    const int p = marks.marked[static_cast<size_t>(i)];
    const uint8_t what = here[static_cast<size_t>(p)];
    if (what == kThrough || what == kLeaves) {
      open_from_[static_cast<size_t>(p)] = what == kThrough ? top : middle;
      open_.push_back(static_cast<int16_t>(p));
    } else if (what == kArrives) {
      MoveTo(d, p, MadeNumberText(row_top_, top));
      d += 'V';
      AppendNumberText(d, MadeNumberText(row_middle_, middle));
    }
  }
  ClearLineMarks(line, marks);
  if (all_through && d.empty()) {
    RememberThroughLine(layout, line, through_);
  } else {
    through_.known = false;
  }
  if (d.empty()) return;
  text_ += "<path class=\"lines\" d=\"";
  text_ += d;
  text_ += "\"/>";
}

// The strokes still open end at `y` (a scale or the end comes); with
// `resume_at`, they go on from there (below a scale between lines).
void SvgChartWriter::CloseVerticals(int y, int resume_at) {
  if (open_.empty()) return;
  // All of them end at one y, and most start at one (below the scale
  // before): each made once. A large chart closes a score of strokes at
  // each of thousands of scales, all put into room made for them at once.
  const NumberText end = MakeNumberText(y);
  NumberText start;
  int start_value = -1;
  constexpr std::string_view kPathEnd = "\"/>\n";
  text_ += "<path class=\"lines\" d=\"";
  char* const room = text_.Room(open_.size() * kMostStroke + kPathEnd.size());
  char* at = room;
  for (int16_t p : open_) {
    const int from = open_from_[static_cast<size_t>(p)];
    if (from != start_value) {
      start = MakeNumberText(from);
      start_value = from;
    }
    at = PutStroke(at, p, start, end);
  }
  at = Put(at, kPathEnd);
  text_.Wrote(static_cast<size_t>(at - room));
  if (resume_at == 0) {
    open_.clear();
    return;
  }
  for (int16_t p : open_) open_from_[static_cast<size_t>(p)] = resume_at;
}

void SvgChartWriter::Person(const PersonPlaced& person, const PersonTexts& texts,
                            const PersonShown& shown, bool reverse) {
  const bool repeat = person.first_drawing != 0;
  // The element goes in as pieces put one after another into room made for
  // the most its words, its numbers and its texts (each byte an escape) can
  // take: up to the marker, then after it.
  constexpr size_t kWordsAndNumbers = 512;
  const std::pair<std::string_view, const PersonEventText*> events[] = {
      {"born ", &texts.born}, {"christened ", &texts.christened}, {"died ", &texts.died}};
  size_t text_bytes = texts.whole_name.size();
  for (const auto& [word, event] : events) text_bytes += event->date.size() + event->place.size();
  char* start = text_.Room(kWordsAndNumbers + kMostXmlPerByte * text_bytes);
  char* at = start;
  if (repeat) {
    at = Put(at, "<a href=\"#d");
    at = PutInt(at, person.first_drawing);
    at = Put(at, "\" xlink:href=\"#d");
    at = PutInt(at, person.first_drawing);
    at = Put(at, "\">");
  }
  at = Put(at, "<g class=\"person ");
  at = person.estimated ? Put(at, "estimated") : Put(at, "dated");
  if (repeat) at = Put(at, " repeat");
  if (shown.under) at = Put(at, " under");
  at = Put(at, "\" id=\"d");
  // The drawings go up one by one, and most stand at a column's x.
  at = PutNumberText(at, SteppedNumberText(drawing_, drawing_value_, person.drawing));
  at = Put(at, "\" transform=\"translate(");
  const int column = (shown.x - kSvgMarginX) / kSvgColumnWidth + 1;
  at = shown.x >= kSvgMarginX && SvgColumnX(column) == shown.x ? PutColumnX(at, column)
                                                                : PutInt(at, shown.x);
  at = Put(at, ' ');
  at = PutNumberText(at, MadeNumberText(row_middle_, SvgRowY(row_)));
  at = Put(at, ")\"><title>");
  at = PutXmlUtf8(at, texts.whole_name);
  for (const auto& [word, event] : events) {
    if (event->date.empty()) continue;
    at = Put(at, '\n');
    at = Put(at, word);
    at = PutXmlUtf8(at, event->date);
    if (!event->place.empty()) {
      at = Put(at, ", ");
      at = PutXmlUtf8(at, event->place);
    }
  }
  at = Put(at, "\nyear ");
  at = PutInt(at, person.year);
  if (person.estimated) at = Put(at, ", estimated from a child's year");
  if (person.ahnentafel > 0) {
    at = Put(at, "\nAhnentafel number ");
    at = PutInt(at, person.ahnentafel);
  }
  if (repeat && person.first_line != 0) {
    at = Put(at, "\ndrawn before on line ");
    at = PutInt(at, person.first_line);
  }
  at = Put(at, "</title>");
  text_.Wrote(static_cast<size_t>(at - start));
  AppendMarker(text_, person.qualifier, reverse);
  start = text_.Room(kWordsAndNumbers + kMostXmlPerByte * shown.name.size());
  at = Put(start, "<text x=\"6\" y=\"4\">");
  at = PutXmlUtf8(at, shown.name);
  if (shown.shortened) at = Put(at, "\xE2\x80\xA6");
  if (person.first_line != 0) {
    at = Put(at, '=');
    at = PutInt(at, person.first_line);
  }
  at = Put(at, "</text></g>");
  if (repeat) at = Put(at, "</a>");
  text_.Wrote(static_cast<size_t>(at - start));
}

void SvgChartWriter::Line(const ChartLayout& layout, ChartLineContent& line) {
  if (lines_ > 0 && lines_ % kSvgLinesBetweenScales == 0) {
    // The scale again: the connections that cross it go on below it.
    CloseVerticals(SvgRowTop(row_), SvgRowTop(row_ + kScaleRows));
    ScaleRows(layout);
  }
  ++lines_;
  if (decade_rows_left_ == 0) DecadeLines(layout);
  --decade_rows_left_;
  row_top_.length = 0;  // made when first used
  row_middle_.length = 0;
  // The line's group, in its colour: one copy of fixed size.
  constexpr std::string_view kGroup = "<g class=\"c0\">";
  char* const group = text_.Room(kGroup.size());
  std::memcpy(group, kGroup.data(), kGroup.size());
  group[kGroup.size() - 3] = static_cast<char>('0' + colour_);
  text_.Wrote(kGroup.size());
  colour_ = colour_ + 1 == kSvgLineColours ? 0 : colour_ + 1;
  Label(line);
  Strokes(layout, line);
  ReadLinePersons(db_, source_, layout, line, persons_);
  for (const PersonShown& shown : persons_.shown)
    Person(line.persons[shown.index], *persons_.texts[shown.index], shown,
           settings_.Mode == kReverse);
  text_ += "</g>\n";
  ++row_;
  if (text_.size() >= kPassOnAt) Flush();
}

void SvgChartWriter::Legend() {
  ++row_;  // a blank row after the bottom scale
  const int y = SvgRowY(row_);
  struct Item {
    const char* group;  // the class of the sample marker
    DateQualifier qualifier;
    const char* words;
  };
  const Item items[] = {
      {"key dated", DateQualifier::kNone, "year of birth or christening"},
      {"key estimated", DateQualifier::kNone, "* year estimated from a child's year"},
      {"key dated", DateQualifier::kCirca, "circa"},
      {"key dated", DateQualifier::kBefore, "before"},
      {"key dated", DateQualifier::kAfter, "after"},
      {"key dated", DateQualifier::kEstimated, "date written as estimated"},
  };
  text_ += "<g><rect class=\"scale\" x=\"0\" y=\"";
  AppendInt(text_, SvgRowTop(row_ - 1));
  text_ += "\" width=\"100%\" height=\"";
  AppendInt(text_, 3 * kSvgRowHeight + kSvgMarginY);
  text_ += "\"/>";
  int x = kSvgMarginX + 6;
  for (const Item& item : items) {
    text_ += "<g class=\"";
    text_ += item.group;
    text_ += "\" transform=\"translate(";
    AppendInt(text_, x);
    text_ += ' ';
    AppendInt(text_, y);
    text_ += ")\">";
    AppendMarker(text_, item.qualifier, settings_.Mode == kReverse);
    text_ += "<text x=\"8\" y=\"4\">";
    text_ += item.words;
    text_ += "</text></g>";
    x += 8 + 7 * static_cast<int>(std::string_view(item.words).size()) + 24;
  }
  ++row_;
  // The joins, the repeats and the colours, each with a sample of itself.
  const int y2 = SvgRowY(row_);
  x = kSvgMarginX;
  for (const LegendStroke& item : kLegendStrokes) {
    text_ += "<g class=\"key\" transform=\"translate(";
    AppendInt(text_, x);
    text_ += ' ';
    AppendInt(text_, y2);
    text_ += ")\">";
    text_ += item.sample;
    text_ += "<text x=\"";
    AppendInt(text_, item.words_at);
    text_ += "\" y=\"4\">";
    text_ += item.words;
    text_ += "</text></g>";
    x += item.words_at + 7 * static_cast<int>(std::string_view(item.words).size()) + 24;
  }
  text_ += "</g>\n";
  ++row_;
}

void SvgChartWriter::End() {
  if (ended_ || !began_) return;
  ended_ = true;
  CloseVerticals(SvgRowTop(row_));
  Legend();
  text_ += "</svg>\n";
  Flush();
  const std::string height = FixedDigits(PictureHeight(static_cast<uint64_t>(row_)));
  if (RewriteOutputAt(out_, height_at_, height)) RewriteOutputAt(out_, view_height_at_, height);
}
