#include "support/reference_gedcom/gedcom_lines.h"

#include <array>
#include <cctype>
#include <utility>

#include "platform/cp437.h"

namespace reference_gedcom {

namespace {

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

// Appends the code points of UTF-8 `bytes`; each byte of a broken or
// overlong sequence, or one for a surrogate, becomes U+FFFD. Returns the
// number of such bytes. Without `out`, only counts them.
size_t DecodeUtf8(std::string_view bytes, std::u32string* out) {
  size_t broken = 0;
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<uint8_t>(bytes[i]);
    int length = 0;
    char32_t cp = 0, least = 0;
    if (lead < 0x80) {
      if (out) *out += lead;
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, cp = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, cp = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, cp = lead & 0x07, least = 0x10000;
    }
    bool good = length > 0 && i + static_cast<size_t>(length) <= bytes.size();
    for (int k = 1; good && k < length; ++k) {
      const auto next = static_cast<uint8_t>(bytes[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) good = false;
      cp = cp << 6 | (next & 0x3F);
    }
    if (good && (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) good = false;
    if (!good) {
      if (out) *out += kReplacement;
      ++broken;
      ++i;
      continue;
    }
    if (out) *out += cp;
    i += static_cast<size_t>(length);
  }
  return broken;
}

bool IsUtf8(std::string_view bytes) { return DecodeUtf8(bytes, nullptr) == 0; }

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

bool IsTagChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string LineError(int number) {
  return "line " + std::to_string(number) + " is not a GEDCOM line";
}

// level [@xref@] tag [value]: a value follows its tag after one blank and
// keeps any further blanks (they matter to CONC). Blanks before the level
// and extra blanks between the fields are allowed, as many writers use them.
bool ParseLine(std::string_view text, int number, GedcomLine& line) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  size_t digits = 0;
  int level = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    level = level * 10 + (text[i] - '0');
    ++i;
    if (++digits > 2) return false;
  }
  if (digits == 0 || i >= text.size() || !IsBlank(text[i])) return false;
  while (i < text.size() && IsBlank(text[i])) ++i;
  line.number = number;
  line.level = level;
  if (i < text.size() && text[i] == '@') {
    size_t end = text.find('@', i + 1);
    if (end == std::string_view::npos || end == i + 1) return false;
    line.xref = std::string(text.substr(i + 1, end - i - 1));
    if (line.xref.find_first_of(" \t") != std::string::npos) return false;
    i = end + 1;
    if (i >= text.size() || !IsBlank(text[i])) return false;
    while (i < text.size() && IsBlank(text[i])) ++i;
  }
  size_t tag_start = i;
  while (i < text.size() && IsTagChar(text[i])) ++i;
  if (i == tag_start) return false;
  line.tag = std::string(text.substr(tag_start, i - tag_start));
  if (i < text.size()) {
    if (!IsBlank(text[i])) return false;
    line.value = std::string(text.substr(i + 1));
  }
  return true;
}

// The lines of `file`: each ends at CR, LF, CR LF or LF CR.
std::vector<std::string_view> SplitLines(std::string_view file) {
  std::vector<std::string_view> lines;
  size_t start = 0, i = 0;
  while (i < file.size()) {
    char c = file[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.push_back(file.substr(start, i - start));
    ++i;
    if (i < file.size() && (file[i] == '\r' || file[i] == '\n') && file[i] != c) ++i;
    start = i;
  }
  if (start < file.size()) lines.push_back(file.substr(start));
  return lines;
}

bool IsContinuation(const GedcomLine& line, const GedcomLine& base) {
  return (line.tag == "CONC" || line.tag == "CONT") && line.level == base.level + 1;
}

// The set the header's CHAR line names; without one (GEDCOM 7) or with a
// name unknown here, UTF-8 when the bytes are UTF-8, else Windows-1252, the
// set of most other files.
GedcomCharset ChooseCharset(std::string_view file, const std::vector<GedcomLine>& lines) {
  const bool has_header = !lines.empty() && lines[0].tag == "HEAD";
  for (size_t i = 1; has_header && i < lines.size() && lines[i].level > 0; ++i) {
    if (lines[i].level == 1 && lines[i].tag == "CHAR") {
      if (auto named = CharsetNamed(lines[i].value)) return *named;
      break;
    }
  }
  return IsUtf8(file) ? GedcomCharset::kUtf8 : GedcomCharset::kAnsi;
}

}  // namespace

std::optional<GedcomCharset> CharsetNamed(std::string_view name) {
  while (!name.empty() && IsBlank(name.front())) name.remove_prefix(1);
  while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
  std::string upper;
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const CharsetName& known : kCharsetNames)
    if (upper == known.name) return known.charset;
  return std::nullopt;
}

std::u32string DecodeGedcomText(std::string_view bytes, GedcomCharset charset) {
  std::u32string out;
  out.reserve(bytes.size());
  switch (charset) {
    case GedcomCharset::kUtf8:
      DecodeUtf8(bytes, &out);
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
  return out;
}

bool StartsWithGedcomHeader(std::string_view file) {
  if (file.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark)
    file.remove_prefix(kUtf8ByteOrderMark.size());
  std::string_view first = file.substr(0, file.find_first_of("\r\n"));
  while (!first.empty() && IsBlank(first.back())) first.remove_suffix(1);
  return first == "0 HEAD";
}

bool ReadGedcomFile(std::string_view file, GedcomFile& out, std::string& error) {
  const bool byte_order_mark = file.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark;
  std::string_view text = byte_order_mark ? file.substr(kUtf8ByteOrderMark.size()) : file;

  out.lines.clear();
  int number = 0;
  int previous_level = -1;
  for (std::string_view line_text : SplitLines(text)) {
    ++number;
    if (line_text.find_first_not_of(" \t") == std::string_view::npos) continue;
    GedcomLine line;
    if (!ParseLine(line_text, number, line) || line.level > previous_level + 1) {
      error = LineError(number);
      return false;
    }
    previous_level = line.level;
    // Continuations are joined as bytes, before any decoding, so that a
    // character split over two lines (an ANSEL diacritic and its letter, the
    // bytes of one UTF-8 character) comes out whole.
    if (!out.lines.empty() && IsContinuation(line, out.lines.back())) {
      std::string& value = out.lines.back().value;
      if (line.tag == "CONT") value += '\n';
      value += line.value;
      continue;
    }
    out.lines.push_back(std::move(line));
  }
  out.charset = byte_order_mark ? GedcomCharset::kUtf8 : ChooseCharset(text, out.lines);
  return true;
}

}  // namespace reference_gedcom
