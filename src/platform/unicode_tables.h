// The Unicode data that names in any script need, generated once from the
// Unicode character database by tools/make_unicode_tables.py: runs of code
// points that behave alike are one entry, and every table is sorted by code
// point for a binary search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

struct CodePointRange {
  char32_t first, last;
};

// A canonical decomposition, one level: the code point is `first` followed
// by `second` (0 when it stands for `first` alone).
struct Decomposition {
  char32_t code_point, first, second;
};

// A pair that canonical composition joins into `composite`.
struct Composition {
  char32_t first, second, composite;
};

struct CombiningClassRange {
  char32_t first, last;
  uint8_t combining_class;
};

// The code points first, first + step, ... up to last fold to themselves
// plus `offset`.
struct CaseFoldRun {
  char32_t first, last;
  int32_t offset;
  uint8_t step;
};

struct Cp437Letter {
  char32_t code_point;
  uint8_t code;
};

std::span<const Decomposition> Decompositions();       // by code point
std::span<const Composition> Compositions();           // by first, then second
std::span<const CombiningClassRange> CombiningClasses();  // all but class 0
std::span<const CodePointRange> NonspacingMarks();     // Mn and Me
std::span<const CodePointRange> ZeroWidthRanges();     // what takes no column
std::span<const CodePointRange> WideRanges();          // what takes two
std::span<const CaseFoldRun> CaseFolds();
std::span<const Cp437Letter> Cp437LetterCodes();          // the letters above ASCII

// Whether `c` lies in one of the sorted, disjoint `ranges`.
inline bool InRanges(std::span<const CodePointRange> ranges, char32_t c) {
  size_t low = 0, high = ranges.size();
  while (low < high) {
    const size_t mid = (low + high) / 2;
    if (ranges[mid].last < c) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low < ranges.size() && ranges[low].first <= c;
}
