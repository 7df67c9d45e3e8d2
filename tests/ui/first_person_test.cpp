// The first person named by a GEDCOM cross-reference, on the command line
// and at the prompt, through the built program: the person it names is the
// root of the chart and his record number goes in the box; one that no
// individual has is reported with the way to find one; an .EDB database
// answers a cross-reference as the faulty number it is there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/gedcom_fixture.h"
#include "settings/small_family.h"

namespace {

constexpr int kPromptRow = 22;
constexpr int kPromptColumn = 15;
constexpr int kBoxColumn = 60;

const std::string kFindHint = "To find a number by name: korva --find NAME d=DATABASE";

// Four individuals whose cross-references hold a number (I104: record
// number 104), a number after other characters (P_SMITH_1: 1), no number
// (MOTHER: its position, 3) and small letters (x9: 9). The lines end in CR
// LF, and one INDI line has extra blanks, as some programs write them.
std::string BronteFile() {
  std::string records =
      "0 @I104@ INDI\n1 NAME Anne /Bront\xC3\xAB/\n1 SEX F\n1 BIRT\n2 DATE 17 JAN 1820\n"
      "1 FAMC @F1@\n"
      "0 @P_SMITH_1@ INDI\n1 NAME Patrick /Bront\xC3\xAB/\n1 SEX M\n1 BIRT\n2 DATE 1777\n"
      "  0   @MOTHER@   INDI\n1 NAME Maria /Branwell/\n1 SEX F\n1 BIRT\n2 DATE 1783\n"
      "0 @x9@ INDI\n1 NAME Elizabeth /Branwell/\n1 SEX F\n"
      "0 @F1@ FAM\n1 HUSB @P_SMITH_1@\n1 WIFE @MOTHER@\n1 CHIL @I104@\n";
  std::string file = gedcom_test::Gedcom(records);
  std::string crlf;
  for (char c : file) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

std::string DirectoryWithGedcom(const std::string& tag) {
  const std::string dir = MakeTempDir(tag);
  WriteFile(dir + "/BRONTE.GED", BronteFile());
  return dir;
}

std::string Heading(const std::string& dir) {
  const std::vector<std::string> lines = ChartLines(ReadFile(dir + "/OUT.TXT"));
  return lines.empty() ? "(no chart)" : lines[0];
}

TEST(FirstPersonXrefTest, CommandLineNamesAGedcomIndividual) {
  const std::string dir = DirectoryWithGedcom("xref-args");
  struct Case {
    std::string f;
    std::string box;   // row 14 from column 60
    std::string name;  // after "Starting with " (code page 437)
  };
  const std::vector<Case> cases = {
      {"f=@I104@", "First Person: 104", "Anne Bront\x89"},
      {"f=I104", "First Person: 104", "Anne Bront\x89"},
      {"f=@P_SMITH_1@", "First Person: 1", "Patrick Bront\x89"},
      {"f=p_smith_1", "First Person: 1", "Patrick Bront\x89"},
      {"f=@MOTHER@", "First Person: 3", "Maria Branwell"},
      // Upper-cased to X9 by the command line, found as x9.
      {"f=@x9@", "First Person: 9", "Elizabeth Branwell"},
      // A number is a record number, as always.
      {"f=104", "First Person: 104", "Anne Bront\x89"},
      // The later of two wins, whichever form each has.
      {"f=@MOTHER@ f=1", "First Person: 1", "Patrick Bront\x89"},
      {"f=1 f=MOTHER", "First Person: 3", "Maria Branwell"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f);
    std::vector<std::string> args = {"d=BRONTE.GED", "o=OUT.TXT", "s=1900"};
    for (size_t at = 0, end; at < c.f.size(); at = end + 1) {
      end = c.f.find(' ', at);
      if (end == std::string::npos) end = c.f.size();
      args.push_back(c.f.substr(at, end - at));
    }
    KorvaRun run = RunIn(dir, args);
    ASSERT_EQ(run.exit_status, 0) << Shown(run);
    EXPECT_EQ(ScreenText(run, 14, kBoxColumn), c.box) << Shown(run);
    EXPECT_EQ(Heading(dir), "  KORVA 1.2    BRONTE.GED    Starting with " + c.name);
  }
}

TEST(FirstPersonXrefTest, PromptTakesACrossReferenceOfAGedcomDatabase) {
  const std::string dir = DirectoryWithGedcom("xref-prompt");
  struct Case {
    std::string input;
    int exit_status;
    std::string box;
    std::string prompt_line;  // row 22 from column 15 at the end, when checked
  };
  const std::vector<Case> cases = {
      {"I104\n", 0, "First Person: 104", ""},
      {"@I104@\n", 0, "First Person: 104", ""},
      {"@mother@\n", 0, "First Person: 3", ""},
      {"104\n", 0, "First Person: 104", ""},
      // Blanks and unpaired @ signs are no cross-reference.
      {"I104 \n", 1, "", "Invalid number - Press any key to try again"},
      {"@I104\n", 1, "", "Invalid number - Press any key to try again"},
      // One nobody has is reported, and the question comes again.
      {"I999\n", 1, "", "No such cross-reference @I999@ - Press any key to try again"},
      {"@I999@\n\nx9\n", 0, "First Person: 9", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    KorvaRun run = RunIn(dir, {"d=BRONTE.GED", "o=OUT.TXT", "s=1900"}, c.input);
    EXPECT_EQ(run.exit_status, c.exit_status) << Shown(run);
    EXPECT_EQ(ScreenText(run, 14, kBoxColumn), c.box) << Shown(run);
    if (!c.prompt_line.empty()) {
      EXPECT_EQ(ScreenText(run, kPromptRow, kPromptColumn), c.prompt_line) << Shown(run);
    }
  }
}

// Under the message, how to find a person by name; gone once a key is
// pressed.
TEST(FirstPersonXrefTest, NobodyFoundPointsToFind) {
  const std::string dir = DirectoryWithGedcom("xref-missing");
  KorvaRun run = RunIn(dir, {"d=BRONTE.GED", "o=OUT.TXT", "s=1900", "f=@I999@"});
  EXPECT_EQ(run.exit_status, 1) << Shown(run);  // the input ended at the key
  EXPECT_EQ(ScreenText(run, kPromptRow, kPromptColumn),
            "No such cross-reference @I999@ - Press any key to try again");
  EXPECT_EQ(ScreenText(run, kPromptRow + 1, kPromptColumn), kFindHint);

  run = RunIn(dir, {"d=BRONTE.GED", "o=OUT.TXT", "s=1900", "f=77"});
  EXPECT_EQ(ScreenText(run, kPromptRow, kPromptColumn),
            "No such record number 77 - Press any key to try again");
  EXPECT_EQ(ScreenText(run, kPromptRow + 1, kPromptColumn), kFindHint);

  run = RunIn(dir, {"d=BRONTE.GED", "o=OUT.TXT", "s=1900", "f=77"}, "\n104\n");
  EXPECT_EQ(run.exit_status, 0) << Shown(run);
  EXPECT_EQ(ScreenText(run, kPromptRow + 1), "") << Shown(run);
  EXPECT_EQ(ScreenText(run, 14, kBoxColumn), "First Person: 104");
}

TEST(FirstPersonXrefTest, EdbDatabaseAnswersACrossReferenceAsAFaultyNumber) {
  const std::string dir = DirectoryWithDatabase("xref-edb");
  for (const std::string f : {"f=I1", "f=@I1@"}) {
    SCOPED_TRACE(f);
    KorvaRun run = RunIn(dir, {"d=fam", "o=out.txt", "s=1900", f});
    EXPECT_EQ(run.exit_status, 2) << Shown(run);
    const std::string parameter = f == "f=I1" ? "F=I1" : "F=@I1@";
    bool reported = false;
    for (size_t i = 0; i + 2 < run.lines.size(); ++i) {
      reported = reported || (run.lines[i] == "Invalid Parameter in command line:" &&
                              run.lines[i + 1] == parameter &&
                              run.lines[i + 2] == "Non-numeric First Person:" + parameter);
    }
    EXPECT_TRUE(reported) << Shown(run);
    EXPECT_EQ(ReadFile(dir + "/OUT.TXT"), "");  // never opened
  }

  KorvaRun run = RunIn(dir, {"d=fam", "o=out.txt", "s=1900"}, "I1\n");
  EXPECT_EQ(run.exit_status, 1) << Shown(run);
  EXPECT_EQ(ScreenText(run, kPromptRow, kPromptColumn),
            "Invalid number - Press any key to try again");
}

}  // namespace
