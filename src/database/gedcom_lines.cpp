#include "database/gedcom_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "database/gedcom_signature.h"
#include "platform/ascii_case.h"
#include "platform/cp437.h"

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

constexpr uint32_t kConc = GedcomTagKey("CONC"), kCont = GedcomTagKey("CONT");
static_assert((kConc & 0xFFFFFFu) == (kCont & 0xFFFFFFu));

// Eight bytes looked at at once, the first one lowest: a one in each byte,
// and each byte's high bit.
constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;

// The high bit of each of the eight bytes of `word` that is 'A' to 'Z': such
// a byte has the high bit of the first sum set and of the second clear. A
// byte above 0x7F is never marked, but may mark a byte above it wrongly by
// the carry; the bytes are taken from the lowest up, so that the first byte
// not marked ends the capitals.
constexpr uint64_t CapitalBytes(uint64_t word) {
  return (word + kOnes * (0x80 - 'A')) & ~(word + kOnes * (0x80 - 'Z' - 1)) & ~word & kHighs;
}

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

// The bytes that end a tag and let the line be read: blanks, CR and LF.
constexpr std::array<bool, 256> kEndsTag = [] {
  std::array<bool, 256> table{};
  for (const char c : {' ', '\t', '\n', '\r'}) table[static_cast<uint8_t>(c)] = true;
  return table;
}();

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

// Where the line from `at` on ends: its first CR or LF, or the end of the
// file. Most lines are short: the bytes are looked at eight at a time, and
// as CR and LF are the only bytes below 0x0E that text holds often (a tab
// is the other), one test for "below 0x0E" finds them, each byte it finds
// then looked at alone.
size_t LineEnd(std::string_view file, size_t at) {
  const char* bytes = file.data();
  const size_t size = file.size();
  size_t i = at;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, sizeof word);
    // Every byte below 0x0E has its high bit set here; a byte above the
    // lowest such may be marked too, by the borrow, and is looked at anyway.
    uint64_t low = (word - kOnes * 0x0E) & ~word & kHighs;
    while (low != 0) {
      const size_t pos = i + static_cast<size_t>(__builtin_ctzll(low) >> 3);
      if (bytes[pos] == '\n' || bytes[pos] == '\r') return pos;
      low &= low - 1;
    }
  }
  for (; i < size; ++i)
    if (bytes[i] == '\n' || bytes[i] == '\r') return i;
  return size;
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

// The level of one digit at `p`, when a blank follows it; else a number
// above 9. The two bytes are taken as one number, the first lowest: less
// "0 " it is the digit's value when the second is a blank, and above 9 (or,
// wrapped, far above) when either is not as it should be.
[[gnu::always_inline]] inline unsigned LevelAndBlank(const char* p) {
  uint16_t two;
  std::memcpy(&two, p, sizeof two);
  return unsigned{two} - unsigned{'0' | ' ' << 8};
}

#if defined(__SSE2__)
// A bit for each of the 16 bytes at `bytes` that is a CR or LF.
[[gnu::always_inline]] inline unsigned LineEndsIn(__m128i bytes) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
      _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')))));
}

// A bit for each of the 16 bytes at `bytes` that ends a line: a CR or LF,
// or, where the bytes hold no CR, an LF.
template <bool kLineFeedsOnly>
[[gnu::always_inline]] inline unsigned LineEndsIn(__m128i bytes) {
  if constexpr (kLineFeedsOnly)
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
  return LineEndsIn(bytes);
}

// The bits of a tag's first four bytes that GedcomTagKey keeps, by the
// tag's length.
constexpr std::array<uint32_t, 17> kTagKeyMasks = {0, 0xFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF};

