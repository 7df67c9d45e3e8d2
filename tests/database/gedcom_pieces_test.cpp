// A large GEDCOM file is read in pieces on two threads at once and what they
// found is joined: for files of every form, damaged ones too, for a second
// piece starting at each record and for every record a piece, the answer
// must be that of reading the file in one piece, up to the limits that only
// the order of reading can tell.
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <string>
#include <vector>

#include "database/gedcom_import.h"
#include "platform/interrupt.h"
#include "platform/program_end.h"

namespace {

using Random = std::mt19937;

size_t Pick(Random& random, size_t count) {
  return std::uniform_int_distribution<size_t>(0, count - 1)(random);
}
bool Chance(Random& random, int percent) { return static_cast<int>(Pick(random, 100)) < percent; }

// Lines that cannot be read, or that stand where nothing reads them.
const char* const kDamage[] = {
    "garbage without a level", "1", "1 @bad xref NAME X", "0 @I3 INDI", "1 NAME", "12345 TAG",
    "1 CONC tail of nothing", "3 DATE 1900", "0 @@ INDI", "1 _EXT value", "", "   ",
};
const char* const kNames[] = {
    "Ann /Berg/", "Per /Berg/ Jr.", "Lt. Karl \"Kalle\" /Lind/", "/Ek/", "Eva", "Anna Maria /de la Cruz/",
    "Mary Ann Jane Lou Sue /Smith/", "\xC3\x85" "sa /\xC3\x96" "berg/", "J. /O'Neil/",
};
const char* const kDates[] = {"12 MAR 1950", "ABT 1900", "BET 1800 AND 1810", "1901", "(phrase)",
                              "29 FEB 1901", "@#DJULIAN@ 1 JAN 1700", "FROM 1850 TO 1860", "x"};

// A record's cross-reference: from few enough that some are shared.
std::string Xref(Random& random, char kind, int records) {
  if (Chance(random, 3)) return "";  // a record without one
  if (Chance(random, 4)) return "@VOID@";
  if (Chance(random, 5)) return "@" + std::string(1, kind) + "_" + std::to_string(Pick(random, 5)) + "@";
  return "@" + std::string(1, kind) + std::to_string(1 + Pick(random, static_cast<size_t>(records) + 2)) + "@";
}

std::string GeneratedFile(Random& random) {
  const char* const ends[] = {"\n", "\r\n", "\r", "\n\r"};
  const std::string end = ends[Pick(random, 4)];
  const int records = 2 + static_cast<int>(Pick(random, 30));
  std::string out = "0 HEAD" + end;
  if (Chance(random, 70)) out += "1 CHAR " + std::string(Chance(random, 80) ? "UTF-8" : "ANSEL") + end;
  const auto line = [&](int level, const std::string& rest) {
    if (Chance(random, 5)) out += "  ";
    out += std::to_string(level) + " " + rest + end;
    if (Chance(random, 4)) out += kDamage[Pick(random, std::size(kDamage))] + end;
  };
  for (int r = 0; r < records; ++r) {
    const bool family = Chance(random, 35);
    const std::string xref = Xref(random, family ? 'F' : 'I', records);
    line(0, (xref.empty() || xref == "@VOID@" ? "" : xref + " ") + (family ? "FAM" : "INDI"));
    if (!family) {
      if (Chance(random, 90)) {
        const std::string name = kNames[Pick(random, std::size(kNames))];
        if (Chance(random, 15) && name.size() > 3) {
          line(1, "NAME " + name.substr(0, 3));
          line(2, "CONC " + name.substr(3));
        } else {
          line(1, "NAME " + name);
        }
        if (Chance(random, 20)) line(2, "GIVN Karl");
        if (Chance(random, 10)) line(2, "SURN Lind, Ek");
        if (Chance(random, 10)) line(2, "NPFX Lt.");
      }
      if (Chance(random, 70)) line(1, std::string("SEX ") + (Chance(random, 50) ? "F" : "M"));
      if (Chance(random, 70)) {
        line(1, Chance(random, 80) ? "BIRT" : "CHR");
        line(2, std::string("DATE ") + kDates[Pick(random, std::size(kDates))]);
      }
      if (Chance(random, 75)) line(1, "FAMC " + Xref(random, 'F', records));
      if (Chance(random, 10)) line(1, "FAMC " + Xref(random, 'F', records));
    } else {
      if (Chance(random, 80)) line(1, "HUSB " + Xref(random, 'I', records));
      if (Chance(random, 80)) line(1, "WIFE " + Xref(random, 'I', records));
      for (size_t c = Pick(random, 4); c > 0; --c) line(1, "CHIL " + Xref(random, 'I', records));
      if (Chance(random, 60)) {
        line(1, "MARR");
        line(2, std::string("DATE ") + kDates[Pick(random, std::size(kDates))]);
      }
    }
    if (Chance(random, 10)) line(0, "@N1@ NOTE a shared note");
  }
  if (Chance(random, 80)) out += "0 TRLR" + end;
  return out;
}

// Everything the import tells, as one text, for comparing and showing.
struct Outcome {
  bool read;
  GedcomImport import;
};

Outcome OnePiece(const std::string& file) {
  Outcome outcome;
  outcome.read = ReadGedcomImport(file, outcome.import);  // a small file: one piece
  return outcome;
}

Outcome InPieces(const std::string& file, const std::vector<size_t>& cuts) {
  Outcome outcome;
  outcome.read = ReadGedcomImportInPieces(file, cuts, outcome.import);
  return outcome;
}

Outcome TwoParts(const std::string& file, size_t second_from) { return InPieces(file, {second_from}); }

void ExpectSame(const Outcome& one, const Outcome& two, const std::string& label) {
  ASSERT_EQ(two.read, one.read) << label << ": " << two.import.error << " / " << one.import.error;
  EXPECT_EQ(two.import.error, one.import.error) << label;
  EXPECT_EQ(two.import.too_large, one.import.too_large) << label;
  EXPECT_EQ(two.import.lines_passed_over, one.import.lines_passed_over) << label;
  EXPECT_EQ(two.import.xrefs.text, one.import.xrefs.text) << label;
  EXPECT_EQ(two.import.xrefs.ends, one.import.xrefs.ends) << label;
  ASSERT_EQ(two.import.image.size(), one.import.image.size()) << label;
  if (two.import.image != one.import.image) {
    size_t i = 0;
    while (two.import.image[i] == one.import.image[i]) ++i;
    ADD_FAILURE() << label << ": byte " << i << " differs";
  }
}

// Where a second part is tried from: just before each line of level 0, the
// damaged ones too (a second part starts at the first readable one from
// there, so that the lines between give nothing new).
std::vector<size_t> BeforeRecords(const std::string& file) {
  std::vector<size_t> starts;
  for (size_t i = 1; i < file.size(); ++i)
    if (file[i] == '0' && (file[i - 1] == '\n' || file[i - 1] == '\r')) starts.push_back(i - 1);
  return starts;
}

TEST(GedcomPieces, EveryFileAndEverySecondPartGivesTheAnswerOfOnePiece) {
  Random random(24122026);
  size_t in_two_parts = 0, tried = 0;
  for (int n = 0; n < 250; ++n) {
    const std::string file = GeneratedFile(random);
    const Outcome one = OnePiece(file);
    ASSERT_FALSE(one.import.read_in_parts);
    for (const size_t from : BeforeRecords(file)) {
      const Outcome two = TwoParts(file, from);
      ++tried;
      if (two.import.read_in_parts) ++in_two_parts;
      ExpectSame(one, two, "file " + std::to_string(n) + " from byte " + std::to_string(from));
      if (!HasFailure()) {
        // Every record a piece of its own: the two threads take them in
        // every order, joined in runs of any length.
        ExpectSame(one, InPieces(file, BeforeRecords(file)),
                   "file " + std::to_string(n) + " in pieces of a record");
      }
      if (HasFatalFailure() || HasFailure()) {
        std::string shown = file;
        for (char& c : shown)
          if (c == '\r') c = '\n';
        FAIL() << shown;
      }
    }
  }
  // Most tries were read in two parts, not all in one piece after all.
  EXPECT_GT(in_two_parts, tried / 2);
}

// A file of the pedigree shape real programs write: individuals first, then
// families; each part holds fewer than the limit, the two together more.
std::string PedigreeFile(int individuals, int families, bool distinct_names) {
  std::string file = "0 HEAD\n1 CHAR UTF-8\n";
  for (int i = 1; i <= individuals; ++i) {
    // Distinct names: three units of the name area each, so that about
    // 21,845 of them fill it.
    const std::string name = distinct_names ? "Given" + std::to_string(i) + "x /S" + std::to_string(i) + "abcdefgh/"
                                            : "P" + std::to_string(i % 97) + " /S/";
    file += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME " + name + "\n1 FAMC @F" +
            std::to_string(i) + "@\n";
  }
  for (int f = 1; f <= families; ++f)
    file += "0 @F" + std::to_string(f) + "@ FAM\n1 HUSB @I" + std::to_string(2 * f) + "@\n";
  return file + "0 TRLR\n";
}

TEST(GedcomPieces, LimitsPassedOnlyByBothPartsGiveTheAnswerOfOnePiece) {
  struct Case {
    const char* label;
    std::string file;
    const char* error;  // "" for read
  };
  const Case cases[] = {
      {"individuals over the limit", PedigreeFile(70000, 10, false), "more than 65,535 individuals"},
      {"families over the limit", PedigreeFile(10, 70000, false), "more than 65,535 families"},
      {"names over the name area", PedigreeFile(30000, 10, true), "more names than a database holds"},
      {"names full before the individuals", PedigreeFile(70000, 10, true),
       "more names than a database holds"},
      {"at the limits", PedigreeFile(65535, 65535, false), ""},
  };
  for (const Case& c : cases) {
    Outcome one;
    {
      // One piece: no cuts.
      one.read = ReadGedcomImportInPieces(c.file, {}, one.import);
      ASSERT_FALSE(one.import.read_in_parts) << c.label;
    }
    EXPECT_EQ(one.import.error, c.error) << c.label;
    for (const size_t from : {c.file.size() / 3, c.file.size() / 2, c.file.size() * 9 / 10}) {
      ExpectSame(one, TwoParts(c.file, from), std::string(c.label) + " from " + std::to_string(from));
    }
    std::vector<size_t> sevenths;
    for (size_t k = 1; k < 7; ++k) sevenths.push_back(c.file.size() / 7 * k);
    ExpectSame(one, InPieces(c.file, sevenths), std::string(c.label) + " in seven pieces");
    // And as ReadGedcomImport reads a file of this size.
    Outcome whole;
    whole.read = ReadGedcomImport(c.file, whole.import);
    ExpectSame(one, whole, std::string(c.label) + " as read");
  }
}

// The first part meets so many prefixes that the cross-references of a
// fifth are hashed there; the second meets that prefix first.
TEST(GedcomPieces, CrossReferencesHashedInOnePartAndNotInTheOtherJoin) {
  std::string file = "0 HEAD\n";
  for (const char* xref : {"A1", "B1", "C1", "D1", "E5", "E6", "X_Y"})
    file += std::string("0 @") + xref + "@ INDI\n1 NAME " + xref + " /Z/\n";
  const size_t families = file.size();
  file += "0 @F1@ FAM\n1 HUSB @E5@\n1 WIFE @X_Y@\n1 CHIL @E6@\n0 @E7@ INDI\n1 FAMC @F1@\n";
  const Outcome one = OnePiece(file);
  ASSERT_TRUE(one.read);
  const Outcome two = TwoParts(file, families - 1);
  EXPECT_TRUE(two.import.read_in_parts);
  ExpectSame(one, two, "from the family");
}

// The first part is read long before the second, which the other thread
// still reads when this one is done: it is waited for, not given up, and
// the two are joined.
TEST(GedcomPieces, ASecondPartReadLongAfterTheFirstIsWaitedFor) {
  // The first part is long enough for the other thread to have taken the
  // second by the time it is read; the second ten times as long.
  std::string file = "0 HEAD\n";
  const auto individuals = [&](int from, int to) {
    for (int i = from; i < to; ++i)
      file += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME Per /Lind/\n1 BIRT\n2 DATE 12 MAR 1950\n";
  };
  individuals(1, 3000);
  const size_t second = file.size() - 1;
  individuals(3000, 33000);
  const Outcome one = OnePiece(file);
  ASSERT_TRUE(one.read);
  for (int run = 0; run < 3; ++run) {
    const Outcome two = TwoParts(file, second);
    EXPECT_TRUE(two.import.read_in_parts) << "run " << run;
    ExpectSame(one, two, "run " + std::to_string(run));
  }
}

// A Ctrl-C while both parts are read ends the program, the second thread
// stopped and waited for.
TEST(GedcomPieces, ASignalEndsTheProgramWhileBothPartsAreRead) {
  const std::string file = PedigreeFile(60000, 30000, false);
  InstallInterruptHandlers();
  std::raise(SIGINT);
  GedcomImport import;
  int status = 0;
  try {
    ReadGedcomImport(file, import);
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  ClearInterrupt();
  EXPECT_EQ(status, 128 + SIGINT);
  signal(SIGINT, SIG_DFL);
}

}  // namespace
