/*
 * The lead byte alone decides the length; a stray continuation byte counts as 1, so splitting
 * always moves on and ends.
 */
#include "support/utf8_glyphs.h"

size_t Utf8GlyphLength(char lead) {
  const unsigned char byte = static_cast<unsigned char>(lead);
  if (byte >= 0xF0) return 4;
  if (byte >= 0xE0) return 3;
  if (byte >= 0xC0) return 2;
  return 1;
}

std::vector<std::string> SplitUtf8Glyphs(const std::string& utf8) {
  std::vector<std::string> glyphs;
  for (size_t i = 0; i < utf8.size(); i += Utf8GlyphLength(utf8[i]))
    glyphs.push_back(utf8.substr(i, Utf8GlyphLength(utf8[i])));
  return glyphs;
}
