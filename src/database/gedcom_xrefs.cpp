#include "database/gedcom_xrefs.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr size_t kFirstSlots = 1024;

// The bytes of a prefix of 0 to 4 bytes in a word of its text.
constexpr uint64_t kPrefixMasks[] = {0, 0xFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF};
// The sizes as they are in a prefix's key.
constexpr uint64_t kPrefixSizes[] = {0, uint64_t{1} << 32, uint64_t{2} << 32, uint64_t{3} << 32,
                                     uint64_t{4} << 32};

}  // namespace

// Cross-references are short and mostly differ in their last digits: their
// bytes are taken eight at a time and mixed.
uint32_t GedcomXrefHash(std::string_view text) {
  uint64_t hash = text.size() * 0x9E3779B97F4A7C15u;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDu;
    hash ^= hash >> 32;
  }
  uint64_t last = 0;
  std::memcpy(&last, text.data() + i, text.size() - i);
  hash ^= last;
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDu;
  hash ^= hash >> 33;
  hash *= 0xC4CEB9FE1A85EC53u;
  hash ^= hash >> 33;
  return static_cast<uint32_t>(hash);
}

std::string_view GedcomTrimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<std::string_view> GedcomPointer(std::string_view value) {
  // Pointers are nearly always written without blanks around them.
  if (value.empty() || value.front() != '@' || value.back() != '@') value = GedcomTrimmed(value);
  if (value.size() < 3 || value.front() != '@' || value.back() != '@') return std::nullopt;
  const std::string_view xref = value.substr(1, value.size() - 2);
  for (char c : xref)
    if (c == '@') return std::nullopt;
  return xref;
}

uint32_t GedcomXrefNumber(std::string_view xref) {
  // One pass: the digits seen so far make the number, and a digit after a
  // run has ended means a second run.
  uint32_t number = 0;
  bool digits = false, ended = false;
  for (char c : xref) {
    if (c >= '0' && c <= '9') {
      if (ended) return 0;
      digits = true;
      number = number * 10 + static_cast<uint32_t>(c - '0');
      if (number > kLargestXrefNumber) return 0;
    } else {
      ended = digits;
    }
  }
  return number;
}

void XrefTable::Grow() {
  std::vector<Slot> slots(slots_.empty() ? kFirstSlots : slots_.size() * 2);
  const size_t mask = slots.size() - 1;
  for (const Slot& slot : slots_) {
    if (slot.id == kNoXref) continue;
    size_t at = slot.hash & mask;
    while (slots[at].id != kNoXref) at = (at + 1) & mask;
    slots[at] = slot;
  }
  slots_.swap(slots);
}

// Every cross-reference of most files is looked up here. A prefix of up to
// four bytes that are no digits nor @, then one to six digits to the end,
// the first no 0 unless it is the only one.
uint32_t* XrefTable::Direct(std::string_view xref, uint32_t& number) {
#if defined(__SSE2__)
  // Nearly all are of four to eight bytes: those are taken apart at once,
  // which a loop over the bytes costs twice as much as. Their bytes are
  // gathered into one word without reading past their end, the last byte
  // highest, so that the digits end at its top whatever the size.
  const auto* bytes = reinterpret_cast<const uint8_t*>(xref.data());
  const size_t size = xref.size();
  if (size - 4 <= 4) {  // (a size below 4 wraps round)
    uint32_t first, last;
    std::memcpy(&first, bytes, sizeof first);
    std::memcpy(&last, bytes + size - 4, sizeof last);
    const uint64_t head = first;  // the first bytes, the first one lowest
    const uint64_t text = uint64_t{last} << 32 | head << (64 - 8 * size);
    // A bit a byte: digits, and @ signs and 0s. The bytes below the text
    // are 0 and so none of them.
    const __m128i chars = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&text));
    const __m128i above_0 = _mm_sub_epi8(chars, _mm_set1_epi8('0'));
    const __m128i is_digit = _mm_cmpeq_epi8(_mm_min_epu8(above_0, _mm_set1_epi8(9)), above_0);
    const auto digits = static_cast<uint32_t>(_mm_movemask_epi8(is_digit));
    // (An @ is 16 above a 0.)
    const auto ats_and_0s = static_cast<uint32_t>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_andnot_si128(_mm_set1_epi8(0x10), above_0), _mm_setzero_si128())));
    const uint32_t first_digit = digits & (0u - digits);
    // One run of digits to the top, after a prefix of at most four bytes
    // that holds no @ (below the first digit a mark is an @), the first
    // digit no 0 unless it is the last.
    if (digits + first_digit != 0x100) return nullptr;
    const auto prefix_size = static_cast<uint32_t>(__builtin_ctz(first_digit) + size - 8);
    if (prefix_size > 4 || (ats_and_0s & (2 * first_digit - 1) & 0x7F) != 0) return nullptr;
    // The digits alone as sixteen-bit numbers, then made pairs of digits,
    // fours of them, and the two fours one number. Seven or eight digits
    // without a leading 0 are past the limit.
    const __m128i words = _mm_unpacklo_epi8(_mm_and_si128(above_0, is_digit), _mm_setzero_si128());
    const __m128i pairs = _mm_madd_epi16(words, _mm_set_epi16(1, 10, 1, 10, 1, 10, 1, 10));
    const __m128i fours = _mm_madd_epi16(_mm_packs_epi32(pairs, pairs),
                                         _mm_set_epi16(1, 100, 1, 100, 1, 100, 1, 100));
    const auto value = static_cast<uint32_t>(_mm_cvtsi128_si32(fours)) * 10000 +
                       static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(fours, 1)));
    if (value >= kDirectLimit) return nullptr;
    number = value;
    return DirectEntry((head & kPrefixMasks[prefix_size]) | kPrefixSizes[prefix_size], value);
  }