// The commonest lines of all, "D TAG", "D TAG value" and "D @XREF@ TAG": a
// level of one digit, single blanks, a cross-reference of no bytes up to a
// blank, a tag of capitals. Most are shorter than 32 bytes: the first 16
// bytes, looked at all at once, tell where the tag and the cross-reference
// lie and where a short line ends, the next 16 where a longer one ends; a
// longer line is left to ReadAnyCommonLine. It reads such a line at `p`
// exactly as ParseLine reads its text and returns its length with its end,
// or 0 for ReadAnyCommonLine to read the line (`line` may then be written
// in part); so too any other line (a tab for a blank, a level of two
// digits, a tag with a digit ...).
// The file must hold 33 bytes from `p` on, and none of them may be a CR
// when `kLineFeedsOnly`: a line then ends at its first LF, and a second
// byte of a line end is never there to be looked for.
template <bool kLineFeedsOnly>
[[gnu::always_inline]] inline size_t ReadShortLine(const char* p, GedcomLine& line) {
  const unsigned level = LevelAndBlank(p);
  if (level > 9) return 0;
  const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // As a signed byte, a capital plus 0x80 - 'A' is one of the 26 lowest.
  const unsigned capitals = static_cast<unsigned>(_mm_movemask_epi8(
      _mm_cmplt_epi8(_mm_add_epi8(head, _mm_set1_epi8(static_cast<char>(0x80 - 'A'))),
                     _mm_set1_epi8(static_cast<char>(0x80 + 26)))));
  const unsigned ends = LineEndsIn<kLineFeedsOnly>(head);
  unsigned tag_start = 2;
  line.xref = {};
  if (p[2] == '@') {
    // The first '@' or byte up to a blank after the first '@' must be an
    // '@' (not the next), followed by one blank, the tag in the 16 bytes
    // (a tag that would start past them is found to have no capitals).
    const __m128i signs = _mm_cmpeq_epi8(head, _mm_set1_epi8('@'));
    const __m128i up_to_blank = _mm_cmpeq_epi8(_mm_min_epu8(head, _mm_set1_epi8(' ')), head);
    const unsigned stops =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(signs, up_to_blank))) & ~7u;
    if (stops == 0) return 0;
    const auto closing = static_cast<unsigned>(__builtin_ctz(stops));
    uint16_t sign_and_blank;
    std::memcpy(&sign_and_blank, p + closing, sizeof sign_and_blank);
    if (closing == 3 || sign_and_blank != ('@' | ' ' << 8)) return 0;
    line.xref = std::string_view(p + 3, closing - 3);
    tag_start = closing + 2;
  }
  // The tag's capitals; a byte not a capital ends it (the high bits of
  // ~capitals are set: a tag of 16 bytes ends at the 17th).
  const auto tag_length = static_cast<unsigned>(__builtin_ctz(~capitals >> tag_start));
  if (tag_length == 0) return 0;
  const unsigned tag_end = tag_start + tag_length;
  // No byte before the tag's end is a CR or LF: the first is the line's end.
  size_t end;
  if (ends != 0) [[likely]] {
    end = static_cast<unsigned>(__builtin_ctz(ends));
  } else {
    const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const unsigned tail_ends = LineEndsIn<kLineFeedsOnly>(tail);
    if (tail_ends == 0) return 0;  // a long line
    end = size_t{16} + static_cast<unsigned>(__builtin_ctz(tail_ends));
  }
  // After the tag, a blank and the value, or the line end.
  if (p[tag_end] == ' ') [[likely]] {
    line.value = std::string_view(p + tag_end + 1, end - tag_end - 1);
  } else if (end == tag_end) {
    line.value = {};
  } else {
    return 0;
  }
  line.level = static_cast<int>(level);
  line.tag = std::string_view(p + tag_start, tag_length);
  // Four bytes hold the first character lowest: GedcomTagKey's number.
  uint32_t word;
  std::memcpy(&word, p + tag_start, sizeof word);
  line.tag_key = word & kTagKeyMasks[tag_length];
  if constexpr (kLineFeedsOnly) return end + 1;
  // Past the CR or LF, and past a second that differs from it (CR LF, LF
  // CR): the two differ in just the bits of CR ^ LF.
  return end + (p[end + 1] == (p[end] ^ ('\n' ^ '\r')) ? 2 : 1);
}
#endif

