// One family, with accented names, written as several programs write their
// files: UTF-8 with GIVN and SURN under each NAME, UTF-16 of both byte
// orders with and without a byte-order mark, ANSEL with CONC in mid-word
// (between a diacritic and its letter, too), Windows-1252 with CR line ends,
// UTF-8 with a byte-order mark. The built program charts every one of them
// byte for byte alike, but for the file's name in the heading. And a file
// larger than any database is read to its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_korva.h"

namespace {

// The family in UTF-8: Jöns Åberg (1950), his parents Örjan (1920) and
// Renée Müller (about 1925, married 1948), Örjan's father Søren (1890).
struct Person {
  const char* xref;
  const char* given;
  const char* surname;
  const char* sex;
  const char* birth;
  const char* famc;
  const char* fams;
};
const Person kFamily[] = {
    {"I1", "J\u00F6ns Erik", "\u00C5berg", "M", "12 MAR 1950", "F1", nullptr},
    {"I2", "\u00D6rjan", "\u00C5berg", "M", "1920", "F2", "F1"},
    {"I3", "Ren\u00E9e", "M\u00FCller", "F", "ABT 1925", nullptr, "F1"},
    {"I4", "S\u00F8ren", "\u00C5berg", "M", "4 JUL 1890", nullptr, "F2"},
};

struct Style {
  bool pieces = false;  // GIVN and SURN under NAME
  bool split = false;   // NAME values cut in mid-word by CONC
  std::string end = "\n";
};

std::string Ansi(const std::string& utf8);
std::string Ansel(const std::string& utf8);

// Names as the file's bytes; UTF-8 is kept for a file that becomes UTF-16
// as a whole, and its NAME values are cut between characters.
using Encode = std::string (*)(const std::string&);
std::string Kept(const std::string& utf8) { return utf8; }

std::string FamilyGedcom(const char* charset, const Style& style, Encode encode = Kept,
                         bool whole_characters = false) {
  const std::string e = style.end;
  std::string out = "0 HEAD" + e + "1 SOUR WRITER" + e + "1 GEDC" + e + "2 VERS 5.5.1" + e;
  if (charset) out += std::string("1 CHAR ") + charset + e;
  for (const Person& p : kFamily) {
    out += std::string("0 @") + p.xref + "@ INDI" + e;
    const std::string name = encode(std::string(p.given) + " /" + p.surname + "/");
    if (style.split) {
      // After the first byte of the surname: inside a UTF-8 character, or
      // between an ANSEL diacritic and its letter.
      size_t cut = name.find('/') + 2;
      if (whole_characters)
        while (cut < name.size() && (static_cast<uint8_t>(name[cut]) & 0xC0) == 0x80) ++cut;
      out += "1 NAME " + name.substr(0, cut) + e + "2 CONC " + name.substr(cut) + e;
    } else {
      out += "1 NAME " + name + e;
    }
    if (style.pieces) {
      out += "2 GIVN " + encode(p.given) + e;
      out += "2 SURN " + encode(p.surname) + e;
    }
    out += std::string("1 SEX ") + p.sex + e + "1 BIRT" + e + "2 DATE " + p.birth + e;
    if (p.famc) out += std::string("1 FAMC @") + p.famc + "@" + e;
    if (p.fams) out += std::string("1 FAMS @") + p.fams + "@" + e;
  }
  out += "0 @F1@ FAM" + e + "1 HUSB @I2@" + e + "1 WIFE @I3@" + e + "1 CHIL @I1@" + e +
         "1 MARR" + e + "2 DATE 1948" + e;
  out += "0 @F2@ FAM" + e + "1 HUSB @I4@" + e + "1 CHIL @I2@" + e;
  return out + "0 TRLR" + e;
}

// The code points of UTF-8 `text` (valid, as written here).
std::u32string CodePoints(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) cp = cp << 6 | (static_cast<uint8_t>(text[i + k]) & 0x3F);
    out += cp;
    i += static_cast<size_t>(length);
  }
  return out;
}

std::string Utf16(const std::string& utf8, bool big, bool byte_order_mark) {
  std::string out;
  auto unit = [&](uint16_t u) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    out += big ? high : low;
    out += big ? low : high;
  };
  if (byte_order_mark) unit(0xFEFF);
  for (char32_t cp : CodePoints(utf8)) unit(static_cast<uint16_t>(cp));
  return out;
}

