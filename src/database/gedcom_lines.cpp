#include "database/gedcom_lines.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "database/gedcom_line_kernel.h"
#include "database/gedcom_signature.h"
#include "platform/ascii_case.h"
#include "platform/cp437.h"

namespace {

using gedcom_line_kernel::LineEnd;
using gedcom_line_kernel::NothingContinuesShort;
using gedcom_line_kernel::ReadShortLine;

constexpr char32_t kReplacement = U'\uFFFD';
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

struct CharsetName {
  const char* name;
  GedcomCharset charset;
};
// The names GEDCOM writers put after `1 CHAR`, upper-cased.
constexpr CharsetName kCharsetNames[] = {
    {"UTF-8", GedcomCharset::kUtf8},       {"UTF8", GedcomCharset::kUtf8},
    {"ASCII", GedcomCharset::kAscii},      {"ANSEL", GedcomCharset::kAnsel},
    {"IBMPC", GedcomCharset::kIbmPc},      {"IBM PC", GedcomCharset::kIbmPc},
    {"IBM DOS", GedcomCharset::kIbmPc},    {"MSDOS", GedcomCharset::kIbmPc},
    {"CP437", GedcomCharset::kIbmPc},      {"ANSI", GedcomCharset::kAnsi},
    {"WINDOWS", GedcomCharset::kAnsi},     {"IBM WINDOWS", GedcomCharset::kAnsi},
    {"CP1252", GedcomCharset::kAnsi},      {"WINDOWS-1252", GedcomCharset::kAnsi},
    {"ISO-8859-1", GedcomCharset::kAnsi},  {"ISO8859-1", GedcomCharset::kAnsi},
    {"LATIN1", GedcomCharset::kAnsi},
};

// Windows-1252 bytes 0x80 to 0x9F; from 0xA0 on it is Latin-1, one to one.
constexpr std::array<char32_t, 32> kWindows1252High = {
    U'\u20AC', kReplacement, U'\u201A', U'\u0192', U'\u201E', U'\u2026', U'\u2020', U'\u2021',
    U'\u02C6', U'\u2030', U'\u0160', U'\u2039', U'\u0152', kReplacement, U'\u017D', kReplacement,
    kReplacement, U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2013', U'\u2014',
    U'\u02DC', U'\u2122', U'\u0161', U'\u203A', U'\u0153', kReplacement, U'\u017E', U'\u0178',
};

// ANSEL bytes 0xA0 to 0xDF: the spacing characters (0xBE, 0xBF, 0xCD to 0xCF
// as GEDCOM adds them; 0xC7 and 0xC8 as later ANSEL has them).
constexpr std::array<char32_t, 64> kAnselSpacing = {
    // 0xA0
    kReplacement, U'\u0141', U'\u00D8', U'\u0110', U'\u00DE', U'\u00C6', U'\u0152', U'\u02B9',
    U'\u00B7', U'\u266D', U'\u00AE', U'\u00B1', U'\u01A0', U'\u01AF', U'\u02BC', kReplacement,
    // 0xB0
    U'\u02BB', U'\u0142', U'\u00F8', U'\u0111', U'\u00FE', U'\u00E6', U'\u0153', U'\u02BA',
    U'\u0131', U'\u00A3', U'\u00F0', kReplacement, U'\u01A1', U'\u01B0', U'\u25A1', U'\u25A0',
    // 0xC0
    U'\u00B0', U'\u2113', U'\u2117', U'\u00A9', U'\u266F', U'\u00BF', U'\u00A1', U'\u00DF',
    U'\u20AC', kReplacement, kReplacement, kReplacement, kReplacement, U'e', U'o', U'\u00DF',
    // 0xD0
    kReplacement, kReplacement, kReplacement, kReplacement, kReplacement, kReplacement,
    kReplacement, kReplacement, kReplacement, kReplacement, kReplacement, kReplacement,
    kReplacement, kReplacement, kReplacement, kReplacement,
};

// ANSEL bytes 0xE0 to 0xFF: the combining diacritics, written before the
// letter they belong to.
constexpr std::array<char32_t, 32> kAnselCombining = {
    // 0xE0
    U'\u0309', U'\u0300', U'\u0301', U'\u0302', U'\u0303', U'\u0304', U'\u0306', U'\u0307',
    U'\u0308', U'\u030C', U'\u030A', U'\uFE20', U'\uFE21', U'\u0315', U'\u030B', U'\u0310',
    // 0xF0
    U'\u0327', U'\u0328', U'\u0323', U'\u0324', U'\u0325', U'\u0333', U'\u0332', U'\u0326',
    U'\u031C', U'\u032E', U'\uFE22', U'\uFE23', kReplacement, kReplacement, U'\u0313',
    kReplacement,
};

constexpr uint8_t kFirstAnselCombining = 0xE0;

constexpr uint32_t kConc = GedcomTagKey("CONC"), kCont = GedcomTagKey("CONT");
static_assert((kConc & 0xFFFFFFu) == (kCont & 0xFFFFFFu));

// Appends the code points of UTF-8 `bytes`; each byte of a broken or
// overlong sequence, or one for a surrogate, becomes U+FFFD.
void AppendUtf8CodePoints(std::string_view bytes, std::u32string& out) {
  while (!bytes.empty()) {
    const Utf8Decoded decoded = DecodeUtf8(bytes);
    if (decoded.length <= 0) {
      out += kReplacement;
      bytes.remove_prefix(1);
      continue;
    }
    out += decoded.code_point;
    bytes.remove_prefix(static_cast<size_t>(decoded.length));
  }
}

void DecodeAnsel(std::string_view bytes, std::u32string& out) {
  std::u32string pending_marks;
  for (char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte >= kFirstAnselCombining) {
      pending_marks += kAnselCombining[byte - kFirstAnselCombining];
      continue;
    }
    if (byte < 0x80) {
      out += byte;
    } else if (byte < 0xA0) {
      out += kReplacement;
    } else {
      out += kAnselSpacing[byte - 0xA0];
    }
    out += pending_marks;
    pending_marks.clear();
  }
  out += pending_marks;  // marks with no letter after them
}