#endif
  return DirectBytewise(xref, number);
}

// The same a byte at a time. (Not inlined, nor are the other rare paths
// below, so that the common one saves no registers it does not need.)
[[gnu::noinline]] uint32_t* XrefTable::DirectBytewise(std::string_view xref, uint32_t& number) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(xref.data());
  const size_t size = xref.size();
  if (size == 0 || size > 10) return nullptr;
  uint32_t prefix = 0;
  size_t digits_at = 0;
  while (static_cast<uint32_t>(bytes[digits_at] - '0') > 9) {
    // (No cross-reference holds an @: a pointer's between its @ signs.)
    if (digits_at == 4 || bytes[digits_at] == '@') return nullptr;
    prefix |= uint32_t{bytes[digits_at]} << 8 * digits_at;
    if (++digits_at == size) return nullptr;
  }
  if (size - digits_at > 6 || (bytes[digits_at] == '0' && size - digits_at > 1)) return nullptr;
  uint32_t value = 0;
  for (size_t i = digits_at; i < size; ++i) {
    const uint32_t digit = static_cast<uint32_t>(bytes[i] - '0');
    if (digit > 9) return nullptr;
    value = value * 10 + digit;
  }
  if (value >= kDirectLimit) return nullptr;
  number = value;
  return DirectEntry(PrefixKey(prefix, static_cast<uint32_t>(digits_at)), value);
}

[[gnu::noinline]] uint32_t* XrefTable::NewDirect(uint64_t key, uint32_t number) {
  if (direct_used_ == kDirectPrefixes) return nullptr;
  DirectTable& table = direct_[direct_used_++];
  table.key = key;
  return DirectEntry(table, number);
}

[[gnu::noinline]] uint32_t* XrefTable::GrownDirectEntry(DirectTable& table, uint32_t number) {
  // Grown as far as the numbers go: a table taken up only in part would take
  // memory it never uses.
  table.ids.resize(std::min<size_t>(
      kDirectLimit, std::max<size_t>({number + 1, 2 * table.ids.size(), kFirstDirectSize})), 0);
  table.size = static_cast<uint32_t>(table.ids.size());
  return &table.ids[number];
}

uint32_t XrefTable::InternHashed(std::string_view xref, size_t limit) {
  if (2 * (hashed_ + 1) > slots_.size()) Grow();
  const uint32_t hash = GedcomXrefHash(xref);
  const size_t mask = slots_.size() - 1;
  size_t at = hash & mask;
  while (slots_[at].id != kNoXref) {
    if (slots_[at].hash == hash && TextOf(slots_[at]) == xref) return slots_[at].id;
    at = (at + 1) & mask;
  }
  if (count_ >= limit) return kNoXref;
  slots_[at] = Slot{hash, count_, static_cast<uint32_t>(text_.size()), static_cast<uint32_t>(xref.size())};
  text_.append(xref);
  ++hashed_;
  return count_++;
}
