// The single-pass importer against the importer it replaced, kept in the
// tests: for many generated files, in every character set and in the styles
// of many writers (CONC in mid-word, CR line ends, blanks before levels,
// notes, sources and extension tags between the lines that matter), both
// must give the same image byte for byte, or refuse with the same message.
// The files keep to what both read alike: no lines that cannot be read, no
// GIVN or SURN beside slashes, no nicknames, prefixes or suffix pieces, no
// letters or marks whose coding has since changed, and no duplicated
// cross-reference whose record a CHIL line alone gives parents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "database/gedcom_import.h"
#include "support/reference_gedcom/gedcom_import.h"

namespace {

using Random = std::mt19937;

size_t Pick(Random& random, size_t count) {
  return std::uniform_int_distribution<size_t>(0, count - 1)(random);
}
bool Chance(Random& random, int percent) { return static_cast<int>(Pick(random, 100)) < percent; }

// A set's bytes for the letters used: plain, then a, o and e with marks.
struct CharsetStyle {
  const char* name;  // for CHAR; nullptr for none
  bool byte_order_mark;
  std::vector<std::string> letters;
};

const std::vector<CharsetStyle>& Styles() {
  static const std::vector<CharsetStyle> styles = {
      {"UTF-8", false, {"\xC3\xA5", "\xC3\xB6", "\xC3\xA9", "\xC3\x9F", "\xC3\xB8", "\xC5\x81"}},
      {nullptr, false, {"\xC3\xA5", "\xC3\xB6", "e\xCC\x81", "\xC3\xBC"}},  // GEDCOM 7
      {"ANSI", true, {"\xC3\xA5", "o\xCC\x88", "\xC3\xA9"}},  // the mark wins: UTF-8
      {"ANSEL", false, {"\xEA" "a", "\xE8o", "\xE2" "e", "\xB2", "\xA1", "\xCF"}},
      {"ANSI", false, {"\xE5", "\xF6", "\xE9", "\xDF", "\x8A"}},
      {"WINDOWS-1252", false, {"\xE5", "\xF6", "\xE9"}},
      {"IBMPC", false, {"\x86", "\x94", "\x82", "\xE1", "\x9A"}},
      {"ASCII", false, {"a", "o"}},
      {"MACINTOSH", false, {"\xE5", "\xF6"}},  // unknown: not UTF-8, so ANSI
  };
  return styles;
}

const char* const kGivenNames[] = {"John", "Mary",  "Anna", "Per",       "Lars",
                                   "Eva",  "Karl",  "J.",   "George_III", "_Jon_"};
// A surname of underscores alone is none; "@@" is one "@".
const char* const kSurnames[] = {"Smith",   "Berg",    "de la Cruz", "van den Berg", "O'Neil",
                                 "Lind-Ek", "Nilsson", "_____",      "Mail@@Box"};
const char* const kDates[] = {
    "12 MAR 1950", "MAR 1950", "1950", "ABT 1900", "CAL 1890", "EST 1801", "BEF 1700",
    "AFT 1650", "BET 1900 AND 1910", "FROM 1900 TO 1910", "FROM 1900", "TO 1910",
    "INT 1900 (spring)", "(a phrase)", "12 FEB 1750/51", "31 APR 1900", "30 FEB 1900",
    "@#DJULIAN@ 12 MAR 1700", "@#DHEBREW@ 5700", "FRENCH_R 1 VEND 10", "100 BC", "2600",
    "12/03/1950", "abt 1900", "1 jan 1801", "29 FEB 1904", "0", "JULIAN 1700", "",
    "BET @#DJULIAN@ 1700 AND @#DGREGORIAN@ 1701", "ABT\t1900", "3000 B.C."};

struct Writer {
  Random& random;
  const CharsetStyle& style;
  std::string out;
  std::string end;      // the line end of this writer
  bool blanks_before;   // blanks before some levels
  bool splits;          // CONC in mid-word

  std::string Letter() { return style.letters[Pick(random, style.letters.size())]; }

  std::string Word(const char* base) {
    std::string word = base;
    if (Chance(random, 25)) word.insert(Pick(random, word.size() + 1), Letter());
    return word;
  }

  // A line, now and then split over CONC and CONT lines.
  void Line(int level, const std::string& rest, const std::string& value = "",
            bool may_split = true) {
    if (blanks_before && Chance(random, 10)) out += "  ";
    out += std::to_string(level) + " " + rest;
    if (value.empty()) {
      out += end;
      return;
    }
    if (!(may_split && splits && value.size() > 2 && Chance(random, 30))) {
      out += " " + value + end;
      return;
    }
    const size_t cut = 1 + Pick(random, value.size() - 1);
    out += " " + value.substr(0, cut) + end;
    out += std::to_string(level + 1) + " CONC " + value.substr(cut) + end;
  }

