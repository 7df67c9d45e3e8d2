// Unicode's canonical forms of text: a letter written as a plain letter and
// combining marks is the one precomposed letter where Unicode has one (NFC),
// so that a name shows and compares alike however the file wrote it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The canonical combining class of `c` (0 for letters and most else).
uint8_t CombiningClass(char32_t c);

// Appends the full canonical decomposition of `c` (é as e and U+0301;
// Hangul syllables as their letters), `c` itself when it has none. The
// marks are in the order the code point gives them.
void AppendDecomposed(std::u32string& out, char32_t c);

// `text` in NFC: decomposed, its marks in canonical order, composed again.
std::u32string ComposedNfc(std::u32string_view text);
