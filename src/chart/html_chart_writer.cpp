#include "chart/html_chart_writer.h"

#include <algorithm>
#include <array>
#include <string>

#include "chart/html_page.h"
#include "chart/line_composition.h"
#include "chart/number_text.h"
#include "platform/cp437.h"
#include "platform/search_fold.h"
#include "platform/utf8.h"

namespace {

constexpr size_t kPassOnAt = kOutputChunkSize;

// The qualifiers in the order of the page's table of marker shapes.
constexpr DateQualifier kQualifiers[] = {DateQualifier::kNone, DateQualifier::kCirca,
                                         DateQualifier::kBefore, DateQualifier::kAfter,
                                         DateQualifier::kEstimated};

// The bits of a person's flags in the page's data.
enum PersonFlag : int {
  kEstimatedFlag = 1,
  kRepeatFlag = 2,
  kUnderFlag = 4,
  kShortenedFlag = 8,
  kFemaleFlag = 16,
  kQualifierShift = 5,  // the qualifier's place in kQualifiers, from this bit
};

int QualifierIndex(DateQualifier qualifier) {
  for (size_t i = 0; i < std::size(kQualifiers); ++i)
    if (kQualifiers[i] == qualifier) return static_cast<int>(i);
  return 0;
}

// The bytes that stand for themselves in the page's JSON strings.
constexpr std::array<bool, 256> kPlainInJson = [] {
  std::array<bool, 256> plain{};
  for (int ch = 0x20; ch < 256; ++ch)
    plain[static_cast<size_t>(ch)] = ch != '"' && ch != '\\' && ch != '<' && ch != '>' && ch != '&';
  return plain;
}();

// The most a byte of UTF-8 text becomes in a JSON string: "\u00XX".
constexpr size_t kMostJsonPerByte = 6;

// UTF-8 text as a JSON string, escaped as AppendJsonString does, put at
// `at` (room for 2 + kMostJsonPerByte for each byte, Put).
char* PutJsonUtf8(char* at, std::string_view utf8) {
  *at++ = '"';
  for (const char byte : utf8) {
    const auto ch = static_cast<uint8_t>(byte);
    if (kPlainInJson[ch]) {
      *at++ = byte;
      continue;
    }
    switch (ch) {
      case '"': at = Put(at, "\\\""); break;
      case '\\': at = Put(at, "\\\\"); break;
      case '<': at = Put(at, "\\u003c"); break;
      case '>': at = Put(at, "\\u003e"); break;
      case '&': at = Put(at, "\\u0026"); break;
      default: {
        constexpr char kHex[] = "0123456789abcdef";
        at = Put(at, "\\u00");
        at = Put(at, kHex[ch >> 4]);
        at = Put(at, kHex[ch & 15]);
      }
    }
  }
  *at++ = '"';
  return at;
}

// The room PutJsonUtf8 needs for `utf8`.
size_t JsonRoom(std::string_view utf8) { return 2 + kMostJsonPerByte * utf8.size(); }

void AppendJsonUtf8(SvgText& out, std::string_view utf8) {
  char* const start = out.Room(JsonRoom(utf8));
  out.Wrote(static_cast<size_t>(PutJsonUtf8(start, utf8) - start));
}

}  // namespace

void FoldNameUtf8(std::string_view utf8, std::string& folded) {
  folded.clear();
  const bool ascii = std::all_of(utf8.begin(), utf8.end(),
                                 [](char c) { return static_cast<uint8_t>(c) < 0x80; });
  if (ascii) {  // each letter's fold is its small letter
    folded.assign(utf8);
    for (char& c : folded)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return;
  }
  for (const char32_t c : FoldedUtf8(utf8)) AppendUtf8(folded, c);
}

