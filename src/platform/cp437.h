// Code page 437 and UTF-8: every code as its glyph (codes 0 to 31 and 127
// included: ☺, ♪, ⌂ ...), and the way back for typed and stored text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The Unicode code point of the glyph of CP437 code `ch` (0 gives a blank).
char32_t Cp437Glyph(uint8_t ch);

// Appends the UTF-8 form of `ch`'s glyph.
void AppendGlyphUtf8(std::string& out, uint8_t ch);

// The CP437 code of a code point, or '?' when CP437 has no such character.
// Plain ASCII (32-126) maps to itself, and so do the control codes below 32
// and 127 (so that text keeps its line ends and escapes).
uint8_t Cp437FromCodePoint(char32_t code_point);

// One character decoded from the front of `bytes`: its code point and the
// number of bytes it takes; length 0 when the bytes start no valid UTF-8
// sequence (overlong forms and surrogates included), -1 when they start a
// valid one that is cut short.
struct Utf8Decoded {
  char32_t code_point = 0;
  int length = 0;
};
Utf8Decoded DecodeUtf8(std::string_view bytes);

// True when `bytes` is valid UTF-8.
bool IsValidUtf8(std::string_view bytes);

// The UTF-8 bytes of one code point in `out`; returns how many (1 to 4).
size_t EncodeUtf8(char32_t code_point, char out[4]);
// Appends them.
void AppendUtf8(std::string& out, char32_t code_point);

// UTF-8 text to CP437 codes (characters CP437 lacks become '?').
std::string Utf8ToCp437(std::string_view utf8);

// CP437 codes to UTF-8, with CR, LF and the other controls kept as they are,
// not as glyphs (names of files).
std::string Cp437ToUtf8Text(std::string_view cp437);

// A file name as the screen and the chart show it: a name in UTF-8 (as the
// command line gives names, and as typed names are held) as its CP437
// letters ('?' for those CP437 lacks); any other name as the CP437 bytes it
// is (an installation file written on DOS).
std::string NameAsCp437(std::string_view name);

// Chart text, CP437 codes, appended to `out` in UTF-8: every code as its
// glyph (1 to 31 and 127 too: ☺ ... ⌂), but CR and LF, which end the lines.
// The one conversion for a chart in UTF-8 and for the print spooler.
void AppendChartTextUtf8(std::string& out, std::string_view cp437);
