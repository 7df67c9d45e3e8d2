// GEDCOM files of more individuals than one database holds, through the
// built program: the chart of a person in such a file equals the chart of a
// small file holding only his ancestors and their families (but for the
// file name in the heading); ancestors too many for one database are cut
// to the nearest generations that fit, and the screen says how many were
// left out; persons whose cross-references hold numbers beyond 65,535 are
// named by them on the command line, at the prompt and in --find; a person
// who is his own ancestor ends the chart as in a small file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "support/run_korva.h"
#include "support/run_screen.h"
#include "support/tmux_session.h"

namespace {

struct Person {
  std::string xref;
  std::string name;
  bool female = false;
  int born = 0;  // 0: no birth
  std::string famc;  // the FAMC value, "" for none
};

struct Family {
  std::string xref;
  std::string husband, wife;  // "" for none
  int married = 0;
};

// A record of the file: a person or a family, in the order written.
struct Record {
  bool is_family = false;
  Person person;
  Family family;
};

std::string RecordText(const Record& record) {
  std::string text;
  if (record.is_family) {
    const Family& f = record.family;
    text += "0 @" + f.xref + "@ FAM\n";
    if (!f.husband.empty()) text += "1 HUSB @" + f.husband + "@\n";
    if (!f.wife.empty()) text += "1 WIFE @" + f.wife + "@\n";
    if (f.married != 0) text += "1 MARR\n2 DATE 12 JUN " + std::to_string(f.married) + "\n";
    return text;
  }
  const Person& p = record.person;
  text += "0 @" + p.xref + "@ INDI\n1 NAME " + p.name + "\n1 SEX " + (p.female ? "F" : "M") + "\n";
  if (p.born != 0) text += "1 BIRT\n2 DATE 3 MAR " + std::to_string(p.born) + "\n";
  if (!p.famc.empty()) text += "1 FAMC " + p.famc + "\n";
  return text;
}

std::string FileOf(const std::vector<Record>& records) {
  std::string file = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n";
  for (const Record& record : records) file += RecordText(record);
  return file + "0 TRLR\n";
}

Record PersonRecord(Person person) {
  Record record;
  record.person = std::move(person);
  return record;
}

Record FamilyRecord(Family family) {
  Record record;
  record.is_family = true;
  record.family = std::move(family);
  return record;
}

// The ancestors of the chart, by Ahnentafel number k (father 2k, mother
// 2k + 1) up to 63: their cross-references hold numbers above 65,535 but
// for every third one. Persons 16 and 20 are brother and sister (20's
// parents are 16's: 40 and 41 do not exist, and 32 and 33 come by two
// ways); 31's FAMC names a family that does not exist, so 62 and 63 do not
// either. The root is 1.
std::string AncestorXref(int k) { return "I" + std::to_string(k % 3 == 0 ? 1000 + k : 100000 + k); }
bool IsAncestor(int k) { return k >= 1 && k <= 63 && k != 40 && k != 41 && k != 62 && k != 63; }

// Generations back from the root: 0 for the root.
int GenerationsBack(int k) {
  int generation = 0;
  for (int n = k; n > 1; n /= 2) ++generation;
  return generation;
}

Person Ancestor(int k) {
  Person p;
  p.xref = AncestorXref(k);
  p.female = k % 2 == 1 && k > 1;
  p.born = 1990 - 28 * GenerationsBack(k) - k % 5;
  p.name = (p.female ? "Anna" : "Bertil") + std::to_string(k) + " /Lind" + std::to_string(k % 7) + "/";
  if (k == 31) {
    p.famc = "@F99999@";
  } else if (k == 20) {
    p.famc = "@FA16@";
  } else if (k < 32) {
    p.famc = "@FA" + std::to_string(k) + "@";
  }
  return p;
}

// The family of the parents of ancestor k, when he has one of his own.
bool HasFamily(int k) { return k < 32 && k != 20 && k != 31; }
Family AncestorFamily(int k) {
  Family f;
  f.xref = "FA" + std::to_string(k);
  f.husband = AncestorXref(2 * k);
  f.wife = AncestorXref(2 * k + 1);
  if (k % 4 != 3) f.married = 1990 - 28 * GenerationsBack(k) - 30;  // some undated
  return f;
}

// A person who is his own grandfather: C1's father is C2, whose father is C1.
std::vector<Record> CycleRecords() {
  return {PersonRecord({"C1", "Cyril /Ring/", false, 1900, "@FC1@"}),
          PersonRecord({"C2", "Carl /Ring/", false, 1870, "@FC2@"}),
          FamilyRecord({"FC1", "C2", "", 1899}), FamilyRecord({"FC2", "C1", "", 1869})};
}

constexpr int kPersons = 70000;

// The files, written once for all the tests of this program: BIG.GED, of
// 70,000 individuals, many of them in families of their own, with the
// ancestors, the cycle and a second record of the root's cross-reference
// among them; SMALL.GED, the ancestors and their
// families alone, in the same order; CYCLE.GED, the cycle alone.
const std::string& LargeDir() {
  static const std::string dir = [] {
    const std::string d = MakeTempDir("gedcom_large");
    std::vector<Record> big, small;
    int ancestor = 1;
    int filler = 0;
    const int fillers = kPersons - 59 - 2 - 1;
    for (int i = 0; i < fillers; ++i) {
      // An ancestor (and his parents' family) after every thousandth other.
      if (i % 1000 == 500) {
        while (ancestor <= 63 && !IsAncestor(ancestor)) ++ancestor;
        if (ancestor <= 63) {
          big.push_back(PersonRecord(Ancestor(ancestor)));
          small.push_back(big.back());
          if (HasFamily(ancestor)) {
            big.push_back(FamilyRecord(AncestorFamily(ancestor)));
            small.push_back(big.back());
          }
          ++ancestor;
        }
      }
      if (i == 30000)
        for (const Record& record : CycleRecords()) big.push_back(record);
      // Others: children of the next two others, some of the same names.
      Person p;
      p.xref = "P" + std::to_string(2000 + filler);
      p.name = "Other" + std::to_string(filler % 5000) + " /Lind" + std::to_string(filler % 7) + "/";
      p.female = filler % 2 == 1;
      p.born = 1700 + filler % 300;
      if (filler % 2 == 0) p.famc = "@G" + std::to_string(filler / 2 + 1) + "@";
      big.push_back(PersonRecord(p));
      if (filler % 2 == 0)
        big.push_back(FamilyRecord({"G" + std::to_string(filler / 2),
                                    "P" + std::to_string(2000 + filler),
                                    "P" + std::to_string(2001 + filler), 1750}));
      ++filler;
    }
    EXPECT_GT(ancestor, 63) << "not every ancestor was written";
    // A second record of the root's cross-reference: every pointer and the
    // first person mean the first.
    big.push_back(PersonRecord({AncestorXref(1), "Impostor /Twin/", false, 1700, "@FA2@"}));
    WriteFile(d + "/BIG.GED", FileOf(big));
    WriteFile(d + "/SMALL.GED", FileOf(small));
    WriteFile(d + "/CYCLE.GED", FileOf(CycleRecords()));
    return d;
  }();
  return dir;
}

// A complete pedigree of 17 generations (131,071 persons, I1 the root):
// FULL17.GED; and its first 16 generations, the most that one database
// holds, as FULL16.GED.
const std::string& FullDir() {
  static const std::string dir = [] {
    const std::string d = MakeTempDir("gedcom_full17");
    const auto write = [&](const std::string& name, int persons) {
      std::vector<Record> records;
      for (int k = 1; k <= persons; ++k) {
        Person p;
        p.xref = "I" + std::to_string(k);
        p.female = k % 2 == 1 && k > 1;
        p.name = "Given" + std::to_string(k % 1000) + " /Sur" + std::to_string(k % 613) + "/";
        p.born = 2000 - 25 * GenerationsBack(k);
        if (k <= 65535) p.famc = "@F" + std::to_string(k) + "@";
        records.push_back(PersonRecord(p));
        if (2 * k + 1 <= persons)
          records.push_back(FamilyRecord({"F" + std::to_string(k), "I" + std::to_string(2 * k),
                                          "I" + std::to_string(2 * k + 1), 0}));
      }
      WriteFile(d + "/" + name, FileOf(records));
    };
    write("FULL17.GED", 131071);
    write("FULL16.GED", 65535);
    return d;
  }();
  return dir;
}

struct Charted {
  KorvaRun run;
  std::string chart;
};

Charted Chart(const std::string& dir, const std::string& database, std::vector<std::string> args,
              const std::string& input = "") {
  KorvaOptions options;
  options.directory = dir;
  options.args = std::move(args);
  options.args.push_back("d=" + database);
  options.args.push_back("o=" + database + ".TXT");
  options.input = input;
  Charted charted;
  charted.run = RunKorva(options);
  charted.chart = ReadFile(dir + "/" + database + ".TXT");
  return charted;
}

// The chart with the database name of its heading put back to `name`.
std::string NamedInHeading(std::string chart, const std::string& from, const std::string& to) {
  const size_t at = chart.find("    " + from + "    ");
  if (at == std::string::npos || at > chart.find("\r\n")) return "(no database name in the heading)";
  return chart.replace(at + 4, from.size(), to);
}

TEST(LargeGedcom, ChartsOfAPersonEqualTheChartsOfHisAncestorsAlone) {
  const std::string& dir = LargeDir();
  // By cross-reference of a number beyond 65,535, and by a bare number.
  const std::vector<std::vector<std::string>> cases = {
      {"f=@I100001@", "s=2000"},
      {"f=I100001", "s=2000"},
      {"f=1012", "s=2000"},  // ancestor 12, a man of the fourth generation
      {"f=@I100002@", "s=2000"},
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    const Charted big = Chart(dir, "BIG.GED", args);
    const Charted small = Chart(dir, "SMALL.GED", args);
    ASSERT_EQ(small.run.exit_status, 0) << small.run.screen;
    ASSERT_EQ(big.run.exit_status, 0) << big.run.screen << big.run.errors;
    ASSERT_GT(small.chart.size(), 0u);
    EXPECT_EQ(big.chart, NamedInHeading(small.chart, "SMALL.GED", "BIG.GED"));
  }
}

TEST(LargeGedcom, StatisticsSayTheFileCounts) {
  const std::string& dir = LargeDir();
  const Charted big = Chart(dir, "BIG.GED", {"f=@I100001@", "s=2000"});
  ASSERT_EQ(big.run.exit_status, 0) << big.run.screen;
  const std::string screen = big.run.screen;
  // 70,000 individuals: 59 ancestors, the two of the cycle, the root's
  // double and the others. Their names are counted only in an image.
  EXPECT_NE(screen.find("Individuals      :   70000"), std::string::npos) << screen;
  const size_t names = screen.find("Names            : ");
  ASSERT_NE(names, std::string::npos) << screen;
  EXPECT_EQ(screen.substr(names + 19, 7), std::string(7, ' ')) << screen;
  EXPECT_EQ(screen.find("generation"), std::string::npos) << screen;
  EXPECT_NE(screen.find("BIG.GED"), std::string::npos);
}

TEST(LargeGedcom, AncestorsBeyondTheLimitLeaveOutTheFarthestGenerations) {
  const std::string& dir = FullDir();
  const Charted full17 = Chart(dir, "FULL17.GED", {"f=1", "s=2000"});
  const Charted full16 = Chart(dir, "FULL16.GED", {"f=1", "s=2000"});
  ASSERT_EQ(full16.run.exit_status, 0) << full16.run.screen;
  ASSERT_EQ(full17.run.exit_status, 0) << full17.run.screen << full17.run.errors;
  EXPECT_EQ(full17.chart, NamedInHeading(full16.chart, "FULL16.GED", "FULL17.GED"));
  const std::string row = ScreenLine(full17.run, 20);
  EXPECT_NE(row.find("at least 1 generation left out"), std::string::npos) << row;
  // A generation limit leaves the rest out as asked, which is not said.
  const Charted limited17 = Chart(dir, "FULL17.GED", {"f=1", "s=2000", "g=3"});
  const Charted limited16 = Chart(dir, "FULL16.GED", {"f=1", "s=2000", "g=3"});
  ASSERT_EQ(limited17.run.exit_status, 0) << limited17.run.screen;
  EXPECT_EQ(limited17.chart, NamedInHeading(limited16.chart, "FULL16.GED", "FULL17.GED"));
  EXPECT_EQ(ScreenLine(limited17.run, 20).find("left out"), std::string::npos)
      << ScreenLine(limited17.run, 20);
}

TEST(LargeGedcom, CrossReferencesBeyondTheNumbersAtThePrompt) {
  const std::string& dir = LargeDir();
  const Charted typed = Chart(dir, "BIG.GED", {"s=2000"}, "@I100001@\n");
  const Charted given = Chart(dir, "BIG.GED", {"f=@I100001@", "s=2000"});
  ASSERT_EQ(typed.run.exit_status, 0) << typed.run.screen;
  ASSERT_GT(given.chart.size(), 0u);
  EXPECT_EQ(typed.chart, given.chart);
  // The box names him by his cross-reference, having no number.
  EXPECT_EQ(ScreenCells(typed.run, 14, 60, 9), "@I100001@") << typed.run.screen;
  // A number no cross-reference holds alone is not found; the next answer is.
  const Charted retried = Chart(dir, "BIG.GED", {"s=2000"}, "1500\n\n@I100001@\n");
  ASSERT_EQ(retried.run.exit_status, 0) << retried.run.screen;
  EXPECT_EQ(retried.chart, given.chart);
  // The command line refuses a number beyond 65,535, as for any database.
  const Charted refused = Chart(dir, "BIG.GED", {"f=100001", "s=2000"});
  EXPECT_EQ(refused.run.exit_status, 2) << refused.run.screen;
}

KorvaRun Find(const std::string& dir, const std::string& text, const std::string& database) {
  KorvaOptions options;
  options.directory = dir;
  options.args = {"--find", text, "d=" + database};
  return RunKorva(options);
}

TEST(LargeGedcom, FindListsPersonsByTheirCrossReferences) {
  const std::string& dir = LargeDir();
  struct Case {
    const char* text;
    std::string expected;
  };
  const Case cases[] = {
      // Beyond 65,535: no number, the cross-reference.
      {"bertil2 ", "\tI100002\tBertil2 Lind2\t1960\n"},
      // A number of its own.
      {"anna3 ", "1003\tI1003\tAnna3 Lind3\t1959\n"},
      {"cyril", "1\tC1\tCyril Ring\t1900\n"},
      // A second record of a cross-reference is listed too.
      {"impostor", "\tI100001\tImpostor Twin\t1700\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const KorvaRun found = Find(dir, c.text, "BIG.GED");
    EXPECT_EQ(found.exit_status, 0) << found.errors;
    EXPECT_EQ(found.screen, c.expected);
  }
  // Others, found in every part of the file.
  const KorvaRun others = Find(dir, "other4999 ", "BIG.GED");
  EXPECT_EQ(others.exit_status, 0) << others.errors;
  size_t lines = 0;
  for (char c : others.screen) lines += c == '\n';
  EXPECT_EQ(lines, 13u) << others.screen;
  EXPECT_EQ(Find(dir, "nobody", "BIG.GED").exit_status, 1);
}

TEST(LargeGedcom, APersonWhoIsHisOwnAncestorEndsAsInASmallFile) {
  const std::string& dir = LargeDir();
  const Charted big = Chart(dir, "BIG.GED", {"f=@C1@", "s=1950"});
  const Charted small = Chart(dir, "CYCLE.GED", {"f=@C1@", "s=1950"});
  EXPECT_NE(small.run.exit_status, -1);
  EXPECT_EQ(big.run.exit_status, small.run.exit_status) << big.run.screen;
  EXPECT_EQ(big.chart, NamedInHeading(small.chart, "CYCLE.GED", "BIG.GED"));
}

// The large file rewritten in part by another program while KORVA waits at
// the record-number prompt, between the index and the search for the
// ancestors (a 17-generation pedigree with CRLF line ends, four megabytes
// zeroed in its middle): the search ends with the disk read error at once,
// instead of reading megabytes of zeros for every ancestor's record.
TEST(LargeGedcom, AFileChangedAfterItsIndexIsTheDiskReadError) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed here";
  const std::string dir = MakeTempDir("gedcom-changed");
  std::string file;
  for (const char c : ReadFile(FullDir() + "/FULL17.GED")) {
    if (c == '\n') file += '\r';
    file += c;
  }
  WriteFile(dir + "/BIG.GED", file);
  TmuxSession pane(dir, 80, 25, KorvaCommandLine("d=BIG.GED o=C.TXT s=2000"));
  ASSERT_TRUE(pane.WaitForText("Please enter record number")) << PaneText(pane.Capture());
  const int fd = open((dir + "/BIG.GED").c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  const std::string zeros(size_t{4} << 20, '\0');
  ASSERT_EQ(pwrite(fd, zeros.data(), zeros.size(), off_t{8} << 20),
            static_cast<ssize_t>(zeros.size()));
  close(fd);
  pane.Type("1");
  pane.SendKeys("Enter");
  EXPECT_EQ(pane.WaitForExit(), 100) << PaneText(pane.Capture());
  EXPECT_NE(PaneText(pane.Capture()).find("Runtime error 100: Disk read error"),
            std::string::npos)
      << PaneText(pane.Capture());
}

}  // namespace
