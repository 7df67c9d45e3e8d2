// Code page 437 and UTF-8: every code as its glyph (codes 0 to 31 and 127
// included: ☺, ♪, ⌂ ...), and the way back for typed and stored text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/utf8.h"

// The Unicode code point of the glyph of CP437 code `ch` (0 gives a blank).
char32_t Cp437Glyph(uint8_t ch);

// Appends the UTF-8 form of `ch`'s glyph.
void AppendGlyphUtf8(std::string& out, uint8_t ch);

// The CP437 code of a code point, or '?' when CP437 has no such character.
// Plain ASCII (32-126) maps to itself, and so do the control codes below 32
// and 127 (so that text keeps its line ends and escapes).
uint8_t Cp437FromCodePoint(char32_t code_point);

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

// NameAsCp437 for a file or a stream that writes the codes as they are (the
// chart, standard error): a control code, which would act on the terminal
// or the printer, becomes '?', as it does in the names of persons.
std::string NameWithoutControls(std::string_view name);

// A file name for a UTF-8 stream (standard error): as it is, every letter
// kept, but a control code (C1 codes too) shows as '?'; a name that is not
// UTF-8 as the glyphs of its CP437 letters.
std::string NameForTerminal(std::string_view name);

// Chart text, CP437 codes, appended to `out` in UTF-8: every code as its
// glyph (1 to 31 and 127 too: ☺ ... ⌂), but CR and LF, which end the lines.
// The one conversion for a chart in UTF-8 and for the print spooler.
void AppendChartTextUtf8(std::string& out, std::string_view cp437);

// A character of a name in any script, appended as the code page 437 chart
// shows it: a letter the code page has as that letter (ü, Ö, ß, É), another
// as its plain form (ł as l, œ as oe), '?' when it has none. Printable
// ASCII is itself, a tab a blank, the no-break space (which keeps the
// words of one name together) the code page's own, 255, a control code
// '?', and a mark left over after composition (it joins the letter before
// it) nothing.
void AppendCp437Letter(std::string& out, char32_t c);

// A name in UTF-8 as such letters, composed (NFC) first, so that a letter
// written as a plain one and a combining accent is the accented letter.
std::string Cp437Letters(std::string_view utf8);
