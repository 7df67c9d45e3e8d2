// Reading GEDCOM lines: levels, cross-references, tags and values, CONC and
// CONT joined, every kind of line end, lines that are not GEDCOM lines
// passed over with the lines below them, and the character set the header
// names.
#include "database/gedcom_lines.h"
#include "database/gedcom_utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct KeptLine {
  size_t number = 0;
  int level = 0;
  std::string xref, tag, value;
};

struct GedcomFile {
  GedcomCharset charset = GedcomCharset::kUtf8;
  std::vector<KeptLine> lines;
  size_t passed_over = 0;
  size_t first_bad_line = 0;
};

// Every line of `text` as the reader gives it, kept.
GedcomFile ReadAll(const std::string& text) {
  GedcomFile file;
  file.charset = ChooseGedcomCharset(text);
  GedcomLineReader reader(text);
  GedcomLine line;
  while (reader.Next(line))
    file.lines.push_back({line.number, line.level, std::string(line.xref), std::string(line.tag),
                          std::string(line.value)});
  file.passed_over = reader.passed_over();
  file.first_bad_line = reader.first_bad_line();
  return file;
}

GedcomFile Read(const std::string& text) {
  GedcomFile file = ReadAll(text);
  EXPECT_EQ(file.passed_over, 0u);
  return file;
}

TEST(GedcomLines, LevelsXrefsTagsAndValues) {
  GedcomFile file = Read(
      "0 HEAD\n"
      "0 @I12@ INDI\n"
      "1 NAME John /Smith/\n"
      "  2 GIVN John\n"        // blanks before the level
      "1 NOTE  two  blanks \n"  // the value starts after one blank and keeps the rest
      "1 SEX\n"
      "1 _CUSTOM x\n"
      "1 FAMC @F1@\n"
      "0 TRLR\n");
  struct Expected {
    int number, level;
    std::string xref, tag;
    std::u32string value;
  };
  const std::vector<Expected> expected = {
      {1, 0, "", "HEAD", U""},          {2, 0, "I12", "INDI", U""},
      {3, 1, "", "NAME", U"John /Smith/"}, {4, 2, "", "GIVN", U"John"},
      {5, 1, "", "NOTE", U" two  blanks "}, {6, 1, "", "SEX", U""},
      {7, 1, "", "_CUSTOM", U"x"},      {8, 1, "", "FAMC", U"@F1@"},
      {9, 0, "", "TRLR", U""},
  };
  ASSERT_EQ(file.lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(file.lines[i].number, expected[i].number);
    EXPECT_EQ(file.lines[i].level, expected[i].level);
    EXPECT_EQ(file.lines[i].xref, expected[i].xref);
    EXPECT_EQ(file.lines[i].tag, expected[i].tag);
    EXPECT_TRUE(DecodeGedcomText(file.lines[i].value, file.charset) == expected[i].value);
  }
}

TEST(GedcomLines, ConcAndContJoinTheLineTheyContinue) {
  GedcomFile file = Read(
      "0 HEAD\n1 CHAR ANSEL\n"
      "0 @I1@ INDI\n"
      "1 NOTE First\n2 CONC  part\n2 CONT second line\n2 CONT\n2 CONC end\n"
      "1 NAME Ren\xE2\n2 CONC ee /Dub\n2 CONC ois/\n"  // a diacritic and its letter split
      "1 BIRT\n2 DATE 12 MAR\n3 CONC  1950\n"
      "1 CONC not a continuation of BIRT's DATE\n"
      "0 TRLR\n");
  ASSERT_EQ(file.lines.size(), 9u);
  EXPECT_EQ(file.lines[3].tag, "NOTE");
  EXPECT_EQ(file.lines[3].value, "First part\nsecond line\nend");
  EXPECT_EQ(file.lines[4].tag, "NAME");
  EXPECT_EQ(file.lines[4].number, 9);
  EXPECT_TRUE(DecodeGedcomText(file.lines[4].value, file.charset) == U"Rene\u0301e /Dubois/");
  EXPECT_EQ(file.lines[6].value, "12 MAR 1950");
  // A CONC at level 1 after a line at level 2 continues nothing.
  EXPECT_EQ(file.lines[7].tag, "CONC");
  EXPECT_EQ(file.lines[7].level, 1);
}

