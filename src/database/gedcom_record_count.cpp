#include "database/gedcom_record_count.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "database/gedcom_lines.h"

namespace {

constexpr uint32_t kIndi = GedcomTagKey("INDI");
constexpr uint32_t kFam = GedcomTagKey("FAM");
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A line of level 0 starts with its level, or with blanks before it.
bool MayStartRecord(char c) { return c == '0' || c == ' ' || c == '\t'; }

// The bytes that end a tag and let the line be read: blanks, CR and LF (a
// record line most often ends after its tag).
bool EndsTag(char c) { return c == '\n' || c == ' ' || c == '\r' || c == '\t'; }

// What the line at `at` counts as.
enum class Line { kOther, kIndividual, kFamily, kUnsure };

// The commonest record line, "0 @XREF@ TAG" (single blanks, a
// cross-reference of no control byte or blank, within 16 bytes), told from
// its first 24 bytes: its tag alone then says whether it is an INDI or FAM
// line as the line grammar reads it (another tag, or a tag ended by a byte
// that makes the line unreadable, is neither). kUnsure for any other line.
[[gnu::always_inline]] inline Line CommonRecordLine(std::string_view file, size_t at) {
#if defined(__SSE2__)
  const char* p = file.data() + at;
  if (at + 24 > file.size()) return Line::kUnsure;
  // "0 @" as one number, the first byte lowest.
  uint32_t lead;
  std::memcpy(&lead, p, sizeof lead);
  if ((lead & 0xFFFFFFu) != ('0' | ' ' << 8 | '@' << 16)) return Line::kUnsure;
  // The first '@' or byte up to a blank after the first '@' must be an '@'
  // (not the next), followed by one blank.
  const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const unsigned stops =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
          _mm_cmpeq_epi8(head, _mm_set1_epi8('@')),
          _mm_cmpeq_epi8(_mm_min_epu8(head, _mm_set1_epi8(' ')), head)))) &
      ~7u;
  if (stops == 0) return Line::kUnsure;
  const auto closing = static_cast<unsigned>(__builtin_ctz(stops));
  uint16_t sign_and_blank;
  std::memcpy(&sign_and_blank, p + closing, sizeof sign_and_blank);
  if (closing == 3 || sign_and_blank != ('@' | ' ' << 8)) return Line::kUnsure;
  const char* tag = p + closing + 2;
  uint32_t word;
  std::memcpy(&word, tag, sizeof word);
  if (word == kIndi && EndsTag(tag[4])) return Line::kIndividual;
  if ((word & 0xFFFFFFu) == kFam && EndsTag(tag[3])) return Line::kFamily;
  // More blanks before the tag are read the general way.
  if (tag[0] == ' ' || tag[0] == '\t') return Line::kUnsure;
  return Line::kOther;
#else
  (void)file;
  (void)at;
  return Line::kUnsure;
#endif
}

// What the line starting at `at` counts as, read the general way: kept out
// of the loop over the bytes, in which the common record line is told
// inline (measured: the compiler would not, on its own, and the calls cost
// a twentieth of the count).
[[gnu::noinline]] Line OtherLineAt(std::string_view file, size_t at) {
  size_t end = at;
  while (end < file.size() && !IsLineEnd(file[end])) ++end;
  GedcomLine line;
  if (!ParseGedcomLine(file.substr(at, end - at), line) || line.level != 0) return Line::kOther;
  return line.tag_key == kIndi ? Line::kIndividual
         : line.tag_key == kFam ? Line::kFamily
                                : Line::kOther;
}

// The line starting at `at`, read alone: a record of level 0 is counted.
[[gnu::always_inline]] inline void CountLineAt(std::string_view file, size_t at,
                                               GedcomRecordCounts& counts) {
  Line kind = CommonRecordLine(file, at);
  if (kind == Line::kUnsure) [[unlikely]] kind = OtherLineAt(file, at);
  counts.individuals += kind == Line::kIndividual;
  counts.families += kind == Line::kFamily;
}