// Letters, digits and the underscore, by byte: every line's tag is read.
constexpr std::array<bool, 256> kTagChars = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  return table;
}();

bool IsTagChar(char c) { return kTagChars[static_cast<uint8_t>(c)]; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// level [@xref@] tag [value]: a value follows its tag after one blank and
// keeps any further blanks (they matter to CONC). Blanks before the level
// and extra blanks between the fields are allowed, as many writers use them.
// On failure `level` is the line's level when that much could be read, else
// -1.
bool ParseLine(std::string_view text, GedcomLine& line, int& level) {
  level = -1;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  size_t digits = 0;
  int value = 0;
  while (i < n && IsDigit(text[i])) {
    value = value * 10 + (text[i] - '0');
    ++i;
    if (++digits > 2) return false;
  }
  if (digits == 0 || i >= n || !IsBlank(text[i])) return false;
  level = value;
  while (i < n && IsBlank(text[i])) ++i;
  line.level = value;
  line.xref = {};
  line.value = {};
  if (i < n && text[i] == '@') {
    size_t end = i + 1;
    while (end < n && text[end] != '@') {
      if (IsBlank(text[end])) return false;
      ++end;
    }
    if (end == n || end == i + 1) return false;
    line.xref = text.substr(i + 1, end - i - 1);
    i = end + 1;
    if (i >= n || !IsBlank(text[i])) return false;
    while (i < n && IsBlank(text[i])) ++i;
  }
  const size_t tag_start = i;
  while (i < n && IsTagChar(text[i])) ++i;
  if (i == tag_start) return false;
  line.tag = text.substr(tag_start, i - tag_start);
  line.tag_key = GedcomTagKey(line.tag);
  if (i < n) {
    if (!IsBlank(text[i])) return false;
    line.value = text.substr(i + 1, kLongestGedcomValue);
  }
  return true;
}

bool IsContinuation(const GedcomLine& line, const GedcomLine& base) {
  if (line.level != base.level + 1) return false;
  return line.tag_key == kConc || line.tag_key == kCont;
}

// Where the line after one that ends at `end` starts: past its CR, LF,
// CR LF or LF CR.
size_t AfterLineEnd(std::string_view file, size_t end) {
  if (end >= file.size()) return end;
  const char c = file[end++];
  if (end < file.size() && (file[end] == '\r' || file[end] == '\n') && file[end] != c) ++end;
  return end;
}

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// Where the quick way may read lines: up to and with the file's last CR or
// LF. Only the end of the file is looked at, as a file whose last line end
// is further back is rare and is read the general way throughout.
size_t QuickLinesEnd(std::string_view file) {
  constexpr size_t kLongestLastLine = 256;
  const size_t stop = file.size() > kLongestLastLine ? file.size() - kLongestLastLine : 0;
  for (size_t i = file.size(); i > stop; --i)
    if (IsLineEnd(file[i - 1])) return i;
  return 0;
}

}  // namespace