TEST(GedcomLines, UtfEightCharacterSplitOverConcComesOutWhole) {
  GedcomFile file = Read("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME \xC3\n2 CONC \xA5sa\n");
  EXPECT_TRUE(DecodeGedcomText(file.lines[3].value, file.charset) == U"\u00E5sa");
}

TEST(GedcomLines, EveryKindOfLineEnd) {
  const std::vector<std::string> ends = {"\n", "\r", "\r\n", "\n\r"};
  for (const std::string& end : ends) {
    SCOPED_TRACE(testing::PrintToString(end));
    GedcomFile file = Read("0 HEAD" + end + "0 @I1@ INDI" + end + end + "1 SEX F" + end +
                           "0 TRLR");  // a last line without an end
    ASSERT_EQ(file.lines.size(), 4u);
    EXPECT_EQ(file.lines[1].xref, "I1");
    EXPECT_EQ(file.lines[2].tag, "SEX");
    EXPECT_EQ(file.lines[2].value, "F");
    EXPECT_EQ(file.lines[2].number, 4);  // the blank line is counted, and skipped
    EXPECT_EQ(file.lines[3].tag, "TRLR");
  }
}

TEST(GedcomLines, LinesThatAreNoGedcomLinesArePassedOverWithTheLinesBelowThem) {
  struct Case {
    std::string text;
    size_t first_bad;    // the number of the first line passed over
    size_t passed_over;  // lines passed over
    size_t read;         // lines read
  };
  const std::vector<Case> cases = {
      {"Hello\n", 1, 1, 0},
      {"0 HEAD\nNAME John\n", 2, 1, 1},
      {"0 HEAD\n1\n", 2, 1, 1},
      {"0 HEAD\n1 \n", 2, 1, 1},
      {"0 HEAD\n\n\n123 NAME x\n", 4, 1, 1},
      {"0 HEAD\n1NAME x\n", 2, 1, 1},
      {"0 HEAD\n0 @I1 INDI\n1 NAME x\n0 TRLR\n", 2, 2, 2},  // the record with it
      {"0 HEAD\n0 @@ INDI\n", 2, 1, 1},
      {"0 HEAD\n0 @I 1@ INDI\n", 2, 1, 1},
      {"0 HEAD\n0 @I1@INDI\n", 2, 1, 1},
      {"0 HEAD\n0 @I1@\n", 2, 1, 1},
      {"0 HEAD\n1 NA:ME x\n2 GIVN x\n3 X\n1 SEX M\n", 2, 3, 2},
      {"0 HEAD\r\n1 NAME \xC3\xA5sa\r\n1 N\xC3\xA5ME x\r\n", 3, 1, 2},
      {"0 HEAD\n-1 NAME x\n", 2, 1, 1},
      // Without a level the line is taken as one below the line before.
      {"0 @I1@ INDI\n1 BIRT\nDATE 1900\n3 PHRASE x\n2 PLAC y\n1 SEX M\n", 3, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    GedcomFile file = ReadAll(c.text);
    EXPECT_EQ(file.first_bad_line, c.first_bad);
    EXPECT_EQ(file.passed_over, c.passed_over);
    EXPECT_EQ(file.lines.size(), c.read);
  }
}

TEST(GedcomLines, LevelsThatJumpAreReadAsTheyStand) {
  GedcomFile file = Read("1 HEAD\n0 @I1@ INDI\n2 NAME x\n5 DATE y\n1 SEX F\n");
  ASSERT_EQ(file.lines.size(), 5u);
  EXPECT_EQ(file.lines[0].level, 1);
  EXPECT_EQ(file.lines[2].level, 2);
  EXPECT_EQ(file.lines[3].level, 5);
  EXPECT_EQ(file.lines[4].tag, "SEX");
}

TEST(GedcomLines, CharacterSetFromTheHeader) {
  struct Case {
    std::string text;
    GedcomCharset charset;
  };
  const std::vector<Case> cases = {
      {"0 HEAD\n1 CHAR ANSEL\n", GedcomCharset::kAnsel},
      {"0 HEAD\n1 SOUR X\n2 VERS 1\n1 CHAR IBMPC\n", GedcomCharset::kIbmPc},
      {"0 HEAD\n1 CHAR IBM PC\n", GedcomCharset::kIbmPc},
      {"0 HEAD\n1 CHAR ANSI\n", GedcomCharset::kAnsi},
      {"0 HEAD\n1 CHAR ASCII\n", GedcomCharset::kAscii},
      {"0 HEAD\n1 CHAR UTF-8\n", GedcomCharset::kUtf8},
      {"0 HEAD\n1 CHAR ansel \n", GedcomCharset::kAnsel},
      // A byte-order mark is UTF-8 whatever CHAR says.
      {"\xEF\xBB\xBF" "0 HEAD\n1 CHAR ANSI\n1 NOTE \xC3\xA5\n", GedcomCharset::kUtf8},
      // No CHAR (GEDCOM 7), or one not known: UTF-8 when the bytes are.
      {"0 HEAD\n1 GEDC\n2 VERS 7.0\n0 @I1@ INDI\n1 NAME \xC3\xA5sa\n", GedcomCharset::kUtf8},
      {"0 HEAD\n0 @I1@ INDI\n1 NAME \xE5sa\n", GedcomCharset::kAnsi},
      {"0 HEAD\n1 CHAR MACINTOSH\n0 @I1@ INDI\n1 NAME \xE5sa\n", GedcomCharset::kAnsi},
      // Only the header's own CHAR line counts.
      {"0 HEAD\n1 SOUR X\n2 CHAR ANSEL\n0 @N1@ NOTE\n1 CHAR IBMPC\n", GedcomCharset::kUtf8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Read(c.text).charset, c.charset);
  }
}

TEST(GedcomLines, DecodingEachCharacterSet) {
  struct Case {
    GedcomCharset charset;
    std::string bytes;
    std::u32string text;
  };
  const std::vector<Case> cases = {
      {GedcomCharset::kUtf8, "Ren\xC3\xA9" "e \xE2\x80\x99", U"Ren\u00E9e \u2019"},
      {GedcomCharset::kUtf8, "a\xFF" "b\xC3", U"a\uFFFDb\uFFFD"},
      {GedcomCharset::kUtf8, "\xC0\xAF\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {GedcomCharset::kAscii, "Ren\xE9" "e", U"Ren\uFFFDe"},
      {GedcomCharset::kIbmPc, "Ren\x82" "e \x8F\x9A\xE1", U"Ren\u00E9e \u00C5\u00DC\u00DF"},
      {GedcomCharset::kAnsi, "Ren\xE9" "e \x80\x92\x8A\x81", U"Ren\u00E9e \u20AC\u2019\u0160\uFFFD"},
      // ANSEL: diacritics before their letter, two on one letter, spacing letters.
      {GedcomCharset::kAnsel, "Ren\xE2" "ee \xE8u \xE3\xE2" "a", U"Rene\u0301e u\u0308 a\u0302\u0301"},
      {GedcomCharset::kAnsel, "\xA1\xB1\xA2\xB2\xCF\xC7\xB5\xA5\xB8", U"\u0141\u0142\u00D8\u00F8\u00DF\u00DF\u00E6\u00C6\u0131"},
      {GedcomCharset::kAnsel, "x\xE1", U"x\u0300"},  // a diacritic with no letter after it
      {GedcomCharset::kAnsel, "\x85\xD0", U"\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_TRUE(DecodeGedcomText(c.bytes, c.charset) == c.text);
  }
}

}  // namespace

namespace {

std::string Utf16(const std::string& text, bool big) {
  std::string out;
  for (char c : text) {
    if (big) out += '\0';
    out += c;
    if (!big) out += '\0';
  }
  return out;
}

// A UTF-16 file as it is read: turned into UTF-8 as it is opened.
std::string AsOpened(const std::string& file) {
  std::string utf8;
  EXPECT_TRUE(Utf16GedcomAsUtf8(file, utf8));
  return utf8;
}

// The records' first lines of a file in every form of its lines, as the
// index finds them, by reading every line: the same lines in every form
// (UTF-16 too, turned into UTF-8), the damaged record passed over with the
// line below it, and a reader started at each record's offset reads that
// line again.
TEST(GedcomRecordLines, FoundTheSameInEveryFormOfTheLines) {
  // Lines of lower levels of every length, so that line ends fall at every
  // place of the bytes read at a time.
  const std::string body =
      "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME A /B/\n2 CONC x\n  0 @I2@ INDI\n"
      "1 FAMC @F1@\n1 A\n2 BC\n3 DEF\n1 GHIJ\n1 K 12345678901234567\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n\n0 @@ BAD\n1 NAME lost\n00 @I3@ INDI\n"
      "0 NOTE 0 @X@ INDI\n1 CONT 1\n2 CONT 22\n0 TRLR\n1 X";
  const auto with_ends = [&](const std::string& end) {
    std::string text;
    for (char c : body) text += c == '\n' ? end : std::string(1, c);
    return text;
  };
  const std::vector<std::pair<const char*, std::string>> files = {
      {"LF", body},
      {"CR LF", with_ends("\r\n")},
      {"CR", with_ends("\r")},
      {"LF CR", with_ends("\n\r")},
      {"UTF-8 mark", "\xEF\xBB\xBF" + body},
      {"UTF-16 LE", AsOpened("\xFF\xFE" + Utf16(body, false))},
      {"UTF-16 BE", AsOpened(Utf16(body, true))},
  };
  const std::vector<std::string> expected = {"1:HEAD/",      "3:INDI/I1",  "6:INDI/I2",
                                             "13:FAM/F1",    "18:INDI/I3", "19:NOTE/",
                                             "22:TRLR/"};
  for (const auto& [name, text] : files) {
    SCOPED_TRACE(name);
    std::vector<std::string> found;
    GedcomLineReader reader(text);
    GedcomLine line;
    while (reader.Next(line)) {
      if (line.level != 0) continue;
      found.push_back(std::to_string(line.number) + ":" + std::string(line.tag) + "/" +
                      std::string(line.xref));
      GedcomLineReader again(text, line.offset);
      GedcomLine first;
      ASSERT_TRUE(again.Next(first));
      EXPECT_EQ(first.tag, line.tag);
      EXPECT_EQ(first.xref, line.xref);
      EXPECT_EQ(first.offset, line.offset);
    }
    EXPECT_EQ(found, expected);
    EXPECT_EQ(reader.lines_counted(), 23u);
    EXPECT_EQ(reader.passed_over(), 2u);  // the damaged record's line and the one below it
    EXPECT_EQ(reader.first_bad_line(), 16u);
  }
}

}  // namespace

namespace {

struct SeenLine {
  size_t number, offset;
  int level;
  uint32_t tag_key;
  std::string xref, tag, value;
  bool operator==(const SeenLine&) const = default;
};

struct SeenFile {
  std::vector<SeenLine> lines;
  size_t passed_over, first_bad_line, lines_read;
  bool operator==(const SeenFile&) const = default;
};

// Offsets less `offset_base`: for a text turned into UTF-16 and back, those
// of the text before, after the byte-order mark it gained.
SeenFile SeeAll(const std::string& text, size_t offset_base) {
  SeenFile file;
  GedcomLineReader reader(text);
  GedcomLine line;
  while (reader.Next(line))
    file.lines.push_back({line.number, line.offset - offset_base, line.level,
                          line.tag_key, std::string(line.xref), std::string(line.tag),
                          std::string(line.value)});
  file.passed_over = reader.passed_over();
  file.first_bad_line = reader.first_bad_line();
  file.lines_read = reader.lines_read();
  return file;
}

// Files of one byte a character are read the quick way where the lines are
// plain and the general way where they are not. The same ASCII text as
// UTF-16, turned into UTF-8 as it is opened, must give the same lines, every
// odd line and line end mixed among plain ones.
TEST(GedcomLines, PlainAndOddLinesReadTheSameInBytesAndInUtf16) {
  const std::vector<std::string> levels = {"0", "1", "2", "3", "9", "10", "01", "123", " 1", "\t2",
                                           "x", ""};
  const std::vector<std::string> blanks = {" ", " ", " ", "  ", "\t", ""};
  const std::vector<std::string> xrefs = {"", "", "", "@I1@ ", "@F32767@ ", "@@ ", "@I 1@ ",
                                          "@I1 ", "@I1@", "@I1@\t ", "@X",
                                          "@X\r@ ", "@X\n@ "};
  const std::vector<std::string> tags = {"NAME", "DATE", "CONC", "CONT", "SEX", "_X", "Name",
                                         "BIRT", "ABCDEFGHIJ", "A1", "NA-ME", "", "FAMC"};
  const std::vector<std::string> values = {"",
                                           "William /SMITH/",
                                           "2 FEB 1994",
                                           "@F1@",
                                           " two  blanks ",
                                           "a\tb",
                                           std::string("a\x01\x0B\x0C\x0D", 4),
                                           "1234567",
                                           "12345678",
                                           "123456789012345678",
                                           "\t"};
  const std::vector<std::string> ends = {"\n", "\n", "\n", "\r\n", "\r", "\n\r", "\n\n", "\r\r"};
  uint32_t seed = 12345;
  const auto pick = [&](const std::vector<std::string>& from) -> const std::string& {
    seed = seed * 1103515245u + 12345u;
    return from[(seed >> 16) % from.size()];
  };
  for (int round = 0; round < 400; ++round) {
    std::string text;
    const int count = 1 + round % 40;
    for (int i = 0; i < count; ++i) {
      text += pick(levels) + pick(blanks) + pick(xrefs) + pick(tags);
      const std::string& value = pick(values);
      if (!value.empty() || round % 3 == 0) text += pick(blanks) + value;
      if (i + 1 < count || round % 2 == 0) text += pick(ends);
    }
    if (round % 50 == 0) text += "1 NOTE " + std::string(5000, 'n');  // a last line end far back
    SCOPED_TRACE(text);
    const SeenFile bytes = SeeAll(text, 0);
    const SeenFile utf16 = SeeAll(AsOpened("\xFF\xFE" + Utf16(text, false)), 3);
    ASSERT_EQ(bytes, utf16);
  }
}

// A value longer than any kept is cut, read either way, and its line end
// found wherever it falls.
TEST(GedcomLines, LongValueCutTheSameInBytesAndInUtf16) {
  for (const size_t length : {kLongestGedcomValue - 1, kLongestGedcomValue, kLongestGedcomValue + 9}) {
    const std::string text = "0 HEAD\n1 NOTE " + std::string(length, 'v') + "\n1 SEX M\n";
    const SeenFile bytes = SeeAll(text, 0);
    ASSERT_EQ(bytes.lines.size(), 3u);
    EXPECT_EQ(bytes.lines[1].value.size(), std::min(length, kLongestGedcomValue));
    EXPECT_EQ(bytes.lines[2].tag, "SEX");
    EXPECT_EQ(bytes, SeeAll(AsOpened("\xFF\xFE" + Utf16(text, false)), 3));
  }
}

}  // namespace

namespace {

// The lines of `text` read the general way: a last line with no line end
// in the last few hundred bytes makes the reader read the whole file so.
std::vector<SeenLine> SeeTheGeneralWay(const std::string& text) {
  std::vector<SeenLine> lines = SeeAll(text + "\n1 NOTE " + std::string(300, 'n'), 0).lines;
  if (!lines.empty() && lines.back().value == std::string(300, 'n')) lines.pop_back();
  return lines;
}

// `text` read as the general way reads it, and, its bytes above ASCII made
// "~", as its UTF-16 form reads.
void ExpectReadAsTheGeneralWayAndInUtf16(const std::string& text) {
  ASSERT_EQ(SeeAll(text, 0).lines, SeeTheGeneralWay(text));
  std::string ascii = text;
  for (char& c : ascii)
    if (static_cast<uint8_t>(c) >= 0x80) c = '~';
  ASSERT_EQ(SeeAll(ascii, 0), SeeAll(AsOpened("\xFF\xFE" + Utf16(ascii, false)), 3));
}

// Plain lines are read sixteen bytes at a time: lines of every length around
// those bounds, with a cross-reference or tag of every length, and an odd
// byte put at each place of a plain line, must read as the general way reads
// them (that of UTF-16 files too, for ASCII).
TEST(GedcomLines, PlainLinesOfEveryLengthReadTheSameInBytesAndInUtf16) {
  std::vector<std::string> lines;
  for (size_t length = 0; length <= 40; ++length) {
    lines.push_back("1 NOTE " + std::string(length, 'v'));
    lines.push_back("2 CONC " + std::string(length, 'c'));
    lines.push_back("1 " + std::string(length, 'T'));
    lines.push_back("1 " + std::string(length, 'T') + " v");
    lines.push_back("0 @" + std::string(length, 'X') + "@ INDI");
    lines.push_back("0 @" + std::string(length, 'X') + "@ " + std::string(length, 'T'));
  }
  const std::string plain = "0 @I12@ FAMS @F1@ and a longer value";
  const std::string odd = std::string("\t\x01\r\n @_aZ9\x7F\x80\xC1\xFF", 14) + '\0';
  for (size_t at = 0; at < plain.size(); ++at) {
    for (const char c : odd) {
      std::string line = plain;
      line[at] = c;
      lines.push_back(line);
    }
  }
  const std::vector<std::string> ends = {"\n", "\r\n", "\r", "\n\r"};
  for (size_t shift = 0; shift < 4; ++shift) {
    std::string text = "0 HEAD\n";
    for (size_t i = 0; i < lines.size(); ++i) {
      // Each line now and then under one of a lower level, so that the
      // lines below are continuations or not, read or passed over.
      if ((i + shift) % 3 == 0) text += "0 @I1@ INDI" + ends[shift];
      text += lines[i] + ends[(i + shift) % ends.size()];
    }
    text += "0 TRLR\n";
    for (size_t cut = 0; cut < 40; ++cut) {
      const std::string part = text.substr(0, text.size() - cut);
      SCOPED_TRACE(cut);
      ASSERT_NO_FATAL_FAILURE(ExpectReadAsTheGeneralWayAndInUtf16(part));
    }
  }
}

}  // namespace

namespace {

// Lines that end in line feeds alone are read a quicker way, as far ahead as
// the file has been seen to hold no CR; it is looked at in blocks. A CR
// anywhere (alone, before or after an LF), at a block's edge or far into the
// file, in a value or ending a line, must read as the general way reads it,
// continuations and lines passed over among the lines about it.
TEST(GedcomLines, LineFeedFilesWithACarriageReturnSomewhereReadAsTheGeneralWay) {
  const std::vector<std::string> lines = {
      "0 @I1@ INDI", "1 NAME William /SMITH/", "1 SEX M", "1 BIRT", "2 DATE 2 FEB 1994",
      "2 CONT more", "2 CONC  and", "1 FAMS @F1@", "1 NOTE a note of some length, to pass 16",
      "0 @F1@ FAM", "1 HUSB @I2@", "1 MARR", "2 @bad", "3 DATE 1 JAN 1900", "2 CONC x",
      "1 BAPM", "2 CONF", "3 CONC y", "2 CONL z", "1 CON", "2 CONT",
      // Lines that end where the 33 bytes read at a time do.
      "1 NOTE 0123456789012345678901", "1 NOTE 01234567890123456789012",
      "1 NOTE 012345678901234567890123", "1 NOTE 0123456789012345678901234"};
  std::string text = "0 HEAD\n";
  std::vector<size_t> line_ends;  // where each LF is
  while (text.size() < 40000) {
    for (const std::string& line : lines) {
      text += line;
      line_ends.push_back(text.size());
      text += '\n';
    }
  }
  text += "0 TRLR\n";
  std::vector<size_t> places;
  for (const size_t near : {size_t{7}, size_t{1024}, size_t{1024 + 2048}, size_t{30000}}) {
    const auto first = std::lower_bound(line_ends.begin(), line_ends.end(), near);
    for (size_t back = 0; back < 40 && back < *first; ++back) places.push_back(*first - back);
    // The line end of each kind of line once, the lines before read the quick way.
    for (auto end = first; end != first + static_cast<ptrdiff_t>(lines.size()); ++end)
      places.push_back(*end);
  }
  for (const size_t at : places) {
    for (const std::string& cr : {std::string("\r"), std::string("\r\n"), std::string("\n\r")}) {
      std::string odd = text;
      if (odd[at] == '\n') {
        odd.replace(at, 1, cr);
      } else {
        odd.insert(at, cr);
      }
      SCOPED_TRACE(at);
      const SeenFile bytes = SeeAll(odd, 0);
      ASSERT_EQ(bytes.lines, SeeTheGeneralWay(odd));
      ASSERT_EQ(bytes, SeeAll(AsOpened("\xFF\xFE" + Utf16(odd, false)), 3));
    }
  }
}

}  // namespace

namespace {

// Whether the line below a line may continue it is told from the first
// bytes of its tag, four at a time: a tag of three or four capitals read as
// it stands continues nothing. Each byte about the edges of the capitals
// (and past them, borrowing or carrying) at each place of such a tag, with
// a CONC after it, must read as the general way reads it: the CONC then
// continues the line above when the line between is passed over.
TEST(GedcomLines, TagsBelowALineToldFromCapitalsFourAtATime) {
  const std::string odd = std::string("@AZ[`a_0\x7F\x80\xBF\xC0\xC1\xDA\xFF \t\r\n", 19) + '\0';
  const std::vector<std::string> below = {"2 DATE 1 JAN 1900", "2 SEX M", "2 DATE", "2 SEX",
                                          "2 CONT x", "2 CONC", "2 CON y"};
  std::string text = "0 HEAD\n";
  for (const std::string& plain : below) {
    for (size_t at = 2; at < 7 && at < plain.size() + 1; ++at) {
      for (const char c : odd) {
        std::string line = plain;
        if (at < line.size()) {
          line[at] = c;
        } else {
          line += c;
        }
        text += "1 BIRT\n" + line + "\n2 CONC joined\n1 SEX M\n";
      }
    }
  }
  text += "0 TRLR\n";
  ExpectReadAsTheGeneralWayAndInUtf16(text);
}

}  // namespace

namespace {

// Whether a text is ASCII is told by words that may overlap: a byte above
// 0x7F is found at every place of every length up to three words, and a
// text without one is ASCII.
TEST(GedcomLines, AsciiTextToldAtEveryLengthAndPlace) {
  for (size_t length = 0; length <= 24; ++length) {
    // Bytes before and after the text that are not ASCII are not looked at.
    const std::string around = "\xC3" + std::string(length, 'a') + "\xC3";
    const std::string_view text = std::string_view(around).substr(1, length);
    SCOPED_TRACE(length);
    EXPECT_TRUE(IsAsciiText(text));
    for (size_t at = 0; at < length; ++at) {
      std::string odd(text);
      odd[at] = '\x80';
      SCOPED_TRACE(at);
      EXPECT_FALSE(IsAsciiText(odd));
    }
  }
}

}  // namespace

namespace {

// The lines of the record the reader stands at, up to the next of level 0.
std::vector<KeptLine> RecordLines(GedcomLineReader& reader) {
  std::vector<KeptLine> lines;
  GedcomLine line;
  while (reader.Next(line) && (lines.empty() || line.level != 0))
    lines.push_back({line.number, line.level, std::string(line.xref), std::string(line.tag),
                     std::string(line.value)});
  return lines;
}

bool operator==(const KeptLine& a, const KeptLine& b) {
  return a.number == b.number && a.level == b.level && a.xref == b.xref && a.tag == b.tag &&
         a.value == b.value;
}

// One reader moved from record to record, forward and back, reads each as
// a reader made at its first line does: in a file of line feeds, of CR LF,
// of both, with a byte-order mark, continuations and a damaged line.
TEST(GedcomLines, AReaderMovedToARecordReadsItAsANewOne) {
  const std::string records =
      "0 HEAD\n1 CHAR UTF-8\n"
      "0 @I1@ INDI\n1 NAME John /Smith/\n1 BIRT\n2 DATE 2 FEB 1900\n"
      "0 @I2@ INDI\n1 NAME A very long name that is longer than the quick way reads /Smith/\n"
      "1 NOTE one\n2 CONT two\n2 CONC three\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\nthis is no line\n2 DATE 1950\n1 CHIL @I3@\n"
      "0 @I3@ INDI\n1 NAME Ann /Smith/\n0 TRLR\n";
  std::string crlf;
  for (const char c : records) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string mixed = records;
  mixed.replace(mixed.find("\n1 BIRT"), 1, "\r\n");
  for (const std::string& file : {records, crlf, mixed, "\xEF\xBB\xBF" + records}) {
    std::vector<size_t> starts;
    GedcomLineReader all(file);
    GedcomLine line;
    while (all.Next(line))
      if (line.level == 0) starts.push_back(line.offset);
    ASSERT_EQ(starts.size(), 6u);
    GedcomLineReader moved(file);
    for (const size_t at : {1, 2, 3, 5, 0, 4, 4, 2, 3, 1}) {
      SCOPED_TRACE(at);
      GedcomLineReader fresh(file, starts[at]);
      moved.MoveTo(starts[at]);
      EXPECT_EQ(RecordLines(moved), RecordLines(fresh));
      EXPECT_EQ(moved.passed_over(), fresh.passed_over());
    }
    moved.MoveTo(0);  // the start of a marked file is past its mark
    GedcomLineReader from_start(file);
    EXPECT_EQ(RecordLines(moved), RecordLines(from_start));
  }
}

}  // namespace
