// Name texts in the database's 7-bit name coding, made from Unicode text:
// the accented letters the coding has get their codes, a blank its blank
// code; other letters lose their accents (ø to o, ł to l, ß to ss) and
// what has no plain form becomes "?". Combining diacritics after a letter
// are taken together with it.
#pragma once

#include <cstdint>
#include <string_view>

// The stored bytes of one name text, made without allocating.
struct NameCodes {
  uint8_t bytes[16] = {};  // set, so that all sixteen may be read at once
  uint8_t size = 0;
};

// The mark on the last stored byte of a name text.
constexpr uint8_t kNameEndMark = 0x80;

// The stored byte of an ASCII character within a word (not a blank):
// letters and marks as themselves, control characters as "?".
constexpr uint8_t AsciiWordCode(uint8_t c) { return c > ' ' && c < 0x7F ? c : '?'; }

// The letter of each name code 1 to 31, 0 for the codes without one.
extern const char32_t kNameCodeLetters[32];

// True for the combining diacritics, which belong to the letter before them.
bool IsCombiningMark(char32_t c);

// The stored bytes of `text` (bytes are code points below 0x80 here; a
// byte above stands for a character no name has, "?").
void CodeName(std::u32string_view text, NameCodes& codes);
void CodeName(std::string_view ascii, NameCodes& codes);

// The stored bytes of a UTF-8 text of ASCII and the letters U+00C0 to
// U+00FF alone, as CodeName codes it decoded, without decoding it: the
// accented names of most files. False, `codes` left as it was, for a text
// with any other byte above 0x7F (a diacritic among them), which is decoded.
bool CodeLatin1Utf8(std::string_view utf8, NameCodes& codes);
