// The plain letters of accented and other Latin letters, as a name is
// written where only ASCII will do: a letter loses its accents (é to e), a
// letter with a stroke, hook or bar is its plain letter (ø to o, ł to l,
// đ to d), and a few letters and marks of punctuation have a plain
// spelling of their own (ß to ss, æ to ae, ’ to ').
#pragma once

#include <string_view>

namespace plain_letters_detail {

// Letters whose plain form is more than one letter, and the few marks of
// punctuation that have a plain one.
struct PlainSpelling {
  char32_t letter;
  const char* plain;
};
constexpr PlainSpelling kPlainSpellings[] = {
    {U'\u00C6', "AE"}, {U'\u00E6', "ae"}, {U'\u00DE', "Th"}, {U'\u00FE', "th"},
    {U'\u00DF', "ss"}, {U'\u1E9E', "SS"}, {U'\u0132', "IJ"}, {U'\u0133', "ij"},
    {U'\u0152', "OE"}, {U'\u0153', "oe"}, {U'\u01C4', "DZ"}, {U'\u01C5', "Dz"},
    {U'\u01C6', "dz"}, {U'\u01C7', "LJ"}, {U'\u01C8', "Lj"}, {U'\u01C9', "lj"},
    {U'\u01CA', "NJ"}, {U'\u01CB', "Nj"}, {U'\u01CC', "nj"}, {U'\u01F1', "DZ"},
    {U'\u01F2', "Dz"}, {U'\u01F3', "dz"},
    {U'\u2018', "'"},  {U'\u2019', "'"},  {U'\u02BB', "'"},  {U'\u02BC', "'"},
    {U'\u2010', "-"},  {U'\u2011', "-"},  {U'\u2012', "-"},  {U'\u2013', "-"},
};

// The plain letter of each letter of a run of code points, "?" where a
// letter has none of one letter: Latin-1, Latin Extended-A to -D, the IPA
// letters, and Latin Extended Additional (the Vietnamese letters among them). A letter with a
// stroke, hook, bar or other mark is its plain letter.
struct PlainRun {
  char32_t first;
  std::string_view letters;
};
constexpr PlainRun kPlainRuns[] = {
    {U'\u00C0', "AAAAAA?CEEEEIIIIDNOOOOO?OUUUUY??aaaaaa?ceeeeiiiidnooooo?ouuuuy?y"},
    {U'\u0100',
     "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi??JjKkkLlLlLlL"
     "lLlNnNnNnnNnOoOoOo??RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs"
     "bBBb???Cc?DDd????FfG???IKkl??NnOOo??Pp?????tTtTUu?VYyZz?????????"
     "?????D??L??N?AaIiOoUuUuUuUuUu?AaAa??GgGgKkOoOo??j?D?Gg??NnAa??Oo"
     "AaAaEeEeIiIiOoOoRrRrUuUuSsTt??HhNd??ZzAaEeOoOoOoOoYylntj??ACcLTs"
     "z??BU?EeJjQqRrYy"},
    {U'\u1E00',
     "AaBbBbBbCcDdDdDdDdDdEeEeEeEeEeFfGgHhHhHhHhHhIiIiKkKkKkLlLlLlLlMm"
     "MmMmNnNnNnNnOoOoOoOoPpPpRrRrRrRrSsSsSsSsSsTtTtTtTtUuUuUuUuUuVvVv"
     "WwWwWwWwWwXxXxYyZzZzZzhtwyas????AaAaAaAaAaAaAaAaAaAaAaAaEeEeEeEe"
     "EeEeEeEeIiIiOoOoOoOoOoOoOoOoOoOoOoOoUuUuUuUuUuUuUuYyYyYyYy????Yy"},
    {U'\u0250',
     "???b?cdd????????g?????h?i??lll???mnn????????rrr?"
     "??s?????t??v????zz???????????j??q???????????????"},
    {U'\u2C60', "LlLPRatHhKkZz?M??vWwv???e?o???SZ"},
    {U'\uA730',
     "????????????????KkKkKk??LlOoOo??PpPpPpQqQq????Vv????????????????"
     "??????????????????????????????l?NnCcchBbFf??????GgKkNnRrSsH??L????J?????Uu??????"},
};

}  // namespace plain_letters_detail

// The plain form of `letter`: one or two ASCII characters, "?" for a letter
// of the runs above that has none, empty for a code point no table has.
constexpr std::string_view PlainLetters(char32_t letter) {
  using namespace plain_letters_detail;
  for (const PlainSpelling& spelling : kPlainSpellings)
    if (spelling.letter == letter) return spelling.plain;
  for (const PlainRun& run : kPlainRuns)
    if (letter >= run.first && letter - run.first < run.letters.size())
      return run.letters.substr(letter - run.first, 1);
  return {};
}
