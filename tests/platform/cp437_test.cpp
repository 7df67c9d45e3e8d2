// Code page 437 and UTF-8: the glyph table, the way back from typed
// characters, UTF-8 validation, and text conversion both ways.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// An encoder of the test's own, so that the bytes expected of AppendGlyphUtf8 do not come from the
// code being checked. It stops at three bytes, so a code point above U+FFFF would come out wrong;
// its caller passes only glyphs below that.
std::string Utf8Of(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // U+263A gives 0xE2, 0x98, 0xBA: the top four bits go in the lead byte, then six bits in each
    // of the two that follow.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

TEST(Cp437Test, KnownGlyphs) {
  struct Case {
    int code;
    char32_t glyph;
  };
  const std::vector<Case> cases = {
      {0, U' '},       {1, U'☺'},  {2, U'☻'},  {7, U'•'},  {8, U'◘'},  {9, U'○'},
      {10, U'◙'},      {13, U'♪'}, {19, U'‼'}, {20, U'¶'}, {21, U'§'}, {27, U'←'},
      {31, U'▼'},      {32, U' '}, {65, U'A'}, {126, U'~'}, {127, U'⌂'}, {128, U'Ç'},
      {143, U'Å'},     {158, U'₧'}, {176, U'░'}, {179, U'│'}, {196, U'─'}, {205, U'═'},
      {218, U'┌'},     {224, U'α'}, {225, U'ß'}, {230, U'µ'}, {254, U'■'}, {255, U'\u00A0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Cp437Glyph(static_cast<uint8_t>(c.code)), c.glyph);
    std::string utf8;
    AppendGlyphUtf8(utf8, static_cast<uint8_t>(c.code));
    EXPECT_EQ(utf8, Utf8Of(c.glyph));
  }
}

// Starts at 1 because code 0 is drawn as a space, the glyph of code 32, and the second insert of
// it into the set would fail.
TEST(Cp437Test, NoGlyphIsAControlCharacterAndEachCodeHasItsOwn) {
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    SCOPED_TRACE(code);
    char32_t glyph = Cp437Glyph(static_cast<uint8_t>(code));
    EXPECT_GE(glyph, U' ');
    EXPECT_FALSE(glyph >= 0x7F && glyph < 0xA0);  // DEL and the C1 controls
    EXPECT_TRUE(seen.insert(glyph).second);
    std::string utf8;
    AppendGlyphUtf8(utf8, static_cast<uint8_t>(code));
    // Where char is signed, bytes from 0x80 up are negative, and without the cast they would count
    // as below 0x20.
    for (char byte : utf8) EXPECT_FALSE(static_cast<uint8_t>(byte) < 0x20 || byte == 0x7F);
  }
}

// Code 0 cannot make this round trip: its space leads back to 32.
TEST(Cp437Test, EveryGlyphLeadsBackToItsCode) {
  for (int code = 1; code < 256; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(Cp437FromCodePoint(Cp437Glyph(static_cast<uint8_t>(code))), code);
  }
}

// The way back takes more than the table's own glyphs. Control characters keep their number, and
// lookalikes share a code: Greek beta goes to 225, whose glyph is the sharp s. Whatever has no
// counterpart becomes a question mark, U+0080 too, although 128 is a code in the page.
TEST(Cp437Test, CodePointsWithoutAGlyph) {
  struct Case {
    char32_t code_point;
    int code;
  };
  const std::vector<Case> cases = {
      {U'\r', 13},   {U'\x01', 1},  {U'\x7F', 127}, {U'€', '?'},   {U'ø', '?'},
      {U'\u0080', '?'}, {U'😀', '?'}, {U'β', 225},    {U'μ', 230},   {U'Ω', 234},
      {U'\u2126', 234}, {U'\u2211', 228},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<uint32_t>(c.code_point));
    EXPECT_EQ(Cp437FromCodePoint(c.code_point), c.code);
  }
}