namespace {

// Notes the characters beyond ASCII of `utf8` in `letters`.
void NoteLetters(std::string_view utf8, std::unordered_set<char32_t>& letters) {
  for (size_t at = 0; at < utf8.size();) {
    if (static_cast<uint8_t>(utf8[at]) < 0x80) {
      ++at;
      continue;
    }
    const Utf8Decoded letter = DecodeUtf8(utf8.substr(at));
    if (letter.length <= 0) {
      ++at;
      continue;
    }
    letters.insert(letter.code_point);
    at += static_cast<size_t>(letter.length);
  }
}

// The folding of the characters a name may hold, as the search for names
// folds them, for the page to fold what is typed into its find box the
// same way: every character of the names written, of code page 437 and of
// Latin-1 and Latin Extended-A that folds to something else.
void AppendFoldTable(SvgText& out, const std::unordered_set<char32_t>& letters) {
  out += '{';
  bool first = true;
  auto add = [&](char32_t c) {
    std::string own;
    AppendUtf8(own, c);
    std::string folded;
    for (const char32_t f : FoldedUtf8(own)) AppendUtf8(folded, f);
    if (folded == own) return;
    if (!first) out += ',';
    first = false;
    AppendJsonUtf8(out, own);
    out += ':';
    AppendJsonUtf8(out, folded);
  };
  for (char32_t c = 'A'; c <= 'Z'; ++c) add(c);
  for (char32_t c = 0xC0; c <= 0x17F; ++c) add(c);
  for (int ch = 128; ch < 256; ++ch) {
    const char32_t glyph = Cp437Glyph(static_cast<uint8_t>(ch));
    if (glyph < 0xC0 || glyph > 0x17F) add(glyph);
  }
  for (const char32_t c : letters)
    if (c > 0x7F && (c < 0xC0 || c > 0x17F)) add(c);
  out += '}';
}

char* PutEvent(char* at, const PersonEventText& event) {
  at = Put(at, ',');
  at = PutJsonUtf8(at, event.date);
  at = Put(at, ',');
  return PutJsonUtf8(at, event.place);
}
size_t EventRoom(const PersonEventText& event) {
  return 2 + JsonRoom(event.date) + JsonRoom(event.place);
}

}  // namespace

void AppendJsonString(SvgText& out, std::string_view cp437) {
  std::string utf8;
  AppendChartTextUtf8(utf8, cp437);
  AppendJsonUtf8(out, utf8);
}

HtmlChartWriter::HtmlChartWriter(OutputFile& out, const Database& db, const GedcomSource& source,
                                 const Settings& settings)
    : out_(out), db_(db), source_(source), settings_(settings) {
  // Room for a part and the line that takes it past kPassOnAt (a longer
  // line grows the text): all of it is filled with zeros at each pass.
  text_.Reserve(kPassOnAt + kPassOnAt / 16);
}

void HtmlChartWriter::Flush() {
  WriteOutputTaking(out_, text_.Finish());
  text_.Reset();
}

void HtmlChartWriter::Heading(const ChartHeading& heading) {
  // The printer's initialisation has no place in a page.
  began_ = true;
  CollectWeddings(db_, weddings_);
  text_ += kPageHead;
  text_ += "<title>";
  AppendHeadingText(text_, heading);
  text_ += "</title>\n<style>";
  text_ += kPageStyle;
  text_ += "</style>\n</head>\n<body>\n";
  text_ += kPageBody;
  text_ += "<script id=\"chart-data\" type=\"application/json\">{\"heading\":";
  if (heading.utf8.empty()) {
    AppendJsonString(text_, heading.text);
  } else {
    AppendJsonUtf8(text_, heading.utf8);
  }
  text_ += ",\"reverse\":";
  text_ += settings_.Mode == kReverse ? "true" : "false";
  text_ += ",\"startYear\":";
  AppendInt(text_, settings_.StartYear);
  text_ += ",\"yearsPerCol\":";
  AppendInt(text_, settings_.YearsPerCol);
  text_ += ",\"maxCols\":";
  AppendInt(text_, settings_.MaxCols);
  text_ += ",\"labelWidth\":";
  AppendInt(text_, settings_.LabelWidth);
  text_ += ",\"ahnentafel\":";
  text_ += settings_.Ahnentafel ? "true" : "false";
  text_ += ",\"grid\":[";
  const char* comma = "";
  for (const int value : {kSvgColumnWidth, kSvgRowHeight, kSvgMarginX, kSvgLineColours,
                          kNumberFieldWidth, kNumberLabelWidth}) {
    text_ += comma;
    AppendInt(text_, value);
    comma = ",";
  }
  text_ += "],\"markers\":[";
  for (size_t i = 0; i < std::size(kQualifiers); ++i) {
    if (i > 0) text_ += ',';
    SvgText marker;
    AppendMarker(marker, kQualifiers[i], settings_.Mode == kReverse);
    AppendJsonUtf8(text_, marker.view());
  }
  text_ += "],\"lines\":[\n";
  Flush();
}

