/*
 * Text of either encoding is turned into code points, which AppendFolded folds one at a time.
 * ASCII takes a short way; other letters are decomposed, and each part is tried against the marks,
 * the plain spellings and the case folding, in that order. One letter can fold to several or to
 * none, so lengths may change.
 */
#include "platform/search_fold.h"

#include <algorithm>
#include <cstdint>

#include "platform/cp437.h"
#include "platform/nfc.h"
#include "platform/plain_letters.h"
#include "platform/unicode_tables.h"

namespace {

char32_t CaseFolded(char32_t c) {
  const auto runs = CaseFolds();
  const auto it = std::lower_bound(
      runs.begin(), runs.end(), c,
      [](const CaseFoldRun& run, char32_t wanted) { return run.last < wanted; });
  // With step 2 only every second code point folds: in a run from 0x100, 0x102 takes the offset
  // and 0x101 comes back unchanged.
  if (it == runs.end() || it->first > c || (c - it->first) % it->step != 0) return c;
  return static_cast<char32_t>(static_cast<int32_t>(c) + it->offset);
}

constexpr char32_t AsciiSmall(char32_t c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// One code point of a decomposition: a mark is dropped, a letter with a
// plain spelling is that, small.
void AppendFoldedPart(std::u32string& out, char32_t c) {
  if (c < 0x80) {
    out += AsciiSmall(c);
    return;
  }
  if (InRanges(NonspacingMarks(), c)) return;
  const std::string_view plain = PlainLetters(c);
  // "?" stands for a letter without a plain one; taken as text, it would make different letters
  // match each other.
  if (!plain.empty() && plain != "?") {
    for (char p : plain) out += AsciiSmall(static_cast<unsigned char>(p));
    return;
  }
  out += CaseFolded(c);
}

}  // namespace

void AppendFolded(std::u32string& out, char32_t c) {
  if (c < 0x80) {
    out += AsciiSmall(c);
    return;
  }
  if (c == U'\u00A0') {  // the no-break space between words of one name
    out += U' ';
    return;
  }
  std::u32string parts;
  AppendDecomposed(parts, c);
  for (char32_t part : parts) AppendFoldedPart(out, part);
}

std::u32string FoldedCp437(std::string_view cp437) {
  std::u32string out;
  for (char c : cp437) AppendFolded(out, Cp437Glyph(static_cast<uint8_t>(c)));
  return out;
}

std::u32string FoldedUtf8(std::string_view utf8) {
  if (!IsValidUtf8(utf8)) return FoldedCp437(utf8);
  std::u32string out;
  for (char32_t c : DecodedUtf8(utf8)) AppendFolded(out, c);
  return out;
}
