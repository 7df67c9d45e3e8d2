// The one test that tells a GEDCOM file by its first bytes: every first
// line a GEDCOM file may begin with, in every encoding, and the near misses
// that other files begin with, which must not be taken for one.
#include "database/gedcom_signature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks which opening bytes LooksLikeGedcom takes for GEDCOM, and how IsGedcomDatabase weighs a
// file's name against its first line. Both tests run a table of rows through one function and
// compare its answer with the flag in the row. The first table builds its UTF-16 rows with this
// helper, which widens ASCII text to two bytes a character and can put a byte-order mark in front.
// Names and bytes are handed over as strings, so no file is opened.
std::string Utf16(const std::string& ascii, bool little, bool mark) {
  std::string out;
  if (mark) out = little ? "\xFF\xFE" : "\xFE\xFF";
  // The braces make a two-character string that keeps its zero byte: '0' becomes 30 00 in
  // little-endian order and 00 30 in big-endian. The second byte is zero whatever the character,
  // so only ASCII text comes out right.
  for (char c : ascii) out += little ? std::string{c, '\0'} : std::string{'\0', c};
  return out;
}

TEST(GedcomSignatureTest, FirstLinesOfGedcomFilesAndNearMisses) {
  struct Case {
    const char* what;
    std::string start;
    bool gedcom;
  };
  // Begins with the line end, so that a tag put before it ends its line; the rows without it test
  // a start that stops right there.
  const std::string rest = "\r\n1 CHAR UTF-8\r\n";
  const std::vector<Case> cases = {
      {"0 HEAD", "0 HEAD" + rest, true},
      {"0 HEAD alone", "0 HEAD", true},
      {"trailing blanks", "0 HEAD  \n", true},
      {"a byte-order mark", "\xEF\xBB\xBF" "0 HEAD" + rest, true},
      {"blank lines first", "\r\n\r\n  \n0 HEAD" + rest, true},
      {"blanks before the level", " \t 0 HEAD" + rest, true},
      {"small letters", "0 head" + rest, true},
      {"mixed case", "0 HeAd" + rest, true},
      {"blanks between", "0  \t HEAD" + rest, true},
      {"level 00", "00 HEAD" + rest, true},
      {"UTF-16 little-endian with its mark", Utf16("0 HEAD" + rest, true, true), true},
      {"UTF-16 big-endian with its mark", Utf16("0 HEAD" + rest, false, true), true},
      {"UTF-16 big-endian without a mark", Utf16("0 HEAD" + rest, false, false), true},
      {"UTF-16 without a mark after a blank line", Utf16("\r\n0 HEAD" + rest, true, false), true},
      {"UTF-16 big-endian after blanks", Utf16("  0 HEAD" + rest, false, false), true},

      {"empty", "", false},
      {"blank lines alone", "\r\n \r\n", false},
      {"cut short", "0 HEA", false},
      {"another tag", "0 HEADER" + rest, false},
      {"a record", "0 @I1@ INDI" + rest, false},
      {"level 1", "1 HEAD" + rest, false},
      {"level 01", "01 HEAD" + rest, false},
      {"no blank after the level", "0HEAD" + rest, false},
      {"no level", "HEAD" + rest, false},
      {"HEAD on the second line", "notes\r\n0 HEAD" + rest, false},
      {"a chart heading", "  KORVA 1.2    TREE.GED    Starting with John" + rest, false},
      {"a picture", "<?xml version=\"1.0\"?>\n<svg>", false},
      {"a letter after HEAD", "0 HEADx" + rest, false},
      {"a letter beyond ASCII in UTF-16", Utf16("0 HE", true, true) + std::string("\x41\x04", 2), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LooksLikeGedcom(c.start), c.gedcom);
  }
}

// A .GED name is GEDCOM whatever the file holds; any other name by its content.
TEST(GedcomSignature, GedcomDatabaseNames) {
  struct Case {
    std::string name;
    std::string first_line;
    bool gedcom;
  };
  // Only the last extension counts: FAMILY.GED.EDB is judged by its content, and GED without a dot
  // is no extension. The binary row gives its length, 2, because a plain C string would end before
  // the zero byte.
  const std::vector<Case> cases = {
      {"FAMILY.GED", "garbage", true},
      {"family.ged", "", true},
      {"C:\\ROOTS\\Family.Ged", "", true},
      {"FAMILY.EDB", "0 HEAD\r\n", true},
      {"FAMILY", "0 HEAD\n", true},
      {"FAMILY.EDB", std::string("\x03\x00", 2), false},
      {"FAMILY.GEDCOM", "", false},
      {"GED", "", false},
      {"FAMILY.GED.EDB", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsGedcomDatabase(c.name, c.first_line), c.gedcom);
  }
}

}  // namespace
