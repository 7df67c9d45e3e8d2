// GEDCOM names through the converter and the real reader: the name parts and
// the name order code for names of one to six words, GIVN and SURN, the cut
// at five parts and sixteen characters, and letters outside the name coding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/gedcom_fixture.h"
#include "database/gedcom_lines.h"
#include "database/name_coding.h"
#include "platform/cp437.h"

namespace gedcom_test {
namespace {

struct ReadName {
  std::vector<std::string> parts;  // parts 1 to 5 as the reader decodes them
  int order = 0;
  std::string surname;
  std::string given;
};

ReadName NameOf(const std::string& name_lines) {
  Database db = GedcomDatabase(Gedcom("0 @I1@ INDI\n" + name_lines));
  SubjectRecord subject = Subject(db, 1);
  ReadName name;
  for (int part = 1; part <= 5; ++part) name.parts.push_back(NamePart(db, subject, part));
  name.order = NameOrderCode(subject);
  name.surname = SurnameText(db, subject);
  name.given = GivenNamesText(db, subject);
  return name;
}

TEST(GedcomNames, PartsAndOrderCodeForOneToSixWords) {
  struct Case {
    const char* lines;
    std::vector<std::string> parts;
    int order;
    const char* surname;
    const char* given;
  };
  const std::vector<Case> cases = {
      {"1 NAME John\n", {"John", "", "", "", ""}, 0, "", "John"},
      {"1 NAME /Smith/\n", {"Smith", "", "", "", ""}, 1, "Smith", ""},
      {"1 NAME John /Smith/\n", {"John", "Smith", "", "", ""}, 6, "Smith", "John"},
      {"1 NAME John Albert /SMITH/\n", {"John", "Albert", "SMITH", "", ""}, 10, "SMITH",
       "John Albert"},
      {"1 NAME /de la Cruz/\n", {"de", "la", "Cruz", "", ""}, 3, "de la Cruz", ""},
      {"1 NAME Anna /van den Berg/\n", {"Anna", "van", "den", "Berg", ""}, 8, "van den Berg",
       "Anna"},
      {"1 NAME Anna Maria Sofia /van Berg/\n", {"Anna", "Maria", "Sofia", "van", "Berg"}, 14,
       "van Berg", "Anna Maria Sofia"},
      {"1 NAME A B C D /Smith/\n", {"A", "B", "C", "D", "Smith"}, 15, "Smith", "A B C D"},
      {"1 NAME A B C D E\n", {"A", "B", "C", "D", "E"}, 0, "", "A B C D E"},
      {"1 NAME /A B C D E/\n", {"A", "B", "C", "D", "E"}, 5, "A B C D E", ""},
      // Six words: the given names are cut first, from the end.
      {"1 NAME A B C D E /Smith/\n", {"A", "B", "C", "D", "Smith"}, 15, "Smith", "A B C D"},
      {"1 NAME A B C D /Smith Jones/\n", {"A", "B", "C", "Smith", "Jones"}, 14, "Smith Jones",
       "A B C"},
      // ... but the first given name, the one on the chart, stays.
      {"1 NAME Ana /de la Cruz y Garcia/\n", {"Ana", "de", "la", "Cruz", "y"}, 9, "de la Cruz y",
       "Ana"},
      {"1 NAME /A B C D E F/\n", {"A", "B", "C", "D", "E"}, 5, "A B C D E", ""},
      // A suffix follows the surname and is cut before anything else.
      {"1 NAME John /Smith/ Jr.\n", {"John", "Smith", "Jr.", "", ""}, 6, "Smith", "John Jr."},
      {"1 NAME A B C /Smith/ Jr.\n", {"A", "B", "C", "Smith", "Jr."}, 13, "Smith", "A B C Jr."},
      {"1 NAME A B C D /Smith/ Jr.\n", {"A", "B", "C", "D", "Smith"}, 15, "Smith", "A B C D"},
      // Blanks and commas only separate words; a surname without its closing slash.
      {"1 NAME   John  ,Albert   /  Smith /\n", {"John", "Albert", "Smith", "", ""}, 10, "Smith",
       "John Albert"},
      {"1 NAME John /Smith\n", {"John", "Smith", "", "", ""}, 6, "Smith", "John"},
      // GIVN and SURN when the value names no surname.
      {"1 NAME\n2 GIVN Mary Ann\n2 SURN Jones\n", {"Mary", "Ann", "Jones", "", ""}, 10, "Jones",
       "Mary Ann"},
      {"1 NAME Mary Ann Jones\n2 GIVN Mary Ann\n2 SURN Jones\n", {"Mary", "Ann", "Jones", "", ""},
       10, "Jones", "Mary Ann"},
      // GIVN and SURN name the given names and the surname, beside slashes too.
      {"1 NAME Mary /Jones/\n2 GIVN Maria\n2 SURN Jonas\n", {"Maria", "Jonas", "", "", ""}, 6,
       "Jonas", "Maria"},
      {"1 NAME\n2 SURN Jones\n", {"Jones", "", "", "", ""}, 1, "Jones", ""},
      // Only the first NAME counts.
      {"1 NAME John /Smith/\n1 NAME Johnny /Smythe/\n", {"John", "Smith", "", "", ""}, 6,
       "Smith", "John"},
      {"1 SEX M\n", {"", "", "", "", ""}, 0, "", ""},
      // Sixteen characters at most.
      {"1 NAME Maximilianusfriedrich /Abcdefghijklmnopq/\n",
       {"Maximilianusfrie", "Abcdefghijklmnop", "", "", ""}, 6, "Abcdefghijklmnop",
       "Maximilianusfrie"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    ReadName name = NameOf(c.lines);
    EXPECT_EQ(name.parts, c.parts);
    EXPECT_EQ(name.order, c.order);
    EXPECT_EQ(name.surname, c.surname);
    EXPECT_EQ(name.given, c.given);
  }
}

// A plain value is read in one pass: slashes past the second, words after
// the surname, tabs, a quote that opens no given name; in UTF-8 the words
// with letters beyond ASCII, a blank beyond ASCII, and a word of marks alone
// that would have made a sixth.
TEST(GedcomNames, PlainValuesAtTheEdges) {
  struct Case {
    const char* lines;
    std::vector<std::string> parts;
    int order;
  };
  const std::vector<Case> cases = {
      {"1 NAME A /B/ C/D\n", {"A", "B", "C", "D", ""}, 6},
      {"1 NAME /Smith/ Jr.\n", {"Smith", "Jr.", "", "", ""}, 1},
      {"1 NAME John\t/Smith/\n", {"John", "Smith", "", "", ""}, 6},
      {"1 NAME A B C D /Smith/ Jr. III\n", {"A", "B", "C", "D", "Smith"}, 15},
      {"1 NAME A B C D E F G\n", {"A", "B", "C", "D", "E"}, 0},
      {"1 NAME John /Smith/ \"Jack\"\n", {"John", "Smith", "\"Jack\"", "", ""}, 6},
      {"1 NAME William \"Bill\" Henry /Jones/\n", {"William", "Henry", "Jones", "", ""}, 10},
      {"1 NAME ,/,/,\n", {"", "", "", "", ""}, 0},
      {"1 NAME J\u00F6rg /M\u00DCller/\n", {"J\x94rg", "M\x9Aller", "", "", ""}, 6},
      {"1 NAME Anna\u00A0Maria /Berg/\n", {"Anna", "Maria", "Berg", "", ""}, 10},
      {"1 NAME /A B C D \u0308/ Jr.\n", {"A", "B", "C", "D", "Jr."}, 4},
      {"1 NAME A B C D E F\u0308 /Berg/\n", {"A", "B", "C", "D", "Berg"}, 15},
      // Accented letters at the sixteenth: spelt out and cut, or taken
      // together with a diacritic that follows.
      {"1 NAME /AAAAAAAAAAAAAAA\u00DE/\n", {"AAAAAAAAAAAAAAAT", "", "", "", ""}, 1},
      {"1 NAME /aaaaaaaaaaaaaaae\u0301/\n", {"aaaaaaaaaaaaaaa\x82", "", "", "", ""}, 1},
      {"1 NAME /aaaaaaaaaaaaaa\u00E9\u0301x/\n", {"aaaaaaaaaaaaaa\x82x", "", "", "", ""}, 1},
      {"1 NAME Jos\u00E9\u0301 /L\u00F3pez/\n", {"Jos\x82", "L\xA2pez", "", "", ""}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    ReadName name = NameOf(c.lines);
    EXPECT_EQ(name.parts, c.parts);
    EXPECT_EQ(name.order, c.order);
  }
}

// Short ASCII values are read sixteen bytes at once: words and slashes on
// both sides of the sixteenth byte, values of 16, 32 and 33 bytes, a word
// cut at sixteen letters at the end of the value, marks inside words, DEL
// and control characters, and six words that have to be cut.
TEST(GedcomNames, ShortAsciiValuesAtTheEdges) {
  struct Case {
    const char* lines;
    std::vector<std::string> parts;
    int order;
  };
  const std::vector<Case> cases = {
      {"1 NAME Anna Maria /Abcdefghijk/\n", {"Anna", "Maria", "Abcdefghijk", "", ""}, 10},
      {"1 NAME Abcdefghijklmno /Smith/\n", {"Abcdefghijklmno", "Smith", "", "", ""}, 6},
      {"1 NAME Abcdefghijklmn/Smith/\n", {"Abcdefghijklmn", "Smith", "", "", ""}, 6},
      {"1 NAME John /Smith/    \n", {"John", "Smith", "", "", ""}, 6},
      {"1 NAME Abcdefghijklmnop\n", {"Abcdefghijklmnop", "", "", "", ""}, 0},
      {"1 NAME Abcdefghijklmno Pqrstuvwxyzabcde\n",
       {"Abcdefghijklmno", "Pqrstuvwxyzabcde", "", "", ""}, 0},
      {"1 NAME Abcdefghijklmn /Pqrstuvwxyzabcdef\n",
       {"Abcdefghijklmn", "Pqrstuvwxyzabcde", "", "", ""}, 6},
      {"1 NAME Abcdefghijklmno Pqrstuvwxyzabcdef\n",
       {"Abcdefghijklmno", "Pqrstuvwxyzabcde", "", "", ""}, 0},
      {"1 NAME Mary-Jo /O'Neil/ St.\n", {"Mary-Jo", "O'Neil", "St.", "", ""}, 6},
      {"1 NAME Smith,John\n", {"Smith", "John", "", "", ""}, 0},
      {"1 NAME Jo\x7Fn /Smith/\n", {"Jo?n", "Smith", "", "", ""}, 6},
      {"1 NAME Jo\x01n /Smith/\n", {"Jo?n", "Smith", "", "", ""}, 6},
      {"1 NAME A B C /D E/ F\n", {"A", "B", "C", "D", "E"}, 14},
      {"1 NAME A B /C D E/ F\n", {"A", "B", "C", "D", "E"}, 12},
      {"1 NAME /A/B/C/D/E/\n", {"A", "B", "C", "D", "E"}, 1},
      {"1 NAME , / ,/ ,\n", {"", "", "", "", ""}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    ReadName name = NameOf(c.lines);
    EXPECT_EQ(name.parts, c.parts);
    EXPECT_EQ(name.order, c.order);
  }
}

// Values of every length up to past the longest read at once, as one word
// and as a given name and a surname.
TEST(GedcomNames, ShortAsciiValuesOfEveryLength) {
  const std::string letters = "Abcdefghijklmnopqrstuvwxyzabcdefghijkl";
  for (size_t size = 1; size <= 36; ++size) {
    const std::string word = letters.substr(0, size);
    SCOPED_TRACE(word);
    ReadName name = NameOf("1 NAME " + word + "\n");
    EXPECT_EQ(name.parts, (std::vector<std::string>{word.substr(0, 16), "", "", "", ""}));
    EXPECT_EQ(name.order, 0);
    if (size < 3) continue;
    const std::string given = word.substr(0, size / 2), surname = word.substr(size / 2 + 1);
    name = NameOf("1 NAME " + given + " /" + surname + "/\n");
    EXPECT_EQ(name.parts, (std::vector<std::string>{given.substr(0, 16), surname.substr(0, 16), "",
                                                    "", ""}));
    EXPECT_EQ(name.order, 6);
  }
}

// Names are written here in UTF-8 and read back in code page 437.
TEST(GedcomNames, LettersInsideAndOutsideTheCoding) {
  struct Case {
    const char* name;
    const char* read;
  };
  const std::vector<Case> cases = {
      // Letters the coding has keep their accents.
      {"\u00C5sa \u00E5\u00E7\u00C7 \u00E6\u00C6\u00FF \u00D1\u00F1",
       "\x8Fsa \x86\x87\x80 \x91\x92\x98 \xA5\xA4"},
      {"\u00E1\u00E9\u00ED\u00F3\u00FA \u00E4\u00EB\u00EF\u00F6\u00DC",
       "\xA0\x82\xA1\xA2\xA3 \x84\x89\x8B\x94\x9A"},
      {"\u00E2\u00EA\u00EE\u00F4\u00FB \u00E0\u00E8\u00EC\u00F2\u00F9",
       "\x83\x88\x8C\x93\x96 \x85\x8A\x8D\x95\x97"},
      // Others lose them: the coding has the capital \u00DC but not the small u.
      {"M\u00FCller \u00C4rger \u00D6berg \u00C9mile", "Muller Arger Oberg Emile"},
      {"S\u00F8ren \u00D8ster \u0141ukasz \u0142\u00F3d\u017A", "Soren Oster Lukasz l\xA2" "dz"},
      {"Stra\u00DFe \u00DEorsson \u0152uvre", "Strasse Thorsson OEuvre"},
      {"Dvo\u0159\u00E1k \u0160koda \u0219tefan Nguy\u1EC5n", "Dvor\xA0k Skoda stefan Nguyen"},
      {"O\u2019Brien", "O'Brien"},
      // Strokes, hooks, bars and other marks that Unicode decomposes, or
      // that have a plain counterpart.
      {"\u01FE \u01FF \u0243 \u0180 \u0188", "O o B b c"},
      {"\u0244 \u023A \u2C65 \uA741 \u0237", "U A a k j"},
      {"\u0253 \u0257 \u0260 \u0268 \u1EFF", "b d g i y"},
      // Nothing plain to stand for it.
      {"\u674E \u0416enya \u03A9 \u0259", "? ?enya ? ?"},
      // Combining diacritics after the letter.
      {"Rene\u0301e Mu\u0308ller A\u030Asa C\u0327a", "Ren\x82" "e Muller \x8Fsa \x80" "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Database db = GedcomDatabase(Gedcom("0 @I1@ INDI\n1 NAME " + std::string(c.name) + "\n"));
    std::string read;
    SubjectRecord subject = Subject(db, 1);
    for (int part = 1; part <= 5; ++part) {
      std::string text = NamePart(db, subject, part);
      if (text.empty()) continue;
      if (!read.empty()) read += ' ';
      read += text;
    }
    EXPECT_EQ(read, c.read);
  }
}

// A UTF-8 word of ASCII and Latin-1 letters is coded without decoding it, as
// it is coded decoded; a word with any other character is left to the
// decoding.
TEST(GedcomNames, Latin1WordsCodedAsDecoded) {
  struct Case {
    const char* word;
    bool latin1;
  };
  const std::vector<Case> cases = {
      {"L\u00F3PEZ", true},
      {"M\u00DCLLER", true},
      {"\u00C5\u00E5\u00E7\u00C7\u00E6\u00C6\u00FF\u00D1\u00F1\u00E1\u00E9", true},
      {"Stra\u00DFe\u00DE\u00FE", true},                  // spelt out in two letters
      {"\u00D7\u00F7\u00D0\u00F0\u00F8\u00DD", true},  // no plain letter, or a plain one
      {"\u00C0\u00C1\u00C2\u00C3\u00C4\u00C5\u00C6\u00C7\u00C8\u00C9\u00CA\u00CB\u00CC"
       "\u00CD\u00CE\u00CF\u00D0\u00D1",
       true},  // cut at sixteen
      {"AAAAAAAAAAAAAAA\u00DE", true},  // spelt out at the sixteenth
      {"abcdefghijklmnop\u00E9", true},  // the seventeenth not looked at
      {"a\x01\x7F", true},
      {"abcdefghijklmnop\u0301", false},  // a diacritic after the sixteenth
      {"e\u0301", false},
      {"\u00E9\u0308", false},
      {"\u00C5\u00A0", false},
      {"\u0141ukasz", false},
      {"O\u2019Brien", false},
      {"\xC3", false},
      {"\xC3\x41", false},
      {"\xC3\xC3\xA9", false},
      {"\x80", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    NameCodes codes;
    codes.size = 99;
    ASSERT_EQ(CodeLatin1Utf8(c.word, codes), c.latin1);
    if (!c.latin1) {
      EXPECT_EQ(codes.size, 99);
      continue;
    }
    std::u32string decoded;
    AppendGedcomText(c.word, GedcomCharset::kUtf8, decoded);
    NameCodes expected;
    CodeName(std::u32string_view(decoded), expected);
    EXPECT_EQ(std::vector<uint8_t>(codes.bytes, codes.bytes + sizeof codes.bytes),
              std::vector<uint8_t>(expected.bytes, expected.bytes + sizeof expected.bytes));
    EXPECT_EQ(codes.size, expected.size);
  }
}

// How programs write names: the pieces below NAME, prefixes and suffixes,
// nicknames, and marks that stand on no letter.
TEST(GedcomNames, AsProgramsWriteThem) {
  struct Case {
    std::string lines;
    std::vector<std::string> parts;
    int order;
  };
  const std::vector<Case> cases = {
      {"1 NAME Lt. Cmndr. Joseph \"John\" /de Allen/ jr.\n2 NPFX Lt. Cmndr.\n2 GIVN Joseph\n"
       "2 NICK John\n2 SURN de Allen\n2 NSFX jr.\n",
       {"Joseph", "de", "Allen", "jr.", ""}, 7},
      // The prefix named by NPFX is no given name, with or without GIVN.
      {"1 NAME Dr. Anna /Berg/\n2 NPFX Dr.\n", {"Anna", "Berg", "", "", ""}, 6},
      {"1 NAME Rev. Dr. Anna Maria Berg\n2 NPFX Rev. Dr.\n2 SURN Berg\n",
       {"Anna", "Maria", "Berg", "", ""}, 10},
      // Without slashes, what NSFX and SURN name at the end is not given.
      {"1 NAME John Smith Jr.\n2 SURN Smith\n2 NSFX Jr.\n", {"John", "Smith", "Jr.", "", ""}, 6},
      {"1 NAME John Smith\n2 SURN Smith\n", {"John", "Smith", "", "", ""}, 6},
      // A suffix without slashes or GIVN is never the first given name.
      {"1 NAME Sr.\n2 NSFX Sr.\n", {"Sr.", "", "", "", ""}, 0},
      // GIVN and SURN are written the way the program keeps them.
      {"1 NAME John /Smith/\n2 GIVN John Henry\n2 SURN Smith\n",
       {"John", "Henry", "Smith", "", ""}, 10},
      {"1 NAME Maria /de Allen Smith/\n2 SURN de Allen, Smith\n",
       {"Maria", "de", "Allen", "Smith", ""}, 8},
      // A nickname in quotes is no given name.
      {"1 NAME William \"Bill\" /Jones/\n", {"William", "Jones", "", "", ""}, 6},
      {"1 NAME \"Big Jim\" James /Jones/\n", {"James", "Jones", "", "", ""}, 6},
      {"1 NAME William \u201CBill\u201D /Jones/\n", {"William", "Jones", "", "", ""}, 6},
      // A word of marks alone is no word: here D keeps its place.
      {"1 NAME Ann \u0308 B C D /Berg/\n", {"Ann", "B", "C", "D", "Berg"}, 15},
      {"1 NAME \u0301 Ann /Berg/\n", {"Ann", "Berg", "", "", ""}, 6},
      // GEDCOM 7 doubles an @ that begins a value.
      {"1 NAME @@Home /Berg/\n", {"@Home", "Berg", "", "", ""}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    ReadName name = NameOf(c.lines);
    EXPECT_EQ(name.parts, c.parts);
    EXPECT_EQ(name.order, c.order);
  }
  // ANSEL: a mark before a blank stands on the blank.
  Database db = GedcomDatabase(
      Gedcom("0 @I1@ INDI\n1 NAME Ann \xE8 B C D /Berg/\n", "ANSEL"));
  EXPECT_EQ(SubjectName(db, Subject(db, 1)), "Ann B C D Berg");
}

TEST(GedcomNames, SixteenCharactersAreCountedAfterSpellingOut) {
  // Each \u00DF takes two characters: the part ends inside the ninth.
  Database db = GedcomDatabase(
      Gedcom("0 @I1@ INDI\n1 NAME \u00DF\u00DF\u00DF\u00DF\u00DF\u00DF\u00DF\u00DF\u00DFx\n"));
  EXPECT_EQ(NamePart(db, Subject(db, 1), 1), "ssssssssssssssss");
}

// The letters coded are those the reader reads back.
TEST(GedcomNames, CodedLettersAreThoseOfTheReadersMap) {
  for (int code = 1; code < 32; ++code) {
    SCOPED_TRACE(code);
    const char32_t letter = NameCharMap[code] == '?' ? 0 : Cp437Glyph(NameCharMap[code]);
    EXPECT_EQ(kNameCodeLetters[code], letter);
  }
}

TEST(GedcomNames, CodedBytes) {
  struct Case {
    std::u32string text;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {U"", {}},
      {U"A", {0xC1}},
      {U"SMITH", {0x53, 0x4D, 0x49, 0x54, 0xC8}},
      {U"J D", {0x4A, 0x5F, 0xC4}},         // the blank as the underscore code
      {U"\u00E5", {0x81}},                 // code 1, the end mark on it
      {U"\u00DC\u00FC", {0x14, 0xF5}},     // code 20, then a plain u
      {U"\u0301e", {0xE5}},                // a diacritic with no letter before it
      {U"abcdefghijklmnopqrst",
       {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p' | 0x80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    NameCodes codes;
    CodeName(c.text, codes);
    EXPECT_EQ(std::vector<uint8_t>(codes.bytes, codes.bytes + codes.size), c.bytes);
  }
}

TEST(GedcomNames, EqualTextsShareTheirUnits) {
  Database db = GedcomDatabase(Gedcom(
      "0 @I1@ INDI\n1 NAME John /Smith/\n0 @I2@ INDI\n1 NAME William /Smith/\n"
      "0 @I3@ INDI\n1 NAME John /Williamson-Smithers/\n"));
  // John, Smith, William one unit each; Williamson-Smit two.
  EXPECT_EQ(db.header.NameCount, 5);
  EXPECT_EQ(NameRef(Subject(db, 1), 2), NameRef(Subject(db, 2), 2));
  EXPECT_EQ(NameRef(Subject(db, 1), 1), NameRef(Subject(db, 3), 1));
  EXPECT_EQ(NamePart(db, Subject(db, 3), 2), "Williamson-Smith");
}

}  // namespace
}  // namespace gedcom_test