// The scales are the page's own: it keeps one in view at the top.
void HtmlChartWriter::YearScale(const ChartLayout&) {}

void HtmlChartWriter::Line(const ChartLayout& layout, ChartLineContent& line) {
  if (lines_ > 0) text_ += ",\n";
  ++lines_;
  // A line: the label's number, the surname, the runs, the connections,
  // the persons.
  text_ += '[';
  AppendInt(text_, settings_.Ahnentafel ? line.label_number : 0);
  text_ += ',';
  AppendJsonUtf8(text_, LabelSurname(source_, line));
  AppendRowStrokes(settings_, layout, line, marks_, runs_, connections_);
  text_ += ",\"";
  text_ += runs_;
  text_ += "\",\"";
  text_ += connections_;
  text_ += "\",[";
  ReadLinePersons(db_, source_, layout, line, persons_);
  bool first = true;
  for (const PersonShown& shown : persons_.shown) {
    const PersonPlaced& person = line.persons[shown.index];
    const PersonTexts& texts = *persons_.texts[shown.index];
    if (!first) text_ += ',';
    first = false;
    // A person: his drawing, x, year, flags, Ahnentafel number, the drawing
    // and line a repeat names, his subject number and his parents', the
    // text shown, his whole name and its folded form, his events, and his
    // parents' wedding.
    int flags = QualifierIndex(person.qualifier) << kQualifierShift;
    if (person.estimated) flags |= kEstimatedFlag;
    if (person.first_drawing != 0) flags |= kRepeatFlag;
    if (shown.under) flags |= kUnderFlag;
    if (shown.shortened) flags |= kShortenedFlag;
    if (texts.female) flags |= kFemaleFlag;
    FoldNameUtf8(texts.whole_name, folded_);
    NoteLetters(texts.whole_name, name_letters_);
    const PersonEventText wedding = WeddingOf(db_, source_, weddings_, texts.father, texts.mother);
    // All of it put into room made for the most it can take.
    const int64_t numbers[] = {person.drawing,         shown.x,
                               person.year,            flags,
                               person.ahnentafel,      person.first_drawing,
                               person.first_line,      person.subject.value,
                               texts.father.value,     texts.mother.value};
    char* const start = text_.Room(
        2 + std::size(numbers) * (kMostNumberChars + 1) + JsonRoom(shown.name) + 1 +
        JsonRoom(texts.whole_name) + 1 + JsonRoom(folded_) + EventRoom(texts.born) +
        EventRoom(texts.christened) + EventRoom(texts.died) + EventRoom(wedding));
    char* at = Put(start, '[');
    for (const int64_t value : numbers) {
      at = PutInt(at, value);
      at = Put(at, ',');
    }
    at = PutJsonUtf8(at, shown.name);
    at = Put(at, ',');
    at = PutJsonUtf8(at, texts.whole_name);
    at = Put(at, ',');
    // Folded text (letters, never a character JSON escapes but for those
    // PutJsonUtf8 escapes).
    at = PutJsonUtf8(at, folded_);
    at = PutEvent(at, texts.born);
    at = PutEvent(at, texts.christened);
    at = PutEvent(at, texts.died);
    at = PutEvent(at, wedding);
    at = Put(at, ']');
    text_.Wrote(static_cast<size_t>(at - start));
  }
  text_ += "]]";
  if (text_.size() >= kPassOnAt) Flush();
}

void HtmlChartWriter::End() {
  if (ended_ || !began_) return;
  ended_ = true;
  text_ += "\n],\"fold\":";
  AppendFoldTable(text_, name_letters_);
  text_ += "}</script>\n<script>";
  text_ += kPageScript;
  text_ += "</script>\n</body>\n</html>\n";
  Flush();
}