GedcomLineReader::GedcomLineReader(std::string_view file) : GedcomLineReader(file, 0) {}

GedcomLineReader::GedcomLineReader(std::string_view file, size_t offset) : file_(file) {
  const bool marked = file.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark;
  first_ = marked ? kUtf8ByteOrderMark.size() : 0;
  at_ = std::max(offset, first_);
  short_end_ = std::min(QuickLinesEnd(file), file.size() > 32 ? file.size() - 32 : 0);
}

void GedcomLineReader::MoveTo(size_t offset) {
  at_ = std::max(offset, first_);
  // A reader that moves about reads by every line end, as if a CR had been
  // seen, rather than look ahead for CRs after each move: the look would
  // cost more than a record's lines.
  cr_seen_ = true;
  number_ = 0;
  previous_level_ = -1;
  skip_above_ = -1;
  passed_over_ = 0;
  first_bad_line_ = 0;
  unread_ = 0;
  has_ahead_ = false;
  SetQuickEnds();
}

// The text of the next line, without its end: each line ends at CR, LF,
// CR LF or LF CR.
bool GedcomLineReader::NextText(std::string_view& text) {
  const size_t size = file_.size();
  if (at_ >= size) return false;
  const size_t end = LineEnd(file_, at_);
  text = file_.substr(at_, end - at_);
  at_ = AfterLineEnd(file_, end);
  return true;
}

void GedcomLineReader::NoteBadLine() {
  ++passed_over_;
  if (first_bad_line_ == 0) first_bad_line_ = number_;
}

// The next line that can be read, continuations not yet joined: a plain
// short line by the quick way, any other by ParseLine, which defines what a
// line is (the quick way reads a line exactly as it does, or leaves it).
bool GedcomLineReader::NextReadable(GedcomLine& line) {
  std::string_view text;
  for (;;) {
    const size_t start = at_;
    int level = -1;
    bool readable = true;
    const size_t length = start < short_end_ ? ReadShortLine<false>(file_.data() + start, line) : 0;
    if (length != 0) {
      at_ = start + length;
      ++number_;
      level = line.level;
    } else {
      if (!NextText(text)) return false;
      ++number_;
      size_t first = 0;
      while (first < text.size() && IsBlank(text[first])) ++first;
      if (first == text.size()) {
        ++unread_;  // a blank line
        continue;
      }
      readable = ParseLine(text, line, level);
    }
    if (readable && (skip_above_ < 0 || level <= skip_above_)) {
      skip_above_ = -1;
      line.number = number_;
      line.offset = start;
      previous_level_ = level;
      return true;
    }
    ++unread_;
    // What cannot be read is passed over with the lines below it: those of a
    // higher level than its own, or, when not even its level can be read,
    // than the deepest it could have had.
    if (readable) {
      ++passed_over_;  // a line below one that could not be read
    } else {
      NoteBadLine();
      if (skip_above_ < 0) skip_above_ = level >= 0 ? level : previous_level_ + 1;
    }
  }
}

// A next line whose level is plainly no deeper than this one's continues
// nothing, whatever follows: read or passed over, the lines up to the next
// that is read are no deeper. A deeper line that is plainly read as it
// stands, of a tag that is neither CONC nor CONT, continues nothing either.
// Either is left for the next call to read (most lines are such). Near the
// end of the file the line ahead is read to tell.
[[gnu::always_inline]] inline bool GedcomLineReader::NothingContinues(size_t next,
                                                                     int level) const {
  return next < short_end_ && NothingContinuesShort(file_.data() + next, level);
}

template <bool kLineFeedsOnly>
[[gnu::always_inline]] inline bool GedcomLineReader::NextShortLine(GedcomLine& line, size_t at) {
  const char* p = file_.data() + at;
  // Written first, as NextOther writes it again for any other line: kept
  // apart from the other stores, it is one store rather than a pair joined.
  line.offset = at;
  const size_t length = ReadShortLine<kLineFeedsOnly>(p, line);
  if (length == 0) return NextOther(line);
  const int level = line.level;
  // Where the next line starts, found from the bytes read rather than from
  // `at`, which is then no longer kept.
  const char* next = p + length;
  const bool whole = NothingContinuesShort(next, level);
  at_ = static_cast<size_t>(next - file_.data());
  line.number = ++number_;
  previous_level_ = level;
  return whole || JoinContinuations(line);
}

