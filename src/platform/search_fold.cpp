/*
 * Text is turned into code points first, from code page 437 or from UTF-8, and each code point
 * then goes through AppendFolded, which appends none, one or two characters to the result. Both
 * entry points share that step, so equal letters fold alike whatever the encoding. The output can
 * therefore be longer or shorter than the input, and positions in it do not match positions in the
 * source.
 */
#include "platform/search_fold.h"

#include <cstdint>
#include <iterator>

#include "platform/cp437.h"

namespace {

// The plain letters of U+00C0 to U+017F (Latin-1 and Latin Extended-A),
// small; "" for the two that are no letters (× and ÷), which stay.
constexpr char32_t kFirstFolded = 0xC0;
constexpr const char* kLatinFolds[] = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",   // U+00C0
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "ss",   // U+00D0
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",   // U+00E0
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "y",   // U+00F0
    "a", "a", "a", "a", "a", "a", "c", "c", "c", "c", "c", "c", "c", "c", "d", "d",   // U+0100
    "d", "d", "e", "e", "e", "e", "e", "e", "e", "e", "e", "e", "g", "g", "g", "g",   // U+0110
    "g", "g", "g", "g", "h", "h", "h", "h", "i", "i", "i", "i", "i", "i", "i", "i",   // U+0120
    "i", "i", "ij", "ij", "j", "j", "k", "k", "k", "l", "l", "l", "l", "l", "l", "l", // U+0130
    "l", "l", "l", "n", "n", "n", "n", "n", "n", "n", "n", "n", "o", "o", "o", "o",   // U+0140
    "o", "o", "oe", "oe", "r", "r", "r", "r", "r", "r", "s", "s", "s", "s", "s", "s", // U+0150
    "s", "s", "t", "t", "t", "t", "t", "t", "u", "u", "u", "u", "u", "u", "u", "u",   // U+0160
    "u", "u", "u", "u", "w", "w", "y", "y", "y", "z", "z", "z", "z", "z", "z", "s",   // U+0170
};
constexpr char32_t kLastFolded = kFirstFolded + std::size(kLatinFolds) - 1;

// The combining diacritical marks.
constexpr char32_t kFirstCombining = 0x300;
constexpr char32_t kLastCombining = 0x36F;

// The order of the tests matters: an empty table entry falls through to the last branch, so ×
// (U+00D7) is kept, while a combining mark matches no branch and vanishes. For é, U+00E9 - U+00C0
// = 41, and entry 41 is "e".
void AppendFolded(std::u32string& out, char32_t c) {
  if (c >= 'A' && c <= 'Z') {
    out += static_cast<char32_t>(c - 'A' + 'a');
  } else if (c >= kFirstFolded && c <= kLastFolded && *kLatinFolds[c - kFirstFolded] != '\0') {
    for (const char* p = kLatinFolds[c - kFirstFolded]; *p != '\0'; ++p)
      out += static_cast<char32_t>(*p);
  } else if (c < kFirstCombining || c > kLastCombining) {
    out += c;
  }
}

}  // namespace

std::u32string FoldedCp437(std::string_view cp437) {
  std::u32string out;
  for (char c : cp437) AppendFolded(out, Cp437Glyph(static_cast<uint8_t>(c)));
  return out;
}

std::u32string FoldedUtf8(std::string_view utf8) {
  // One malformed sequence sends the whole text down the code page 437 path; the two readings are
  // never mixed in one result.
  if (!IsValidUtf8(utf8)) return FoldedCp437(utf8);
  std::u32string out;
  while (!utf8.empty()) {
    const Utf8Decoded decoded = DecodeUtf8(utf8);
    // A length of zero would remove nothing below and loop forever.
    if (decoded.length <= 0) break;  // valid UTF-8 has none such
    AppendFolded(out, decoded.code_point);
    utf8.remove_prefix(static_cast<size_t>(decoded.length));
  }
  return out;
}