// The common line, read straight from the file in one forward pass: a level
// of one or two digits at the very start of the line, blanks, an optional
// cross-reference and blanks, the tag, then the line end or a blank and the
// value. It reads such a line exactly as ParseLine reads its text, but finds
// the line end only once, past the tag, rather than scanning the line twice.
// A CR or LF must follow `at` somewhere in the file: no scan goes past one,
// so none needs to look for the end of the file. Returns where the next line
// starts, or 0 for any other line (blank, led by blanks, not a GEDCOM line)
// for the general path to read; `line` may then be written in part.
size_t ReadAnyCommonLine(std::string_view file, size_t at, GedcomLine& line) {
  // The words read eight bytes at a time hold the first byte lowest.
  static_assert(std::endian::native == std::endian::little);
  const char* bytes = file.data();
  size_t i = at;
  if (!IsDigit(bytes[i])) return 0;
  int level = bytes[i++] - '0';
  if (IsDigit(bytes[i])) level = level * 10 + (bytes[i++] - '0');
  if (!IsBlank(bytes[i])) return 0;
  ++i;
  while (IsBlank(bytes[i])) ++i;
  line.xref = {};
  if (bytes[i] == '@') {
    const size_t xref_start = ++i;
    while (bytes[i] != '@') {
      if (IsBlank(bytes[i]) || IsLineEnd(bytes[i])) return 0;
      ++i;
    }
    if (i == xref_start) return 0;
    line.xref = std::string_view(bytes + xref_start, i - xref_start);
    ++i;
    if (!IsBlank(bytes[i])) return 0;
    ++i;
    while (IsBlank(bytes[i])) ++i;
  }
  const size_t tag_start = i;
  // Most tags are a few capital letters: eight bytes at a time tell where
  // such a tag ends (at the first byte up to a blank) and that it is all
  // capitals; any other tag is read a byte at a time.
  bool tag_read = false;
  if (tag_start + 8 <= file.size()) {
    uint64_t word;
    std::memcpy(&word, bytes + tag_start, sizeof word);
    const uint64_t up_to_blank = (word - kOnes * 0x21) & ~word & kHighs;
    if (up_to_blank != 0) {
      const size_t length = static_cast<size_t>(__builtin_ctzll(up_to_blank) >> 3);
      // The bits of the bytes before the first up to a blank.
      const uint64_t in_tag = ((up_to_blank & (~up_to_blank + 1)) >> 7) - 1;
      const uint64_t capitals = CapitalBytes(word);
      if (length != 0 && (capitals & in_tag) == (kHighs & in_tag)) {
        i = tag_start + length;
        // The word holds the first byte lowest: it is GedcomTagKey's number.
        line.tag_key = length <= 4 ? static_cast<uint32_t>(word & in_tag) : 0;
        tag_read = true;
      }
    }
  }
  if (!tag_read) {
    while (IsTagChar(bytes[i])) ++i;
    if (i == tag_start) return 0;
    line.tag_key = GedcomTagKey(std::string_view(bytes + tag_start, i - tag_start));
  }
  line.tag = std::string_view(bytes + tag_start, i - tag_start);
  size_t end = i;  // a CR or LF: the end of the file is never reached here
  if (IsLineEnd(bytes[i])) {
    line.value = {};
  } else if (IsBlank(bytes[i])) {
    end = LineEnd(file, i + 1);
    line.value = std::string_view(bytes + i + 1, std::min(end - i - 1, kLongestGedcomValue));
  } else {
    return 0;
  }
  line.level = level;
  // Past the CR or LF at `end`, and past a second that differs from it (CR
  // LF, LF CR): the two differ in just the bits of CR ^ LF.
  size_t next = end + 1;
  if (next < file.size() && bytes[next] == (bytes[end] ^ ('\n' ^ '\r'))) ++next;
  return next;
}

// A common line, read the quick way where it is one of the commonest.
size_t ReadCommonLine(std::string_view file, size_t at, GedcomLine& line) {
#if defined(__SSE2__)
  if (at + 32 < file.size())
    if (const size_t length = ReadShortLine<false>(file.data() + at, line)) return at + length;
#endif
  return ReadAnyCommonLine(file, at, line);
}

// Where the common lines can be read from the file itself: up to and with
// its last CR or LF. Only the end of the file is looked at, as a file whose
// last line end is further back is rare and is read the general way.
size_t CommonLinesEnd(std::string_view file) {
  constexpr size_t kLongestLastLine = 256;
  const size_t stop = file.size() > kLongestLastLine ? file.size() - kLongestLastLine : 0;
  for (size_t i = file.size(); i > stop; --i)
    if (IsLineEnd(file[i - 1])) return i;
  return 0;
}

