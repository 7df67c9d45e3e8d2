// Name texts in the database's 7-bit name coding, made from Unicode text:
// the accented letters the coding has get their codes, a blank its blank
// code; other letters lose their accents (ø to o, ł to l, ß to ss) and
// what has no plain form becomes "?". Combining diacritics after a letter
// are taken together with it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace reference_gedcom {

// The stored bytes of `text`: at most 16 codes, bit 7 set on the last one.
// Empty text gives no bytes.
std::vector<uint8_t> NameCodesOf(std::u32string_view text);

}  // namespace reference_gedcom
