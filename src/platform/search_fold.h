// Text folded for searching names, in any script: capitals as small letters
// (Unicode's case folding: "ИВАН" as "иван"), accents and other marks
// dropped after the letter is decomposed ("Brontë" as "bronte", "Wałęsa" as
// "walesa" once ł has its plain form), and the Latin letters with a plain
// spelling as that ("æ" as "ae", "ß" as "ss", "ø" as "o"), so that a name is
// found however it was typed. Text from the command line (UTF-8) and names
// fold alike.
#pragma once

#include <string>
#include <string_view>

// The folded form of one code point, appended.
void AppendFolded(std::u32string& out, char32_t c);

// The folded form of code page 437 text.
std::u32string FoldedCp437(std::string_view cp437);

// The folded form of UTF-8 text; text that is not valid UTF-8 is taken as
// code page 437, as typed answers are.
std::u32string FoldedUtf8(std::string_view utf8);
