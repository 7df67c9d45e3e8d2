// Placeholder until the code page tables land.
#include "platform/cp437.h"

char32_t Cp437Glyph(uint8_t ch) { return ch; }
void AppendGlyphUtf8(std::string& out, uint8_t ch) { out += static_cast<char>(ch); }
uint8_t Cp437FromCodePoint(char32_t cp) { return cp < 128 ? static_cast<uint8_t>(cp) : '?'; }
bool IsValidUtf8(std::string_view) { return true; }
std::string Utf8ToCp437(std::string_view utf8) { return std::string(utf8); }
std::string Cp437ToUtf8Text(std::string_view cp437) { return std::string(cp437); }
