// Text folded for searching names: small letters for capitals and plain
// letters for accented ones ("Brontë" and "BRONTE" both as "bronte"; "æ" as
// "ae", "ß" as "ss"), so that a name is found however it was typed. Text
// from the command line (UTF-8) and names (code page 437) fold alike.
#pragma once

#include <string>
#include <string_view>

// The folded form of code page 437 text.
std::u32string FoldedCp437(std::string_view cp437);

// The folded form of UTF-8 text; text that is not valid UTF-8 is taken as
// code page 437, as typed answers are. Combining accents (a letter typed as
// "e" and U+0308) are dropped.
std::u32string FoldedUtf8(std::string_view utf8);
