// The quick ways of the GEDCOM line reader, kept apart from its grammar
// (gedcom_lines.cpp) as they are most of the time spent reading a file: the
// end of a line found eight bytes at a time, the commonest short line read
// sixteen bytes at a time, and whether the line after one plainly continues
// it told from its first bytes. Each gives what the general way would, or
// leaves the line to it. Used by the line reader alone.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "database/gedcom_lines.h"

namespace gedcom_line_kernel {

// The bytes read several at a time are taken as one number, the first byte
// lowest.
static_assert(std::endian::native == std::endian::little);

// Eight bytes looked at at once, the first one lowest: a one in each byte,
// and each byte's high bit.
constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;

// The bytes that end a tag and let the line be read: blanks, CR and LF.
constexpr std::array<bool, 256> kEndsTag = [] {
  std::array<bool, 256> table{};
  for (const char c : {' ', '\t', '\n', '\r'}) table[static_cast<uint8_t>(c)] = true;
  return table;
}();

// Where the line from `at` on ends: its first CR or LF, or the end of the
// file. Most lines are short: the bytes are looked at eight at a time, and
// as CR and LF are the only bytes below 0x0E that text holds often (a tab
// is the other), one test for "below 0x0E" finds them, each byte it finds
// then looked at alone.
inline size_t LineEnd(std::string_view file, size_t at) {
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
// longer line is left to the general way. It reads such a line at `p`
// exactly as the general way reads it and returns its length with its end,
// or 0 for the general way to read the line (`line` may then be written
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
#else
// Without SSE2 every line is read the general way.
template <bool kLineFeedsOnly>
inline size_t ReadShortLine(const char*, GedcomLine&) {
  return 0;
}
#endif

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

// True when the line at `bytes` (33 bytes at least before the end of the
// file) plainly continues no line of `level` before it: its level is no
// deeper, or it is a plain line (IsPlainLine).
[[gnu::always_inline]] inline bool NothingContinuesShort(const char* bytes, int level) {
  const unsigned next_level = LevelAndBlank(bytes);
  if (next_level <= static_cast<unsigned>(level)) [[likely]] return true;
  return next_level <= 9 && IsPlainLine(bytes);
}

}  // namespace gedcom_line_kernel