[[gnu::noinline]] bool GedcomLineReader::Next(GedcomLine& line) {
  // The commonest case, read by NextShortLine apart from the rest and free
  // of calls but the last, as it is most of the time spent reading a file.
  // Most files have no CR in them: the quick way for them looks for line
  // feeds alone, which takes fewer steps than looking for both.
  const size_t at = at_;
  if (at < lf_end_) [[likely]] return NextShortLine<true>(line, at);
  if (at < short_any_end_) return NextCarriageReturnLine(line, at);
  return NextOther(line);
}

[[gnu::noinline]] bool GedcomLineReader::NextCarriageReturnLine(GedcomLine& line, size_t at) {
  return NextShortLine<false>(line, at);
}

[[gnu::noinline]] bool GedcomLineReader::NextOther(GedcomLine& line) {
  if (!cr_seen_ && at_ < short_end_ && at_ + 33 > no_cr_end_) LookForCarriageReturns();
  if (has_ahead_) {
    line = ahead_;
    has_ahead_ = false;
  } else if (!NextReadable(line)) {
    SetQuickEnds();
    return false;
  }
  if (!NothingContinues(at_, line.level)) ReadContinuations(line);
  SetQuickEnds();
  return true;
}

// The file is looked at in blocks that grow, as a reader may read a single
// record or the whole file.
void GedcomLineReader::LookForCarriageReturns() {
  if (no_cr_end_ < at_) no_cr_end_ = at_;
  const size_t stop = std::min(file_.size(), no_cr_end_ + no_cr_block_);
  const void* cr = std::memchr(file_.data() + no_cr_end_, '\r', stop - no_cr_end_);
  if (cr != nullptr) {
    no_cr_end_ = static_cast<size_t>(static_cast<const char*>(cr) - file_.data());
    cr_seen_ = true;
  } else {
    no_cr_end_ = stop;
  }
  no_cr_block_ = std::min(no_cr_block_ * 2, size_t{1} << 20);
}

// The quick way reads a line of up to 33 bytes and looks at the first bytes
// of the next: it stops 33 bytes short of where a line can be read so. By
// line feeds alone it reads only where the 33 bytes hold no CR.
void GedcomLineReader::SetQuickEnds() {
  lf_end_ = short_any_end_ = 0;
  if (has_ahead_ || skip_above_ >= 0 || short_end_ <= 33) return;
  lf_end_ = std::min(short_end_ - 33, no_cr_end_ > 32 ? no_cr_end_ - 32 : 0);
  if (cr_seen_) short_any_end_ = short_end_ - 33;
}

[[gnu::noinline]] bool GedcomLineReader::JoinContinuations(GedcomLine& line) {
  ReadContinuations(line);
  SetQuickEnds();
  return true;
}

// Kept out of Next, as most lines need none of it.
[[gnu::noinline]] void GedcomLineReader::ReadContinuations(GedcomLine& line) {
  if (!NextReadable(ahead_)) return;
  if (!IsContinuation(ahead_, line)) {
    has_ahead_ = true;
    return;
  }
  // Continuations are joined as bytes, before any decoding, so that a
  // character split over two lines (an ANSEL diacritic and its letter, the
  // bytes of one UTF-8 character) comes out whole.
  joined_.assign(line.value);
  do {
    if (ahead_.tag_key == kCont) joined_ += '\n';
    joined_.append(ahead_.value);
    if (joined_.size() > kLongestGedcomValue) joined_.resize(kLongestGedcomValue);
    if (!NextReadable(ahead_)) break;
    has_ahead_ = !IsContinuation(ahead_, line);
  } while (!has_ahead_);
  line.value = joined_;
}

bool ParseGedcomLine(std::string_view text, GedcomLine& line) {
  int level = -1;
  return ParseLine(text, line, level);
}

std::optional<GedcomCharset> CharsetNamed(std::string_view name) {
  while (!name.empty() && IsBlank(name.front())) name.remove_prefix(1);
  while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
  const std::string upper = AsciiUpperCased(name);
  for (const CharsetName& known : kCharsetNames)
    if (upper == known.name) return known.charset;
  return std::nullopt;
}

