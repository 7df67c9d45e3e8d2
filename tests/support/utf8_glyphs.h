// UTF-8 text cut into glyphs (one code point each), the way the pane
// captures and the expected screens are read.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The length in bytes of the glyph that starts with byte `lead` (1 to 4).
size_t Utf8GlyphLength(char lead);

// `utf8` as one string a glyph.
std::vector<std::string> SplitUtf8Glyphs(const std::string& utf8);