// A line led by a tab has no blank or '0' right after a line end, and is
// found instead by the first tab before a blank or '0' among the blanks
// and tabs that lead it: `at` is such a byte, after a tab. Counted only
// from the first (looking back stops there, so a long run of blanks and
// tabs is looked at once).
void CountTabLedLine(std::string_view file, size_t at, GedcomRecordCounts& counts) {
  size_t first = at - 1;  // the first of the blanks and tabs before `at`
  while (first > 0 && IsBlank(file[first - 1])) {
    if (file[first - 1] == '\t' && file[first] == ' ') return;  // not the first
    --first;
  }
  if (first > 0 && IsLineEnd(file[first - 1]) && file[first] == '\t')
    CountLineAt(file, first, counts);
}

// The blank or '0' at `at`, after a byte up to CR: a line's start after a
// line end, or maybe one led by tabs.
[[gnu::always_inline]] inline void CountAfterLowByte(std::string_view file, size_t at,
                                                     GedcomRecordCounts& counts) {
  if (IsLineEnd(file[at - 1])) {
    CountLineAt(file, at, counts);
  } else if (file[at - 1] == '\t') {
    CountTabLedLine(file, at, counts);
  }
}

}  // namespace

void CountGedcomRecords(std::string_view file, size_t begin, size_t end,
                        GedcomRecordCounts& counts) {
  end = std::min(end, file.size());
  // The first line starts the file, after its byte-order mark; every other
  // starts after a CR or LF (the second byte of a CR LF is no line's start,
  // as no line starts with a CR or LF).
  const size_t first = file.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark
                           ? kUtf8ByteOrderMark.size()
                           : 0;
  if (begin <= first && first < end) {
    if (MayStartRecord(file[first])) CountLineAt(file, first, counts);
    begin = first + 1;
  }
  size_t at = std::max<size_t>(begin, 1);
#if defined(__SSE2__)
  // Sixty-four bytes at a time: a line of level 0 starts with a blank, a
  // tab or '0', and, but for one led by a tab, it is a blank or '0' after
  // a line end. Those after any byte up to CR (line ends, tabs and a few
  // control bytes) are looked for, sixteen bytes at a time and each byte
  // beside the one before it; most blocks hold none, and most lines are
  // passed without a look of their own.
  const char* bytes = file.data();
  const auto after_low_byte = [&](size_t from) {
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from - 1));
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from));
    const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(before, _mm_set1_epi8('\r')), before);
    // A blank or '0' alone is '0' with 0x10 set.
    const __m128i blank_or_zero = _mm_cmpeq_epi8(_mm_or_si128(here, _mm_set1_epi8(0x10)),
                                                 _mm_set1_epi8('0'));
    return _mm_and_si128(low, blank_or_zero);
  };
  for (; at + 64 <= end; at += 64) {
    const __m128i found0 = after_low_byte(at), found1 = after_low_byte(at + 16),
                  found2 = after_low_byte(at + 32), found3 = after_low_byte(at + 48);
    const __m128i any =
        _mm_or_si128(_mm_or_si128(found0, found1), _mm_or_si128(found2, found3));
    if (_mm_movemask_epi8(any) == 0) continue;
    const auto bits = [](__m128i found, unsigned part) {
      return uint64_t{static_cast<unsigned>(_mm_movemask_epi8(found))} << 16 * part;
    };
    for (uint64_t found = bits(found0, 0) | bits(found1, 1) | bits(found2, 2) | bits(found3, 3);
         found != 0; found &= found - 1)
      CountAfterLowByte(file, at + static_cast<size_t>(__builtin_ctzll(found)), counts);
  }
#endif
  for (; at < end; ++at)
    if (static_cast<uint8_t>(file[at - 1]) <= '\r' && (file[at] == ' ' || file[at] == '0'))
      CountAfterLowByte(file, at, counts);
}