// True when the line at `bytes`, of 8 bytes at least and led by a level of
// one digit and a blank, is read as it stands and continues no line: its
// tag is three or four capitals that do not start with CON, then a blank
// or the line end.
[[gnu::always_inline]] inline bool IsPlainLine(const char* bytes) {
  // CONC and CONT differ from other tags in their first three letters (a
  // rare CON, CONF or CONL is taken as if it might continue the line, and
  // read the other way). Most tags differ in the first two already.
  uint16_t first_two;
  std::memcpy(&first_two, bytes + 2, sizeof first_two);
  if (first_two == ('C' | 'O' << 8) && bytes[4] == 'N') return false;
  // The four bytes where the tag starts. A byte is a capital when less 'A'
  // it is below 0x20 (0x41 to 0x60) and plus 0x80 - 'Z' - 1 it is below 0x80
  // (up to 'Z'). Taken four at once: while every byte is 0x41 to 0x60 no
  // byte borrows from the next or carries into it; the lowest byte below
  // 0x41 comes out 0xBF or more, and so any byte outside fails the test.
  // The byte after the tag is most often a blank.
  constexpr uint32_t kOnes4 = 0x01010101u;
  uint32_t tag;
  std::memcpy(&tag, bytes + 2, sizeof tag);
  // The high bits set of each byte that is no capital, and maybe of bytes
  // after it (never before).
  const uint32_t not_capitals = ((tag - kOnes4 * 'A') & 0xE0E0E0E0u) |
                                ((tag + kOnes4 * (0x80 - 'Z' - 1)) & 0x80808080u);
  if (not_capitals == 0) return bytes[6] == ' ' || kEndsTag[static_cast<uint8_t>(bytes[6])];
  return (not_capitals & 0xFFFFFFu) == 0 &&
         (bytes[5] == ' ' || kEndsTag[static_cast<uint8_t>(bytes[5])]);
}

uint32_t Utf16Unit(std::string_view file, size_t at, bool big) {
  const auto a = static_cast<uint8_t>(file[at]), b = static_cast<uint8_t>(file[at + 1]);
  return big ? (uint32_t{a} << 8 | b) : (uint32_t{b} << 8 | a);
}

}  // namespace

GedcomLineReader::GedcomLineReader(std::string_view file) : GedcomLineReader(file, 0) {}