  void Filler(int level) {
    switch (Pick(random, 6)) {
      case 0:
        Line(level, "NOTE", "A note with " + Word("words"));
        out += std::to_string(level + 1) + " CONT and a second line" + end;
        break;
      case 1:
        Line(level, "_UID", "1234-ABCD");
        break;
      case 2:
        Line(level, "SOUR", "@S1@");
        break;
      case 3:
        Line(level, "DEAT", "Y");
        break;
      case 4:
        out += end;  // a blank line
        break;
      default:
        break;
    }
  }
};

std::string Xref(Random& random, const char* letter, size_t n) {
  switch (Pick(random, 8)) {
    case 0:
      return "P" + std::to_string(n) + "_X";
    case 1:
      return "X" + std::to_string(Pick(random, 5));  // shared numbers
    case 2:
      return letter + std::to_string(n + 70000);  // too large a number
    case 3:
      return "NONUM" + std::string(1, static_cast<char>('A' + n % 26));
    default:
      return letter + std::to_string(n);
  }
}

std::string GeneratedFile(Random& random) {
  const CharsetStyle& style = Styles()[Pick(random, Styles().size())];
  const char* const ends[] = {"\n", "\r\n", "\r", "\n\r"};
  Writer w{random, style, "", ends[Pick(random, 4)], Chance(random, 30), Chance(random, 50)};
  if (style.byte_order_mark) w.out += "\xEF\xBB\xBF";
  w.Line(0, "HEAD");
  w.Line(1, "SOUR", "GENERATOR");
  w.Line(1, "GEDC");
  w.Line(2, "VERS", "5.5.1");
  if (style.name) w.Line(1, "CHAR", style.name, false);

  const size_t persons = 1 + Pick(random, 30);
  const size_t families = Pick(random, 12);
  std::vector<std::string> person_xrefs, family_xrefs;
  std::vector<bool> has_famc;
  for (size_t i = 0; i < persons; ++i) {
    person_xrefs.push_back(Xref(random, "I", i + 1));
    has_famc.push_back(Chance(random, 60));
  }
  for (size_t i = 0; i < families; ++i) family_xrefs.push_back(Xref(random, "F", i + 1));
  // A cross-reference two individuals share only where none of them takes
  // its parents from CHIL lines, which the importers resolve differently.
  for (size_t i = 0; i + 1 < persons; ++i) {
    if (Chance(random, 5) && has_famc[i] && has_famc[i + 1]) person_xrefs[i + 1] = person_xrefs[i];
  }
  auto shared = [&](size_t i) {
    for (size_t j = 0; j < persons; ++j)
      if (j != i && person_xrefs[j] == person_xrefs[i]) return true;
    return false;
  };
  for (size_t i = 0; i < persons; ++i) {
    if (!shared(i)) continue;
    for (size_t j = 0; j < persons; ++j)
      if (person_xrefs[j] == person_xrefs[i] && !has_famc[j]) has_famc[j] = true;
  }
  auto any_person = [&]() -> std::string {
    if (Chance(random, 5)) return "@MISSING@";
    if (Chance(random, 3)) return "not a pointer";
    return "@" + person_xrefs[Pick(random, persons)] + "@";
  };
  auto any_family = [&]() -> std::string {
    if (families == 0 || Chance(random, 5)) return "@F999@";
    return "@" + family_xrefs[Pick(random, families)] + "@";
  };

  std::vector<std::string> records;
  for (size_t i = 0; i < persons; ++i) {
    Writer r{random, style, "", w.end, w.blanks_before, w.splits};
    r.Line(0, Chance(random, 3) ? "INDI" : "@" + person_xrefs[i] + "@ INDI");
    const int name_kind = static_cast<int>(Pick(random, 6));
    const std::string given = r.Word(kGivenNames[Pick(random, std::size(kGivenNames))]);
    const std::string surname = r.Word(kSurnames[Pick(random, std::size(kSurnames))]);
    if (name_kind == 0) {
      r.Line(1, "NAME", given + " /" + surname + "/");
    } else if (name_kind == 1) {
      r.Line(1, "NAME", given + " " + r.Word("Maria") + " Sofia Lovisa /" + surname + "/ Jr.");
    } else if (name_kind == 2) {
      // Without slashes: the pieces name the name.
      r.Line(1, "NAME", given + " " + surname);
      r.Line(2, "GIVN", given);
      r.Line(2, "SURN", surname);
    } else if (name_kind == 3) {
      r.Line(1, "NAME", "/" + surname + "/");
    } else if (name_kind == 4) {
      r.Line(1, "NAME", given);
    }
    if (Chance(random, 20)) r.Line(1, "NAME", "Other /Name/");
    if (Chance(random, 80)) r.Line(1, "SEX", Chance(random, 50) ? "F" : (Chance(random, 50) ? "M" : "U"));
    for (int event = 0; event < 3; ++event) {
      if (!Chance(random, 50)) continue;
      const char* const tags[] = {"BIRT", "CHR", "BAPM"};
      r.Line(1, tags[Pick(random, 3)]);
      if (Chance(random, 85)) {
        r.Line(2, "DATE", kDates[Pick(random, std::size(kDates))]);
        if (Chance(random, 15)) r.Line(3, "PHRASE", "about then");
      }
      if (Chance(random, 30)) r.Line(2, "PLAC", r.Word("Stockholm"));
    }
    if (has_famc[i]) r.Line(1, "FAMC", any_family());
    if (Chance(random, 20)) r.Line(1, "FAMC", any_family());
    if (Chance(random, 30)) r.Line(1, "FAMS", any_family());
    if (Chance(random, 20)) r.Filler(1);
    records.push_back(r.out);
  }
  for (size_t f = 0; f < families; ++f) {
    Writer r{random, style, "", w.end, w.blanks_before, w.splits};
    r.Line(0, "@" + family_xrefs[f] + "@ FAM");
    if (Chance(random, 80)) r.Line(1, "HUSB", any_person());
    if (Chance(random, 80)) r.Line(1, "WIFE", any_person());
    if (Chance(random, 10)) r.Line(1, "WIFE", any_person());
    const size_t children = Pick(random, 4);
    for (size_t c = 0; c < children; ++c) {
        r.Line(1, "CHIL", "@" + person_xrefs[Pick(random, persons)] + "@");
    }
    if (Chance(random, 60)) {
      r.Line(1, "MARR");
      if (Chance(random, 85)) r.Line(2, "DATE", kDates[Pick(random, std::size(kDates))]);
    }
    if (Chance(random, 20)) r.Filler(1);
    records.push_back(r.out);
  }
  // Families and individuals mixed, with other records between.
  std::shuffle(records.begin(), records.end(), random);
  for (const std::string& record : records) {
    w.out += record;
    if (Chance(random, 10)) {
      w.Line(0, "@N" + std::to_string(Pick(random, 9)) + "@ NOTE", "A shared note");
      w.Line(1, "CONT", "its second line");
    }
    if (Chance(random, 5)) w.Line(0, "@S1@ SOUR");
    if (Chance(random, 5)) w.Line(0, "@X1@ _LOC");
  }
  if (Chance(random, 90)) w.Line(0, "TRLR");
  return w.out;
}

TEST(GedcomDifferential, ImagesEqualThoseOfTheImporterReplaced) {
  Random random(20261224);
  int compared = 0;
  for (int n = 0; n < 3000; ++n) {
    const std::string file = GeneratedFile(random);
    std::vector<uint8_t> image, expected;
    std::string error, expected_error;
    const bool read = ImportGedcom(file, image, error);
    const bool expected_read = reference_gedcom::ImportGedcom(file, expected, expected_error);
    ASSERT_EQ(read, expected_read) << file << "\n" << error << " / " << expected_error;
    if (!read) {
      EXPECT_EQ(error, expected_error) << file;
      continue;
    }
    ASSERT_EQ(image.size(), expected.size()) << file;
    if (image != expected) {
      size_t i = 0;
      while (image[i] == expected[i]) ++i;
      std::string shown = file;
      for (char& c : shown)
        if (c == '\r') c = '\n';
      FAIL() << "byte " << i << " differs in\n" << shown;
    }
    ++compared;
  }
  EXPECT_GT(compared, 2900);
}

// Both at their limits: the largest file of single-letter names.
TEST(GedcomDifferential, AFullFileEqualsToo) {
  std::string file = "0 HEAD\n1 CHAR UTF-8\n";
  for (int i = 1; i <= 65535; ++i) {
    file += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME P" + std::to_string(i % 997) + " /S" +
            std::to_string(i % 101) + "/\n1 BIRT\n2 DATE " + std::to_string(1000 + i % 1000) +
            "\n1 FAMC @F" + std::to_string(i) + "@\n";
  }
  for (int f = 1; f <= 32767; ++f)
    file += "0 @F" + std::to_string(f) + "@ FAM\n1 HUSB @I" + std::to_string(2 * f) +
            "@\n1 WIFE @I" + std::to_string(2 * f + 1) + "@\n1 MARR\n2 DATE 1900\n";
  std::vector<uint8_t> image, expected;
  std::string error, expected_error;
  ASSERT_TRUE(ImportGedcom(file, image, error)) << error;
  ASSERT_TRUE(reference_gedcom::ImportGedcom(file, expected, expected_error));
  EXPECT_TRUE(image == expected);
}

}  // namespace
