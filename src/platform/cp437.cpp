/*
 * Converts between code page 437 bytes and UTF-8 through one table of 256 glyphs: a byte indexes
 * it directly, and the way back is a binary search in an index built from the same table at
 * compile time. The name functions test the whole name for valid UTF-8 first and take any other
 * name as code page bytes. Names in any script have a longer route: they are decoded, composed,
 * then matched letter by letter against a letter table, the combining marks and the plain forms.
 * The Append functions add to the caller's string and leave what it already holds.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/nfc.h"
#include "platform/plain_letters.h"
#include "platform/unicode_tables.h"

namespace {

// The glyph of every code. 0 is a blank, 1 to 31 and 127 are the PC's
// pictures for the control codes, 255 is the no-break space.
constexpr std::array<char32_t, 256> kCp437Glyphs = {
    // 0x00
    U' ', U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    // 0x10
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    // 0x20
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~',
    U'\u2302',
    // 0x80
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    // 0x90
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    // 0xA0
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // 0xB0
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    // 0xC0
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    // 0xD0
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    // 0xE0
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    // 0xF0
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// The index is ordered and searched by code_point alone, so a new look-alike must not repeat a
// code point that already has an entry.
struct CodePointToCode {
  char32_t code_point;
  uint8_t code;
};

// Characters Unicode holds twice where CP437 has one glyph for both: the
// Greek letters and the signs of the same shape.
constexpr std::array<CodePointToCode, 4> kLookAlikes = {{
    {U'\u03B2', 0xE1},  // β for ß
    {U'\u03BC', 0xE6},  // μ for µ
    {U'\u2126', 0xEA},  // Ohm sign for Ω
    {U'\u2211', 0xE4},  // n-ary sum for Σ
}};

// Every glyph above ASCII, and the look-alikes, sorted for a binary search.
constexpr auto kCodePointIndex = [] {
  // The size must match what is filled in below: 31 codes from 1 to 31, 129 from 127 to 255, the
  // look-alikes and one filler, 165 with four look-alikes. Writing past the end would stop the
  // compilation.
  std::array<CodePointToCode, 33 + 128 + kLookAlikes.size()> index{};
  size_t n = 0;
  for (int code = 1; code < 32; ++code) index[n++] = {kCp437Glyphs[code], static_cast<uint8_t>(code)};
  for (int code = 127; code < 256; ++code)
    index[n++] = {kCp437Glyphs[code], static_cast<uint8_t>(code)};
  for (const CodePointToCode& look_alike : kLookAlikes) index[n++] = look_alike;
  index[n++] = {U'\0', 0};  // keeps the array full; U+0000 is handled before the search
  std::sort(index.begin(), index.end(),
            [](const CodePointToCode& a, const CodePointToCode& b) {
              return a.code_point < b.code_point;
            });
  return index;
}();

}  // namespace

char32_t Cp437Glyph(uint8_t ch) { return kCp437Glyphs[ch]; }

void AppendGlyphUtf8(std::string& out, uint8_t ch) { AppendUtf8(out, kCp437Glyphs[ch]); }

uint8_t Cp437FromCodePoint(char32_t code_point) {
  // Returns before the search because the index leaves out 32 to 126 and holds the low codes under
  // their pictures: U+0001 gives 1 here, while U+263A finds 1 below.
  if (code_point < 128) return static_cast<uint8_t>(code_point);
  auto it = std::lower_bound(kCodePointIndex.begin(), kCodePointIndex.end(), code_point,
                             [](const CodePointToCode& entry, char32_t wanted) {
                               return entry.code_point < wanted;
                             });
  // The search stops at the first entry not below the wanted one, so equality must still be
  // checked: U+0142 lands on U+0192 and becomes '?', and U+1F600 lies past the end.
  if (it != kCodePointIndex.end() && it->code_point == code_point) return it->code;
  return '?';
}

// Each pass takes at least one byte and adds exactly one, so the result is never longer than the
// input. A sequence cut short at the end gives one '?' for each of its bytes.
std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    Utf8Decoded decoded = DecodeUtf8(utf8);
    if (decoded.length <= 0) {
      out += '?';  // a byte that starts no valid sequence stands for itself only
      utf8.remove_prefix(1);
      continue;
    }
    out += static_cast<char>(Cp437FromCodePoint(decoded.code_point));
    utf8.remove_prefix(decoded.length);
  }
  return out;
}

std::string NameAsCp437(std::string_view name) {
  // One invalid byte makes the whole name count as code page bytes; the two readings are never
  // mixed within a name. Pure ASCII comes out the same either way.
  return IsValidUtf8(name) ? Utf8ToCp437(name) : std::string(name);
}

std::string NameWithoutControls(std::string_view name) {
  // Converting comes before filtering, since the conversion can itself produce control codes: a
  // typed U+266A becomes code 13, a carriage return, and only then turns into '?'.
  std::string shown = NameAsCp437(name);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return shown;
}

std::string NameForTerminal(std::string_view name) {
  // Controls are replaced while the name is still in code page bytes, where 128 to 159 are letters
  // and must stay. The loop below relies on this check too: in valid UTF-8 every decoded length is
  // positive, so it moves on.
  if (!IsValidUtf8(name)) return Cp437ToUtf8Text(NameWithoutControls(name));
  std::string shown;
  shown.reserve(name.size());
  while (!name.empty()) {
    const Utf8Decoded decoded = DecodeUtf8(name);
    const char32_t c = decoded.code_point;
    // Tests the code point and not the bytes, because bytes from 128 to 159 also occur inside
    // ordinary letters: U+00C9 is C3 89 in UTF-8.
    if (c < 32 || (c >= 127 && c < 160)) {
      shown += '?';
    } else {
      shown.append(name.substr(0, decoded.length));
    }
    name.remove_prefix(decoded.length);
  }
  return shown;
}

std::string Cp437ToUtf8Text(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) {
    uint8_t ch = static_cast<uint8_t>(c);
    if (ch < 32 || ch == 127) {
      out += c;
    } else {
      AppendGlyphUtf8(out, ch);
    }
  }
  return out;
}

void AppendChartTextUtf8(std::string& out, std::string_view cp437) {
  for (char c : cp437) {
    const uint8_t ch = static_cast<uint8_t>(c);
    // Printable ASCII is the same byte in UTF-8 and skips the table. Apart from the line ends, the
    // rest goes through it, so a tab comes out as the circle U+25CB and code 0 as a blank.
    if (ch < 0x80 && ch >= 32 && ch != 127) {
      out += c;
    } else if (ch == '\r' || ch == '\n') {
      out += c;
    } else {
      AppendGlyphUtf8(out, ch);
    }
  }
}

void AppendCp437Letter(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += c >= ' ' && c < 0x7F ? static_cast<char>(c) : c == '\t' ? ' ' : '?';
    return;
  }
  if (c == U'\u00A0') {
    out += '\xFF';  // the code page's own no-break space
    return;
  }
  const auto letters = Cp437LetterCodes();
  // Needs the letter table in ascending order of code point.
  const auto it = std::lower_bound(
      letters.begin(), letters.end(), c,
      [](const Cp437Letter& letter, char32_t wanted) { return letter.code_point < wanted; });
  if (it != letters.end() && it->code_point == c) {
    out += static_cast<char>(it->code);
    return;
  }
  // Must come before the plain forms, where a mark without one would print as '?'.
  if (InRanges(NonspacingMarks(), c)) return;
  const std::string_view plain = PlainLetters(c);
  // A plain form may be several letters, so one character can add more than one byte.
  out += plain.empty() ? std::string_view("?") : plain;
}

std::string Cp437Letters(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  // A u followed by U+0308 is composed to U+00FC and gives code 0x81; uncomposed, the mark would
  // be dropped and a bare u left.
  for (char32_t c : ComposedNfc(DecodedUtf8(utf8))) AppendCp437Letter(out, c);
  return out;
}