GedcomLineReader::GedcomLineReader(std::string_view file, size_t offset) : file_(file) {
  const bool marked = file.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark;
  at_ = std::max(offset, marked ? kUtf8ByteOrderMark.size() : 0);
  common_end_ = CommonLinesEnd(file);
  short_end_ = std::min(common_end_, file.size() > 32 ? file.size() - 32 : 0);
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

[[gnu::always_inline]] inline bool GedcomLineReader::TakeCommonLine(GedcomLine& line) {
  if (skip_above_ >= 0) return false;
  size_t next = 0;
#if defined(__SSE2__)
  if (at_ < short_end_) {
    const size_t length = ReadShortLine<false>(file_.data() + at_, line);
    if (length != 0) next = at_ + length;
  }
#endif
  if (next == 0) {
    if (at_ >= common_end_) return false;
    next = ReadAnyCommonLine(file_, at_, line);
    if (next == 0) return false;
  }
  line.number = ++number_;
  line.offset = at_;
  at_ = next;
  previous_level_ = line.level;
  return true;
}

// The next line that can be read, continuations not yet joined.
bool GedcomLineReader::NextReadable(GedcomLine& line) {
  std::string_view text;
  for (;;) {
    const size_t start = at_;
    int level = -1;
    bool readable = true;
    const size_t next = start < common_end_ ? ReadCommonLine(file_, start, line) : 0;
    if (next != 0) {
      at_ = next;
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
// Either is left for the next call to read (most lines are such).
[[gnu::always_inline]] inline bool GedcomLineReader::NothingContinues(size_t next,
                                                                     int level) const {
  if (next >= common_end_) return false;
  const char* bytes = file_.data() + next;
  const auto next_level = static_cast<unsigned>(bytes[0] - '0');
  if (next_level > 9 || bytes[1] != ' ') return false;
  return next_level <= static_cast<unsigned>(level) || (next < short_end_ && IsPlainLine(bytes));
}

// NothingContinues for the quick way, for the line at `bytes`, which can
// be looked at without a test for the end of the file as the quick way
// stops short of it.
namespace {
[[gnu::always_inline]] inline bool NothingContinuesShort(const char* bytes, int level) {
  const unsigned next_level = LevelAndBlank(bytes);
  if (next_level <= static_cast<unsigned>(level)) [[likely]] return true;
  return next_level <= 9 && IsPlainLine(bytes);
}
}  // namespace

#if defined(__SSE2__)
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
#endif

[[gnu::noinline]] bool GedcomLineReader::Next(GedcomLine& line) {
#if defined(__SSE2__)
  // The commonest case, read by NextShortLine apart from the rest and free
  // of calls but the last, as it is most of the time spent reading a file.
  // Most files have no CR in them: the quick way for them looks for line
  // feeds alone, which takes fewer steps than looking for both.
  const size_t at = at_;
  if (at < lf_end_) [[likely]] return NextShortLine<true>(line, at);
  if (at < short_any_end_) return NextCarriageReturnLine(line, at);
#endif
  return NextOther(line);
}

#if defined(__SSE2__)
[[gnu::noinline]] bool GedcomLineReader::NextCarriageReturnLine(GedcomLine& line, size_t at) {
  return NextShortLine<false>(line, at);
}
#endif

[[gnu::noinline]] bool GedcomLineReader::NextOther(GedcomLine& line) {
  if (!cr_seen_ && at_ < short_end_ && at_ + 33 > no_cr_end_) LookForCarriageReturns();
  if (has_ahead_) {
    line = ahead_;
    has_ahead_ = false;
  } else if (!TakeCommonLine(line) && !NextReadable(line)) {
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
  if (!TakeCommonLine(ahead_) && !NextReadable(ahead_)) return;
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
    if (!TakeCommonLine(ahead_) && !NextReadable(ahead_)) break;
    has_ahead_ = !IsContinuation(ahead_, line);
  } while (!has_ahead_);
  line.value = joined_;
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
  if (IsAsciiText(bytes) || (charset == GedcomCharset::kUtf8 && IsUtf8Text(bytes))) {
    out.assign(bytes);
    return;
  }
  scratch.clear();
  AppendGedcomText(bytes, charset, scratch);
  for (const char32_t c : scratch) AppendUtf8(out, c);
}

bool IsAsciiText(std::string_view bytes) {
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, sizeof word);
    if (word & 0x8080808080808080u) return false;
  }
  for (; i < bytes.size(); ++i)
    if (static_cast<uint8_t>(bytes[i]) >= 0x80) return false;
  return true;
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

bool StartsWithGedcomHeader(std::string_view file) {
  const Utf16Order order = Utf16OrderOf(file);
  if (order != Utf16Order::kNone) {
    // The first line, as far as it can be "0 HEAD" and blanks.
    std::string first;
    const bool big = order == Utf16Order::kBig;
    size_t at = static_cast<uint8_t>(file[0]) >= 0xFE ? 2 : 0;
    for (; at + 1 < file.size(); at += 2) {
      const uint32_t unit = Utf16Unit(file, at, big);
      if (unit == '\n' || unit == '\r') break;
      if (first.size() >= 6) {
        if (unit != ' ' && unit != '\t') return false;
        continue;
      }
      first += unit < 0x80 ? static_cast<char>(unit) : '\x7F';
    }
    while (!first.empty() && IsBlank(first.back())) first.pop_back();
    return first == "0 HEAD";
  }
  if (file.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark)
    file.remove_prefix(kUtf8ByteOrderMark.size());
  std::string_view first = file.substr(0, file.find_first_of("\r\n"));
  while (!first.empty() && IsBlank(first.back())) first.remove_suffix(1);
  return first == "0 HEAD";
}
