/*
 * Brings text to NFC in three steps: each character is broken down fully, each run of marks is
 * sorted by combining class, and the result is composed again from left to right. Hangul syllables
 * are split and joined by arithmetic; other characters are looked up by binary search, so the
 * tables must stay sorted by the keys the searches compare. Nothing is kept between calls.
 */
#include "platform/nfc.h"

#include <algorithm>

#include "platform/unicode_tables.h"

namespace {

// The Hangul syllables are composed by arithmetic, not by table.
constexpr char32_t kHangulFirst = 0xAC00, kLeadFirst = 0x1100, kVowelFirst = 0x1161,
                   kTrailFirst = 0x11A7;
// The 28 trails count "no trail" as number 0, so kTrailFirst lies one before the first real trail
// letter, U+11A8.
constexpr char32_t kLeadCount = 19, kVowelCount = 21, kTrailCount = 28;
constexpr char32_t kSyllablesPerLead = kVowelCount * kTrailCount;
constexpr char32_t kHangulCount = kLeadCount * kSyllablesPerLead;

const Decomposition* FindDecomposition(char32_t c) {
  const auto table = Decompositions();
  const auto it = std::lower_bound(
      table.begin(), table.end(), c,
      [](const Decomposition& entry, char32_t wanted) { return entry.code_point < wanted; });
  return it != table.end() && it->code_point == c ? &*it : nullptr;
}

// The composite of the pair, or 0 when canonical composition joins it to none.
char32_t ComposedPair(char32_t first, char32_t second) {
  if (first >= kLeadFirst && first < kLeadFirst + kLeadCount && second >= kVowelFirst &&
      second < kVowelFirst + kVowelCount) {
    // U+1112 and U+1161 give (18 * 21 + 0) * 28 = 10584, which is U+D558.
    return kHangulFirst + ((first - kLeadFirst) * kVowelCount + (second - kVowelFirst)) * kTrailCount;
  }
  // Only a syllable without a trail, its index a multiple of 28, can take one: U+D558 and U+11AB
  // give U+D55C.
  if (first >= kHangulFirst && first < kHangulFirst + kHangulCount &&
      (first - kHangulFirst) % kTrailCount == 0 && second > kTrailFirst &&
      second < kTrailFirst + kTrailCount) {
    return first + (second - kTrailFirst);
  }
  const auto table = Compositions();
  const auto it = std::lower_bound(table.begin(), table.end(), std::pair{first, second},
                                   [](const Composition& entry, std::pair<char32_t, char32_t> wanted) {
                                     return std::pair{entry.first, entry.second} < wanted;
                                   });
  return it != table.end() && it->first == first && it->second == second ? it->composite : 0;
}

}  // namespace

uint8_t CombiningClass(char32_t c) {
  if (c < 0x300) return 0;  // the letters of most names
  const auto table = CombiningClasses();
  const auto it = std::lower_bound(
      table.begin(), table.end(), c,
      [](const CombiningClassRange& entry, char32_t wanted) { return entry.last < wanted; });
  // The search finds the first range that ends at or after `c`; it may also start after `c`, when
  // `c` lies in a gap.
  return it != table.end() && it->first <= c ? it->combining_class : 0;
}

void AppendDecomposed(std::u32string& out, char32_t c) {
  if (c < 0xC0) {
    out += c;
    return;
  }
  if (c >= kHangulFirst && c < kHangulFirst + kHangulCount) {
    const char32_t index = c - kHangulFirst;
    // U+D55C has index 10588: lead 10588 / 588 = 18, vowel 4 / 28 = 0, trail 10588 % 28 = 4.
    out += kLeadFirst + index / kSyllablesPerLead;
    out += kVowelFirst + index % kSyllablesPerLead / kTrailCount;
    if (index % kTrailCount != 0) out += kTrailFirst + index % kTrailCount;
    return;
  }
  const Decomposition* decomposition = FindDecomposition(c);
  if (decomposition == nullptr) {
    out += c;
    return;
  }
  // Either part may have an entry of its own, so both are broken down again; a second of 0 means
  // the entry has one part.
  AppendDecomposed(out, decomposition->first);
  if (decomposition->second != 0) AppendDecomposed(out, decomposition->second);
}

std::u32string ComposedNfc(std::u32string_view text) {
  // Text of letters below the combining marks is its own NFC.
  if (std::all_of(text.begin(), text.end(), [](char32_t c) { return c < 0x300; }))
    return std::u32string(text);

  std::u32string decomposed;
  for (char32_t c : text) AppendDecomposed(decomposed, c);
  // Each run of marks in order of their classes, those of one class as
  // they came.
  for (size_t i = 0; i < decomposed.size();) {
    if (CombiningClass(decomposed[i]) == 0) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < decomposed.size() && CombiningClass(decomposed[end]) != 0) ++end;
    // U+0301 (class 230) before U+0323 (class 220) changes places with it.
    std::stable_sort(decomposed.begin() + static_cast<std::ptrdiff_t>(i),
                     decomposed.begin() + static_cast<std::ptrdiff_t>(end),
                     [](char32_t a, char32_t b) { return CombiningClass(a) < CombiningClass(b); });
    i = end;
  }

  // Each character joins the last starter before it unless a character
  // between them has the same or a higher class, or is a starter itself.
  std::u32string out;
  out.reserve(decomposed.size());
  // Until a starter is met, marks at the front are kept uncomposed.
  size_t starter = std::u32string::npos;
  uint8_t last_class = 0;
  for (char32_t c : decomposed) {
    const uint8_t combining_class = CombiningClass(c);
    if (starter != std::u32string::npos) {
      // A composed mark never reaches `out`, so `last_class` belongs to the last character kept.
      // After a kept mark of class 220, one of 230 may still join the starter, a second of 220 may
      // not.
      const bool blocked = !out.empty() && out.size() - 1 != starter &&
                           (last_class == 0 || last_class >= combining_class);
      if (!blocked) {
        if (const char32_t composite = ComposedPair(out[starter], c)) {
          // `starter` stays put, so the composite can take further marks: a with U+0302 becomes
          // U+00E2, then with U+0301 U+1EA5.
          out[starter] = composite;
          continue;
        }
      }
    }
    if (combining_class == 0) starter = out.size();
    last_class = combining_class;
    out += c;
  }
  return out;
}
