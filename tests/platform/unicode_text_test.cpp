// Names in any script: NFC composition, the columns a letter takes, the
// search folding, and the code page 437 letters of a name.
#include <gtest/gtest.h>

#include <string>

#include "platform/column_width.h"
#include "platform/cp437.h"
#include "platform/nfc.h"
#include "platform/search_fold.h"
#include "platform/utf8.h"

namespace {

std::string Utf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

std::string Nfc(std::string_view utf8) { return Utf8(ComposedNfc(DecodedUtf8(utf8))); }

TEST(NfcTest, ComposesAsUnicodeDoes) {
  struct Case {
    const char* text;
    const char* composed;
  };
  const Case cases[] = {
      {"Hans", "Hans"},
      {"Mu\u0308ller", "M\u00FCller"},                 // u and the diaeresis
      {"M\u00FCller", "M\u00FCller"},                  // already composed
      {"Wale\u0328sa", "Wal\u0119sa"},                 // the ogonek
      {"Nguye\u0302\u0303n", "Nguy\u1EC5n"},           // two marks, one letter
      {"Nguye\u0303\u0302n", "Nguy\u1EBD\u0302n"},     // the same marks the other way: no letter
      {"a\u0323\u0302", "\u1EAD"},                     // below, above: one letter
      {"a\u0302\u0323", "\u1EAD"},                     // above, below: reordered, the same
      {"\u1100\u1161\u11A8", "\uAC01"},                // Hangul letters to a syllable
      {"\uAC00\u11A8", "\uAC01"},                      // a syllable and a final
      {"\u212B", "\u00C5"},                            // the Angstrom sign is a letter
      {"\u0344", "\u0308\u0301"},                      // excluded from composition
      {"\u0301e", "\u0301e"},                          // a mark before any letter stays
      {"\u0418\u0306", "\u0419"},                      // Cyrillic short i
      {"\u5218\u79C0", "\u5218\u79C0"},                // Chinese as it is
  };
  for (const Case& c : cases) EXPECT_EQ(Nfc(c.text), c.composed) << c.text;
}

TEST(NfcTest, DecomposesFully) {
  std::u32string out;
  AppendDecomposed(out, U'\u1EC5');  // ễ: e, circumflex, tilde
  EXPECT_EQ(out, U"e\u0302\u0303");
  out.clear();
  AppendDecomposed(out, U'\uAC01');
  EXPECT_EQ(out, U"\u1100\u1161\u11A8");
  EXPECT_EQ(CombiningClass(U'\u0301'), 230);
  EXPECT_EQ(CombiningClass(U'\u0323'), 220);
  EXPECT_EQ(CombiningClass(U'a'), 0);
}

TEST(ColumnWidthTest, EastAsianWidthAndMarks) {
  struct Case {
    char32_t c;
    int width;
  };
  const Case cases[] = {
      {U'A', 1},       {U'\u00FC', 1},  {U'\u0142', 1},  {U'\u0418', 1},  // Latin, Cyrillic
      {U'\u03A3', 1},  {U'\u05D0', 1},                                    // Greek, Hebrew
      {U'\u0301', 0},  {U'\u0328', 0},  {U'\u20DD', 0},                   // marks
      {U'\u200B', 0},  {U'\u200D', 0},  {U'\u1160', 0},                   // zero width, Hangul vowel
      {U'\u00AD', 1},                                                     // the soft hyphen shows
      {U'\u5218', 2},  {U'\u3042', 2},  {U'\u30A2', 2},  {U'\uAC00', 2},  // Han, kana, Hangul
      {U'\u1100', 2},  {U'\uFF21', 2},  {U'\u3000', 2},                   // lead, fullwidth A, space
      {U'\U00020000', 2}, {U'\U0001F600', 2},                             // Extension B, emoji
      {U'\uFF61', 1},                                                     // halfwidth katakana
  };
  for (const Case& c : cases)
    EXPECT_EQ(ColumnWidth(c.c), c.width) << std::hex << static_cast<uint32_t>(c.c);
}

TEST(SearchFoldTest, AnyScriptFoldsToWhatUsersType) {
  struct Case {
    const char* name;
    const char* folded;
  };
  const Case cases[] = {
      {"Hans M\u00FCller", "hans muller"},
      {"Mu\u0308LLER", "muller"},                   // decomposed, capitals
      {"\u00D6stlund", "ostlund"},
      {"\u0141ucja Wa\u0142\u0119sa", "lucja walesa"},
      {"\u0110or\u0111e", "dorde"},                 // đ
      {"S\u00F8ren", "soren"},                      // ø
      {"Stra\u00DFe", "strasse"},                   // ß
      {"\u00C6gir", "aegir"},
      {"\u0418\u0412\u0410\u041D", "\u0438\u0432\u0430\u043D"},  // ИВАН
      {"\u0419\u043E\u0301\u0437\u0435\u0444", "\u0438\u043E\u0437\u0435\u0444"},  // Йо́зеф
      {"\u0395\u039B\u039B\u0386\u03A3", "\u03B5\u03BB\u03BB\u03B1\u03C3"},  // ΕΛΛΆΣ
      {"\u03C2", "\u03C3"},                         // final sigma
      {"\u5218\u79C0", "\u5218\u79C0"},             // Chinese as it is
      {"\u00D7", "\u00D7"},                         // no letter: stays
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8(FoldedUtf8(c.name)), c.folded) << c.name;
}

TEST(SearchFoldTest, Cp437AndBytesThatAreNoUtf8) {
  EXPECT_EQ(Utf8(FoldedCp437("M\x81LLER")), "muller");   // 0x81 is ü
  EXPECT_EQ(Utf8(FoldedUtf8("M\x81ller")), "muller");    // not UTF-8: taken as CP437
  EXPECT_EQ(Utf8(FoldedCp437("\xE1")), "ss");            // ß
}

TEST(Cp437LettersTest, LettersOfTheCodePageAndPlainOnes) {
  struct Case {
    const char* name;
    const char* cp437;
  };
  const Case cases[] = {
      {"Hans M\u00FCller", "Hans M\x81ller"},
      {"\u00D6stlund", "\x99stlund"},
      {"Stra\u00DFe \u00C9mile", "Stra\xE1" "e \x90mile"},
      {"Mu\u0308ller", "M\x81ller"},               // composed first
      {"\u0141ucja Wa\u0142\u0119sa", "Lucja Walesa"},
      {"\u0152uvre", "OEuvre"},
      {"\u00C5sa \u00C6r\u00F8", "\x8Fsa \x92ro"},  // ø is no CP437 letter
      {"\u0418\u0432\u0430\u043D", "????"},
      {"\u5218\u79C0", "??"},
      {"Nguy\u1EC5n", "Nguyen"},
      {"a\tb\u00A0c", "a b\xFF" "c"},
      {"x\x1B[0m", "x?[0m"},                        // no control code goes out
      {"\u01B5", "Z"},                              // a letter of the plain runs
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437Letters(c.name), c.cp437) << c.name;
}

TEST(Utf8Test, DecodedTakesBadBytesAsReplacement) {
  EXPECT_EQ(DecodedUtf8("a\xC3\xBC" "b"), U"a\u00FCb");
  EXPECT_EQ(DecodedUtf8("a\xFF" "b"), U"a\uFFFDb");
  EXPECT_EQ(DecodedUtf8("\xE2\x82"), U"\uFFFD\uFFFD");  // cut short
}

}  // namespace