GedcomCharset ChooseGedcomCharset(std::string_view file) {
  if (file.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) return GedcomCharset::kUtf8;
  GedcomLineReader reader(file);
  GedcomLine line;
  if (reader.Next(line) && line.tag == "HEAD" && line.level == 0) {
    while (reader.Next(line) && line.level > 0) {
      if (line.level == 1 && line.tag == "CHAR") {
        if (auto named = CharsetNamed(line.value)) return *named;
        break;
      }
    }
  }
  return IsUtf8Text(file) ? GedcomCharset::kUtf8 : GedcomCharset::kAnsi;
}

void AppendGedcomText(std::string_view bytes, GedcomCharset charset, std::u32string& out) {
  switch (charset) {
    case GedcomCharset::kUtf8:
      AppendUtf8CodePoints(bytes, out);
      break;
    case GedcomCharset::kAnsel:
      DecodeAnsel(bytes, out);
      break;
    case GedcomCharset::kAscii:
    case GedcomCharset::kIbmPc:
    case GedcomCharset::kAnsi:
      for (char c : bytes) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte < 0x80) {
          out += byte;
        } else if (charset == GedcomCharset::kIbmPc) {
          out += Cp437Glyph(byte);
        } else if (charset == GedcomCharset::kAnsi) {
          out += byte < 0xA0 ? kWindows1252High[byte - 0x80] : char32_t{byte};
        } else {
          out += kReplacement;
        }
      }
      break;
  }
}

std::u32string DecodeGedcomText(std::string_view bytes, GedcomCharset charset) {
  std::u32string out;
  out.reserve(bytes.size());
  AppendGedcomText(bytes, charset, out);
  return out;
}

void GedcomTextAsUtf8(std::string_view bytes, GedcomCharset charset, std::u32string& scratch,
                      std::string& out) {
  out.clear();
  AppendGedcomTextAsUtf8(bytes, charset, scratch, out);
}

namespace {

// AppendGedcomTextAsUtf8 of text that is not ASCII: kept apart, so that the
// common case saves no registers for it.
[[gnu::noinline]] void AppendOtherTextAsUtf8(std::string_view bytes, GedcomCharset charset,
                                             std::u32string& scratch, std::string& out) {
  if (charset == GedcomCharset::kUtf8 && IsUtf8Text(bytes)) {
    out.append(bytes);
    return;
  }
  scratch.clear();
  AppendGedcomText(bytes, charset, scratch);
  for (const char32_t c : scratch) AppendUtf8(out, c);
}

}  // namespace

void AppendGedcomTextAsUtf8(std::string_view bytes, GedcomCharset charset,
                            std::u32string& scratch, std::string& out) {
  if (IsAsciiText(bytes)) [[likely]] {
    out.append(bytes);
    return;
  }
  AppendOtherTextAsUtf8(bytes, charset, scratch, out);
}

bool IsAsciiText(std::string_view bytes) {
  constexpr uint64_t kHighs = 0x8080808080808080u;
  const char* const p = bytes.data();
  const size_t n = bytes.size();
  // Most texts asked about are short: their last bytes are taken as a word
  // that may overlap the one before, rather than one at a time.
  if (n < 8) {
    if (n < 4) {
      for (size_t i = 0; i < n; ++i)
        if (static_cast<uint8_t>(p[i]) >= 0x80) return false;
      return true;
    }
    uint32_t first, last;
    std::memcpy(&first, p, sizeof first);
    std::memcpy(&last, p + n - 4, sizeof last);
    return ((first | last) & static_cast<uint32_t>(kHighs)) == 0;
  }
  uint64_t word;
  for (size_t i = 0; i + 8 < n; i += 8) {
    std::memcpy(&word, p + i, sizeof word);
    if (word & kHighs) return false;
  }
  std::memcpy(&word, p + n - 8, sizeof word);
  return (word & kHighs) == 0;
}

bool IsUtf8Text(std::string_view bytes) {
  // Long runs of ASCII are passed by the word; a byte above 0x7F decodes the
  // rest, as a file of one set or the other is seldom mixed.
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, sizeof word);
    if (word & 0x8080808080808080u) break;
  }
  return IsValidUtf8(bytes.substr(i));
}