// Latin-1 letters as Windows-1252 bytes.
std::string Ansi(const std::string& utf8) {
  std::string out;
  for (char32_t cp : CodePoints(utf8)) out += static_cast<char>(cp);
  return out;
}

// The few letters of the family in ANSEL: diacritics before the letter.
std::string Ansel(const std::string& utf8) {
  std::string out;
  for (char32_t cp : CodePoints(utf8)) {
    switch (cp) {
      case U'\u00F6': out += "\xE8o"; break;
      case U'\u00D6': out += "\xE8O"; break;
      case U'\u00C5': out += "\xEA" "A"; break;
      case U'\u00E9': out += "\xE2" "e"; break;
      case U'\u00FC': out += "\xE8u"; break;
      case U'\u00F8': out += "\xB2"; break;
      default: out += static_cast<char>(cp); break;
    }
  }
  return out;
}

TEST(GedcomCharsets, OneFamilyInEverySetChartsTheSame) {
  struct File {
    const char* name;  // all of one length, so that the headings line up
    std::string bytes;
  };
  const Style pieces{true, false, "\r\n"};
  const Style plain{false, false, "\n"};
  const Style split{false, true, "\r\n"};
  const Style cr{false, false, "\r"};
  const std::vector<File> files = {
      {"U8.GED", FamilyGedcom("UTF-8", pieces)},
      {"L1.GED", Utf16(FamilyGedcom("UNICODE", plain), false, true)},
      {"L0.GED", Utf16(FamilyGedcom(nullptr, pieces), false, false)},
      {"B1.GED", Utf16(FamilyGedcom("UTF-16", split, Kept, true), true, true)},
      {"B0.GED", Utf16(FamilyGedcom("UNICODE", cr), true, false)},
      {"AL.GED", FamilyGedcom("ANSEL", split, Ansel)},
      {"AN.GED", FamilyGedcom("ANSI", cr, Ansi)},
      {"BM.GED", "\xEF\xBB\xBF" + FamilyGedcom("UTF-8", split)},
      {"G7.GED", FamilyGedcom(nullptr, plain)},
  };
  const std::string dir = MakeTempDir("gedcom-charsets");
  std::string first_chart;
  for (const File& file : files) {
    SCOPED_TRACE(file.name);
    WriteFile(dir + "/" + file.name, file.bytes);
    KorvaOptions options;
    options.directory = dir;
    options.args = {std::string("d=") + file.name, "f=1", "s=1960", "y=2", "p=60", "o=CHART.TXT"};
    const KorvaRun run = RunKorva(options);
    ASSERT_EQ(run.exit_status, 0) << run.screen;
    std::string chart = ReadFile(dir + "/CHART.TXT");
    const size_t at = chart.find(file.name);
    ASSERT_LT(at, chart.find("\r\n")) << chart;
    chart.replace(at, 6, "X?.GED");
    // The heading names the first person, accents and all.
    EXPECT_NE(chart.find("Starting with J\x94ns Erik \x8F" "berg"), std::string::npos) << chart;
    if (first_chart.empty()) first_chart = chart;
    EXPECT_EQ(chart, first_chart);
  }
}

}  // namespace

namespace {

// A file longer than the part of a database the program maps on opening:
// its end is read as well.
TEST(GedcomCharsets, AFileLargerThanAnyDatabaseIsReadToItsEnd) {
  std::string file = "0 HEAD\n1 CHAR ASCII\n0 @N1@ NOTE x\n";
  const std::string note_line = "1 CONT " + std::string(120, 'n') + "\n";
  while (file.size() < 10'000'000) file += note_line;
  file += "0 @I7@ INDI\n1 NAME Last /Record/\n1 BIRT\n2 DATE 1950\n0 TRLR\n";
  const std::string dir = MakeTempDir("gedcom-large");
  WriteFile(dir + "/LARGE.GED", file);
  KorvaOptions options;
  options.directory = dir;
  options.args = {"d=LARGE.GED", "f=7", "s=1960", "y=2", "p=60", "o=CHART.TXT"};
  const KorvaRun run = RunKorva(options);
  ASSERT_EQ(run.exit_status, 0) << run.screen;
  EXPECT_NE(ReadFile(dir + "/CHART.TXT").find("Starting with Last Record"), std::string::npos);
}

}  // namespace
