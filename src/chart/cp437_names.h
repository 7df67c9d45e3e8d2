// The code page 437 letters of names written with letters beyond ASCII, kept
// by the names' UTF-8 text: a chart meets the same few such surnames on line
// after line, and turning one into letters (decoding it, composing it,
// taking each letter's plain form) costs some thousand instructions, finding
// it again a tenth of that.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

struct Cp437Names {
  std::unordered_map<std::string, std::string> letters;
  std::string last;  // the letters of a name beyond those kept
};

// Cp437Letters(utf8), kept in `names`; valid until the next call.
std::string_view Cp437LettersOf(Cp437Names& names, std::string_view utf8);