TEST(Cp437Test, Utf8Validity) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  // The overlong forms C0 AF and E0 80 AF both carry the value 0x2F, which fits in one byte. ED A0
  // 80 would be U+D800 and F4 90 80 80 U+110000, the first value past each limit.
  const std::vector<Case> cases = {
      {"", true},
      {"Lindqvist", true},
      {"H\xC3\xA5kansson", true},          // å
      {"\xE2\x98\xBA", true},              // ☺
      {"\xF0\x9F\x98\x80", true},          // 😀
      {"\x8Fsa", false},                   // CP437 Å
      {"H\xC3", false},                    // cut short
      {"\xE2\x98", false},
      {"\xC0\xAF", false},                 // overlong
      {"\xE0\x80\xAF", false},
      {"\xED\xA0\x80", false},             // a surrogate
      {"\xF4\x90\x80\x80", false},         // beyond U+10FFFF
      {"\xFF", false},
      {"\x80", false},
      {"a\xC3\xA5\xC3(", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
  }
}

TEST(Cp437Test, Utf8TextToCp437) {
  struct Case {
    std::string utf8;
    std::string cp437;
  };
  // A well-formed character without a glyph costs one question mark however long it is (three
  // bytes for the euro sign), while malformed input costs one for each byte.
  const std::vector<Case> cases = {
      {"JONES", "JONES"},
      {"\xC3\x85sa H\xC3\xA5kansson", "\x8Fsa H\x86kansson"},
      {"Fran\xC3\xA7ois \xC3\xA9\xC3\xA8", "Fran\x87ois \x82\x8A"},
      {"\xE2\x98\xBA\xE2\x95\x90", "\x01\xCD"},  // ☺═
      {"\xE2\x82\xAC 5", "? 5"},               // € is not in CP437
      {"a\r\n", "a\r\n"},
      {"\xFF\xC3", "??"},                      // bytes of no character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8ToCp437(c.utf8), c.cp437);
  }
}

TEST(Cp437Test, Cp437TextToUtf8KeepsControls) {
  EXPECT_EQ(Cp437ToUtf8Text("\x8Fsa\r\n"), "\xC3\x85sa\r\n");
  // The lengths are given because the zero byte would end a plain literal. Five bytes become
  // seven, as only 0xC4 grows, to three; ESC stays a control here, where AppendGlyphUtf8 writes an
  // arrow.
  EXPECT_EQ(Cp437ToUtf8Text(std::string("\x1B@\x00\x7F\xC4", 5)),
            std::string("\x1B@\x00\x7F\xE2\x94\x80", 7));
  // Every code that is not a control comes back from its UTF-8 form.
  std::string all;
  for (int code = 32; code < 256; ++code)
    if (code != 127) all += static_cast<char>(code);
  std::string utf8 = Cp437ToUtf8Text(all);
  EXPECT_TRUE(IsValidUtf8(utf8));
  EXPECT_EQ(Utf8ToCp437(utf8), all);
}

// A positive length is the number of bytes used, -1 means that more bytes could still complete the
// character, and 0 that none can.
TEST(Cp437Test, DecodeReportsWhatIsMissing) {
  struct Case {
    std::string bytes;
    char32_t code_point;
    int length;
  };
  const std::vector<Case> cases = {
      {"A", U'A', 1},
      {"\xC3\xA5x", U'å', 2},
      {"\xE2\x98\xBA", U'☺', 3},
      {"\xE2\x98", 0, -1},  // a valid start, cut short
      {"\xC3", 0, -1},
      {"\xE2(", 0, 0},
      {"\xC1\x81", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    Utf8Decoded decoded = DecodeUtf8(c.bytes);
    EXPECT_EQ(decoded.length, c.length);
    // Without a decoded character only the length is checked; the zeros in the table are fillers.
    if (c.length > 0) {
      EXPECT_EQ(decoded.code_point, c.code_point);
    }
  }
}

}  // namespace
