// `korva --find TEXT d=DATABASE` through the built program: one line a
// person whose whole name holds the text (record number, cross-reference,
// name, year, tab-separated, in UTF-8), small and capital letters and
// accents alike; the exit status says whether anybody matched; no screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/gedcom_fixture.h"
#include "support/edb_writer.h"
#include "support/run_korva.h"

namespace {

// Anne (Brontë in UTF-8), her father Patrick, her mother Maria Branwell and
// an undated aunt; Charlotte's cross-reference holds no number.
std::string BronteGedcom() {
  return gedcom_test::Gedcom(
      "0 @I104@ INDI\n1 NAME Anne /Bront\xC3\xAB/\n1 SEX F\n1 BIRT\n2 DATE 17 JAN 1820\n"
      "1 FAMC @F1@\n"
      "0 @I7@ INDI\n1 NAME Patrick /Bront\xC3\xAB/\n1 SEX M\n1 CHR\n2 DATE 1777\n"
      "0 @I8@ INDI\n1 NAME Maria /Branwell/\n1 SEX F\n1 BIRT\n2 DATE ABT 1783\n"
      "0 @P_BRONTE_C@ INDI\n1 NAME Charlotte /BRONT\xC3\x8B/\n1 SEX F\n1 BIRT\n2 DATE 1816\n"
      "1 FAMC @F1@\n"
      "0 @I9@ INDI\n1 NAME Elizabeth /Branwell/\n1 SEX F\n"
      "0 @F1@ FAM\n1 HUSB @I7@\n1 WIFE @I8@\n1 CHIL @I104@\n1 CHIL @P_BRONTE_C@\n");
}

// The same kind of family in an .EDB file: Å is code 143 there.
EdbDatabase EdbFamily() {
  EdbDatabase db;
  db.persons.push_back(NamedPerson("Anna", "\x8F" "BERG", true, 0, 0, 1890));
  db.persons.push_back(NamedPerson("Nils", "Aberg", false, 0, 0, 0));
  db.persons.back().record_number = 40;
  db.persons.push_back(NamedPerson("Karl", "LUND", false, 0, 0, 1860));
  return db;
}

KorvaRun Find(const std::string& dir, std::vector<std::string> args) {
  KorvaOptions options;
  options.directory = dir;
  options.args = {"--find"};
  options.args.insert(options.args.end(), args.begin(), args.end());
  return RunKorva(options);
}

std::string Shown(const KorvaRun& run) {
  return "exit " + std::to_string(run.exit_status) + "\nstdout:\n" + run.screen +
         "stderr:\n" + run.errors;
}

TEST(FindTest, LinesOfThePersonsWhoseNamesHoldTheText) {
  const std::string dir = MakeTempDir("find-gedcom");
  WriteFile(dir + "/BRONTE.GED", BronteGedcom());
  struct Case {
    std::string text;
    std::string lines;
  };
  const std::string anne = "104\tI104\tAnne Bront\xC3\xAB\t1820\n";
  const std::string patrick = "7\tI7\tPatrick Bront\xC3\xAB\t1777\n";
  const std::string maria = "8\tI8\tMaria Branwell\t1783\n";
  // Her cross-reference holds no number: her position. Her name is as the
  // file writes it, Ë and all.
  const std::string charlotte = "4\tP_BRONTE_C\tCharlotte BRONT\xC3\x8B\t1816\n";
  const std::string elizabeth = "9\tI9\tElizabeth Branwell\t\n";  // no year
  const std::vector<Case> cases = {
      {"Anne", anne},
      // Several, in the order of the file.
      {"bront", anne + patrick + charlotte},
      // Accents and case folded on both sides.
      {"bronte", anne + patrick + charlotte},
      {"BRONT\xC3\x8B", anne + patrick + charlotte},
      {"Bront\xC3\xA9", anne + patrick + charlotte},
      {"bronte\xCC\x88", anne + patrick + charlotte},  // e and a combining diaeresis
      {"branwell", maria + elizabeth},
      // The whole name: given names and surname together.
      {"anne bronte", anne},
      {"a b", maria},
      {"", anne + patrick + maria + charlotte + elizabeth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const KorvaRun run = Find(dir, {c.text, "d=BRONTE.GED"});
    EXPECT_EQ(run.exit_status, 0) << Shown(run);
    EXPECT_EQ(run.screen, c.lines);
    EXPECT_EQ(run.errors, "");
  }
}

// A name without a dot finds the .GED file when there is no .EDB file.
TEST(FindTest, GedcomFileFoundWithoutItsExtension) {
  const std::string dir = MakeTempDir("find-fallback");
  WriteFile(dir + "/BRONTE.GED", BronteGedcom());
  const KorvaRun run = Find(dir, {"anne", "d=bronte"});
  EXPECT_EQ(run.exit_status, 0) << Shown(run);
  EXPECT_EQ(run.screen, "104\tI104\tAnne Bront\xC3\xAB\t1820\n");
}

TEST(FindTest, NobodyMatchingEndsWithStatus1AndNothingWritten) {
  const std::string dir = MakeTempDir("find-none");
  WriteFile(dir + "/BRONTE.GED", BronteGedcom());
  for (const std::string text : {"Heathcliff", "annebronte", "I104"}) {
    SCOPED_TRACE(text);
    const KorvaRun run = Find(dir, {text, "d=BRONTE.GED"});
    EXPECT_EQ(run.exit_status, 1) << Shown(run);
    EXPECT_EQ(run.screen, "");
    EXPECT_EQ(run.errors, "");
  }
}

TEST(FindTest, EdbDatabaseHasNoCrossReferences) {
  const std::string dir = MakeTempDir("find-edb");
  WriteEdb(dir + "/FAM.EDB", EdbFamily());
  // The name without a dot is FAM.EDB; Å is folded to a, as the text's.
  for (const std::string text : {"aberg", "\xC3\x85" "berg", "ABERG"}) {
    SCOPED_TRACE(text);
    const KorvaRun run = Find(dir, {text, "d=fam"});
    EXPECT_EQ(run.exit_status, 0) << Shown(run);
    EXPECT_EQ(run.screen, "1\t\tAnna \xC3\x85" "BERG\t1890\n40\t\tNils Aberg\t\n");
  }
}

// The database may come from KORVA.INS, as for a chart; d= wins over it.
TEST(FindTest, DatabaseFromTheInstallationFile) {
  const std::string dir = MakeTempDir("find-ins");
  WriteEdb(dir + "/FAM.EDB", EdbFamily());
  WriteFile(dir + "/BRONTE.GED", BronteGedcom());
  WriteFile(dir + "/KORVA.INS", "DATABASENAME=FAM\r\n");
  KorvaRun run = Find(dir, {"lund"});
  EXPECT_EQ(run.exit_status, 0) << Shown(run);
  EXPECT_EQ(run.screen, "3\t\tKarl LUND\t1860\n");
  run = Find(dir, {"lund", "d=BRONTE.GED"});
  EXPECT_EQ(run.exit_status, 1) << Shown(run);
}

TEST(FindTest, FaultsEndWithTheirStatusOnStandardError) {
  const std::string dir = MakeTempDir("find-faults");
  EdbDatabase damaged = EdbFamily();
  // Karl's first name part points far past the end of the file.
  damaged.persons[2].poke = {{47, 0xFF}, {48, 0xFF}};
  WriteEdb(dir + "/DAMAGED.EDB", damaged);
  WriteEdb(dir + "/FAM.EDB", EdbFamily());
  struct Case {
    std::vector<std::string> args;
    int exit_status;
    std::string errors;
  };
  const std::vector<Case> cases = {
      {{}, 2, "Usage: korva --find TEXT d=DATABASE\n"},
      {{"karl"}, 2, "No database given.\nUsage: korva --find TEXT d=DATABASE\n"},
      {{"karl", "d=FAM", "y=0"}, 2,
       "Invalid Parameter in command line:\nY=0\nYears Per Column must be 1 to 255: Y=0\n"},
      {{"karl", "d=NOSUCH"}, 2, "Can't open NOSUCH.EDB\n"},
      // Anna and Nils are written before Karl's name cannot be read.
      {{"", "d=DAMAGED"}, 100, "Runtime error 100: Disk read error\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const KorvaRun run = Find(dir, c.args);
    EXPECT_EQ(run.exit_status, c.exit_status) << Shown(run);
    EXPECT_EQ(run.errors, c.errors);
    if (c.exit_status == 100) {
      EXPECT_EQ(run.screen, "1\t\tAnna \xC3\x85" "BERG\t1890\n40\t\tNils Aberg\t\n");
    } else {
      EXPECT_EQ(run.screen, "");
    }
  }
}

}  // namespace
