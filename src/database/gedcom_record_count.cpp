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

// A line of level 0 starts with its level, or with blanks before it.
bool MayStartRecord(char c) { return c == '0' || c == ' ' || c == '\t'; }


bool EndsTag(char c) { return c == ' ' || c == '\t' || IsLineEnd(c); }

// What the line at `at` counts as.
enum class Line { kOther, kIndividual, kFamily, kUnsure };

// The commonest record line, "0 @XREF@ TAG" (single blanks, a
// cross-reference of no control byte or blank, within 16 bytes), told from
// its first 24 bytes: its tag alone then says whether it is an INDI or FAM
// line as the line grammar reads it (another tag, or a tag ended by a byte
// that makes the line unreadable, is neither). kUnsure for any other line.
Line CommonRecordLine(std::string_view file, size_t at) {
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

// The line starting at `at`, read alone: a record of level 0 is counted.
void CountLineAt(std::string_view file, size_t at, GedcomRecordCounts& counts) {
  Line kind = CommonRecordLine(file, at);
  if (kind == Line::kUnsure) {
    size_t end = at;
    while (end < file.size() && !IsLineEnd(file[end])) ++end;
    GedcomLine line;
    kind = Line::kOther;
    if (ParseGedcomLine(file.substr(at, end - at), line) && line.level == 0)
      kind = line.tag_key == kIndi ? Line::kIndividual
             : line.tag_key == kFam ? Line::kFamily
                                    : Line::kOther;
  }
  counts.individuals += kind == Line::kIndividual;
  counts.families += kind == Line::kFamily;
}

}  // namespace

void CountGedcomRecords(std::string_view file, size_t begin, size_t end,
                        GedcomRecordCounts& counts) {
  end = std::min(end, file.size());
  // The first line starts the file, after its byte-order mark; every other
  // starts after a CR or LF (the second byte of a CR LF is no line's start,
  // and no line starts with a CR or LF).
  const size_t first = file.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark
                           ? kUtf8ByteOrderMark.size()
                           : 0;
  if (begin <= first && first < end) {
    if (MayStartRecord(file[first])) CountLineAt(file, first, counts);
    begin = first + 1;
  }
  size_t at = std::max<size_t>(begin, 1);
#if defined(__SSE2__)
  // Sixty-four bytes at a time: a bit for each line end, and for each byte
  // that may start a record; a record may start one byte after a line end.
  // Most lines are passed without a look of their own.
  const char* bytes = file.data();
  uint64_t after_end = IsLineEnd(file[at - 1]) ? 1 : 0;  // the byte before `at` ends a line
  const auto marks = [&](size_t from, uint64_t& ends, uint64_t& starts) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from));
    ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
        _mm_cmpeq_epi8(here, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(here, _mm_set1_epi8('\r')))));
    // Each byte up to '0': a blank, '0', a line end (no line's start) and
    // the few others that a line seldom starts with, which are read to
    // tell.
    starts = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_min_epu8(here, _mm_set1_epi8('0')), here)));
  };
  for (; at + 64 <= end; at += 64) {
    uint64_t ends = 0, starts = 0;
    for (unsigned part = 0; part < 4; ++part) {
      uint64_t part_ends, part_starts;
      marks(at + 16 * part, part_ends, part_starts);
      ends |= part_ends << 16 * part;
      starts |= part_starts << 16 * part;
    }
    for (uint64_t found = ((ends << 1) | after_end) & starts & ~ends; found != 0; found &= found - 1)
      CountLineAt(file, at + static_cast<size_t>(__builtin_ctzll(found)), counts);
    after_end = ends >> 63;
  }
#endif
  for (; at < end; ++at)
    if (IsLineEnd(file[at - 1]) && MayStartRecord(file[at])) CountLineAt(file, at, counts);
}
