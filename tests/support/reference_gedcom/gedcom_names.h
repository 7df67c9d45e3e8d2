// A GEDCOM personal name as the five name parts of a subject: the given-name
// words, then the surname words, then the words of a suffix, with the name
// order code that marks the surname parts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace reference_gedcom {

struct NameParts {
  std::array<std::u32string, 5> parts;  // "" = an empty part
  uint8_t name_order = 0;
};

// The words of a name as a GEDCOM file gives them: `name` is the NAME value
// ("Given Names /Surname/ Suffix"); `given` and `surname` are its GIVN and
// SURN pieces, used when the value has no surname between slashes.
struct GedcomName {
  std::u32string name;
  std::u32string given;
  std::u32string surname;
};

// At most five words fit. What does not is cut from the end of the suffix
// first, then of the given names, keeping the first given name (the one the
// chart shows), then of the surname.
NameParts NamePartsOf(const GedcomName& name);

}  // namespace reference_gedcom
