// A GEDCOM personal name as the five name parts of a subject: the given-name
// words, then the surname words, then the words of a suffix, each part coded
// as the name area stores it, with the name order code that marks the
// surname parts; and the same name whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "database/gedcom_lines.h"
#include "database/gedcom_source.h"
#include "database/name_coding.h"

// The NAME value of a person ("Given Names /Surname/ Suffix") and the lines
// below it that name its pieces, in the file's character set; empty for a
// line the name does not have.
struct GedcomNameLines {
  std::string_view name;
  std::string_view given;    // GIVN
  std::string_view surname;  // SURN
  std::string_view prefix;   // NPFX
  std::string_view suffix;   // NSFX
};

struct CodedNameParts {
  NameCodes parts[5];  // size 0 = an empty part
  uint8_t name_order = 0;
};

// The name parts of `lines` in `parts`, and the same name whole in
// `whole`, its texts kept in `texts`.
//
// The parts: where GIVN or SURN is given it names the given names or the
// surnames, else the NAME value does, without the words that NPFX names
// before the given names, the words that NSFX and SURN name after them when
// the value has no slashes, and a nickname in quotes ("John"). The suffix is
// what follows the surname in the value, else NSFX. A word of nothing but
// combining diacritics is no word. At most five words fit. What does not is
// cut from the end of the suffix first, then of the given names, keeping the
// first given name (the one the chart shows), then of the surname.
//
// The whole name: the words sorted so into given names, surname and suffix,
// every one of them whole, in UTF-8.
//
// `scratch` holds decoded text (a name all in ASCII is not decoded).
void ReadGedcomName(const GedcomNameLines& lines, GedcomCharset charset, std::u32string& scratch,
                    CodedNameParts& parts, TextKeeping& texts, KeptName& whole);
