/*
 * Splits a personal name into words and lays them out as at most five parts, given names before
 * surname before suffix. The words come from the slashed name value, else from the separate
 * pieces, else from the plain value taken wholly as given names. Trimming comes before the parts
 * are numbered, so the surname's mask counts only words that were kept.
 */
#include "support/reference_gedcom/gedcom_names.h"

#include <vector>

#include "database/names.h"

namespace reference_gedcom {

namespace {

constexpr size_t kMostParts = 5;

using Words = std::vector<std::u32string>;

bool IsSeparator(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U',' || c == U'/' ||
         c == U'\u00A0';
}

// A word kept: "@@" stands for one "@"; a word of underscores alone is no
// name.
void Keep(std::u32string word, Words& words) {
  for (size_t at; (at = word.find(U"@@")) != std::u32string::npos;) word.erase(at, 1);
  if (word.find_first_not_of(U'_') != std::u32string::npos) words.push_back(word);
}

void AppendWords(std::u32string_view text, Words& words) {
  std::u32string word;
  for (char32_t c : text) {
    if (!IsSeparator(c)) {
      word += c;
      continue;
    }
    if (!word.empty()) Keep(word, words);
    word.clear();
  }
  if (!word.empty()) Keep(word, words);
}

// The code whose mask marks parts `first` to `last` (1-based) as the surname.
uint8_t NameOrderOf(size_t first, size_t last) {
  uint8_t mask = 0;
  // Part 1 is bit 4 and part 5 is bit 0, so parts 3 to 4 give 4 | 2 = 6.
  for (size_t part = first; part <= last; ++part) mask |= static_cast<uint8_t>(1 << (5 - part));
  for (uint8_t code = 0; code < 16; ++code)
    if (kNameOrderMasks[code] == mask) return code;
  return 0;
}

}  // namespace

NameParts NamePartsOf(const GedcomName& name) {
  Words given, surname, suffix;
  const size_t slash = name.name.find(U'/');
  if (slash != std::u32string::npos) {
    const size_t closing = name.name.find(U'/', slash + 1);
    const std::u32string_view value = name.name;
    AppendWords(value.substr(0, slash), given);
    // Without a closing slash the surname runs to the end of the value and there is no suffix.
    AppendWords(value.substr(slash + 1, closing == std::u32string::npos ? std::u32string::npos
                                                                        : closing - slash - 1),
                surname);
    if (closing != std::u32string::npos) AppendWords(value.substr(closing + 1), suffix);
  } else if (!name.given.empty() || !name.surname.empty()) {
    AppendWords(name.given, given);
    AppendWords(name.surname, surname);
  } else {
    AppendWords(name.name, given);
  }

  while (given.size() + surname.size() + suffix.size() > kMostParts) {
    if (!suffix.empty()) {
      suffix.pop_back();
    } else if (given.size() > 1) {
      given.pop_back();
    } else {
      // Here the suffix is empty and at most one given name is left, so the surname still has five
      // or more words.
      surname.pop_back();
    }
  }

  NameParts result;
  size_t part = 0;
  for (const Words* words : {&given, &surname, &suffix})
    for (const std::u32string& word : *words) result.parts[part++] = word;
  // Without surname words the order code stays 0.
  if (!surname.empty()) result.name_order = NameOrderOf(given.size() + 1, given.size() + surname.size());
  return result;
}

}  // namespace reference_gedcom
