// The persons a user names, found by record number, by cross-reference and
// by name in each kind of database: an .EDB file (where several subjects
// may carry one number), a GEDCOM file's image, and a GEDCOM file of more
// individuals than an image holds, found in its index and then made the
// root of the image of his ancestors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "database/gedcom_fixture.h"
#include "database/gedcom_import.h"
#include "database/gedcom_index.h"
#include "database/names.h"
#include "database/open_database.h"
#include "database/person_lookup.h"
#include "platform/interrupt.h"
#include "platform/program_end.h"
#include "platform/search_fold.h"
#include "support/edb_writer.h"
#include "support/run_korva.h"

namespace gedcom_test {
namespace {

struct Opened {
  Database db;
  GedcomSource source;
};

void Open(const std::string& name, const std::string& bytes, Opened& opened) {
  const std::string path = MakeTempDir("person-lookup") + "/" + name;
  WriteFile(path, bytes);
  const DatabaseOpening opening = OpenDatabaseFile(path, opened.db, opened.source);
  ASSERT_TRUE(opening.opened) << opening.problem;
}

PersonKey ByNumber(uint16_t number) { return PersonKey{RecordNumber{number}, {}}; }
PersonKey ByXref(const std::string& xref) { return PersonKey{RecordNumber{0}, xref}; }

std::vector<uint16_t> Indexes(const PersonFound& found) {
  std::vector<uint16_t> indexes;
  for (const SubjectIndex index : found.subjects) indexes.push_back(index.value);
  return indexes;
}

// The record numbers of the persons whose names hold `text`.
std::vector<std::string> Named(const Opened& opened, const std::string& text) {
  std::vector<std::string> numbers;
  ForEachPersonNamed(opened.db, opened.source, FoldedUtf8(text),
                     [&](const PersonSeen& person) { numbers.push_back(person.number); });
  return numbers;
}

TEST(PersonLookup, AnEdbDatabaseByNumberAndByName) {
  EdbDatabase family;
  family.persons = {NamedPerson("Anna", "Berg", true), NamedPerson("Per", "Berg", false),
                    NamedPerson("Eva", "Lind", true), NamedPerson("Olle", "Berg", false)};
  family.persons[1].record_number = 7;
  family.persons[3].record_number = 7;  // two subjects carry one number
  const std::vector<uint8_t> bytes = BuildEdb(family);
  Opened opened;
  Open("FAMILY.EDB", std::string(bytes.begin(), bytes.end()), opened);

  const PersonFound seven = LookUpPerson(opened.db, opened.source, ByNumber(7));
  EXPECT_EQ(Indexes(seven), (std::vector<uint16_t>{1, 3}));
  EXPECT_EQ(seven.record_number, 7);
  EXPECT_FALSE(NeedsAncestorImage(seven));
  EXPECT_EQ(Indexes(LookUpPerson(opened.db, opened.source, ByNumber(3))),
            (std::vector<uint16_t>{2}));
  EXPECT_FALSE(Found(LookUpPerson(opened.db, opened.source, ByNumber(2))));
  // An .EDB database has no cross-references.
  EXPECT_FALSE(Found(LookUpPerson(opened.db, opened.source, ByXref("I1"))));

  EXPECT_EQ(Named(opened, "berg"), (std::vector<std::string>{"1", "7", "7"}));
  EXPECT_EQ(Named(opened, "LIND"), (std::vector<std::string>{"3"}));
  EXPECT_TRUE(Named(opened, "smith").empty());
}

TEST(PersonLookup, AGedcomImageByNumberCrossReferenceAndName) {
  Opened opened;
  Open("TREE.GED",
       Gedcom("0 @I1@ INDI\n1 NAME John /SMITH/\n"
              "0 @P_x@ INDI\n1 NAME Mary /JONES/\n"
              "0 @I9@ INDI\n1 NAME Henry /JONES/\n"
              "0 @I9@ INDI\n1 NAME Twin /JONES/\n"),  // a number two share is nobody's
       opened);
  const GedcomSource& source = opened.source;
  const struct {
    PersonKey key;
    std::vector<uint16_t> subjects;
    uint16_t record_number;
    std::string xref;
  } cases[] = {
      {ByNumber(1), {0}, 1, "I1"},
      {ByNumber(9), {}, 0, ""},
      {ByXref("I9"), {2}, 3, "I9"},  // the first, numbered by its position
      {ByNumber(4), {3}, 4, "I9"},
      {ByXref("p_X"), {1}, 2, "P_x"},  // the case of a to z aside; numbered by position
      {ByNumber(2), {1}, 2, "P_x"},
      {ByXref("I2"), {}, 0, ""},
      {ByNumber(10), {}, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key.xref + " " + std::to_string(c.key.number.value));
    const PersonFound found = LookUpPerson(opened.db, source, c.key);
    EXPECT_EQ(Indexes(found), c.subjects);
    if (c.subjects.empty()) continue;
    EXPECT_EQ(found.record_number, c.record_number);
    EXPECT_EQ(found.xref, c.xref);
    EXPECT_FALSE(NeedsAncestorImage(found));
  }
  EXPECT_EQ(Named(opened, "jones"), (std::vector<std::string>{"2", "3", "4"}));
}

// A pedigree of `count` individuals: I(n)'s parents are I(2n) and I(2n+1).
std::string PedigreeOf(int count) {
  std::string records;
  for (int n = 1; n <= count; ++n) {
    records += "0 @I" + std::to_string(n) + "@ INDI\n1 NAME Given" + std::to_string(n % 500) +
               " /Surname/\n1 BIRT\n2 PLAC Town" + std::to_string(n) + "\n";
    if (2 * n + 1 <= count) records += "1 FAMC @F" + std::to_string(n) + "@\n";
  }
  for (int n = 1; 2 * n + 1 <= count; ++n)
    records += "0 @F" + std::to_string(n) + "@ FAM\n1 HUSB @I" + std::to_string(2 * n) +
               "@\n1 WIFE @I" + std::to_string(2 * n + 1) + "@\n1 MARR\n2 DATE " +
               std::to_string(1800 + n % 100) + "\n";
  return Gedcom(records);
}

TEST(PersonLookup, ALargeFileFromItsIndexThenTheImageOfTheAncestors) {
  Opened opened;
  // 17 generations of ancestors of I1 but for the last few persons: one
  // image holds the first 16.
  Open("LARGE.GED", PedigreeOf(70000), opened);
  ASSERT_NE(opened.source.index, nullptr);
  EXPECT_EQ(opened.source.individuals, 70000u);

  EXPECT_FALSE(Found(LookUpPerson(opened.db, opened.source, ByNumber(0))));
  EXPECT_FALSE(Found(LookUpPerson(opened.db, opened.source, ByXref("F1"))));
  const PersonFound by_xref = LookUpPerson(opened.db, opened.source, ByXref("i3"));
  ASSERT_TRUE(Found(by_xref));
  EXPECT_EQ(by_xref.record_number, 3);
  EXPECT_EQ(by_xref.xref, "I3");

  // Every person whose name holds the text, numbered as the user names him.
  const std::vector<std::string> named = Named(opened, "given499");
  ASSERT_EQ(named.size(), 140u);
  EXPECT_EQ(named[0], "499");
  EXPECT_EQ(named[1], "999");
  EXPECT_EQ(named[139], "");  // I69999: a number beyond those a record has

  PersonFound found = LookUpPerson(opened.db, opened.source, ByNumber(1));
  ASSERT_TRUE(Found(found));
  EXPECT_TRUE(NeedsAncestorImage(found));
  EXPECT_EQ(found.record_number, 1);
  TakeFoundPerson(opened.db, opened.source, found);
  ASSERT_EQ(found.subjects.size(), 1u);
  EXPECT_EQ(opened.source.index, nullptr);
  EXPECT_EQ(opened.db.header.SubjectCount, 65535);
  EXPECT_EQ(opened.source.generations_left_out, 1u);
  const SubjectNumber root = NumberAt(found.subjects[0]);
  SubjectRecord record;
  ReadSubject(opened.db, record, found.subjects[0]);
  EXPECT_EQ(RecordNumberOf(record).value, 1);
  // The image's persons keep their whole names and texts.
  ASSERT_TRUE(WholeNameOf(opened.source, root));
  EXPECT_EQ(WholeNameOf(opened.source, root)->given, "Given1");
  EXPECT_EQ(WholeNameOf(opened.source, root)->surname, "Surname");
  EXPECT_EQ(EventsOf(opened.source, root)->birth.place, "Town1");
  const SubjectNumber father = FatherOf(record);
  ASSERT_FALSE(IsNobody(father));
  EXPECT_EQ(WholeNameOf(opened.source, father)->given, "Given2");
  EXPECT_EQ(opened.source.marriages.size(), opened.db.header.MarriageCount);
  // Found in the image now, by number and by cross-reference.
  EXPECT_EQ(Indexes(LookUpPerson(opened.db, opened.source, ByXref("I2"))),
            std::vector<uint16_t>{IndexOf(father).value});
}

// ASCII text as a UTF-16 file of little-endian units after the byte-order
// mark.
std::string Utf16Of(const std::string& text) {
  std::string out = "\xFF\xFE";
  for (const char c : text) {
    out += c;
    out += '\0';
  }
  return out;
}

// A large UTF-16 file, turned into UTF-8 as it is opened, is indexed and
// charted from where its import stopped as the same file in UTF-8 is.
TEST(PersonLookup, ALargeUtf16FileAsTheSameFileInUtf8) {
  const std::string text = PedigreeOf(70000);
  Opened utf8, utf16;
  Open("LARGE8.GED", text, utf8);
  Open("LARGE16.GED", Utf16Of(text), utf16);
  ASSERT_NE(utf16.source.index, nullptr);
  EXPECT_EQ(utf16.source.individuals, utf8.source.individuals);
  EXPECT_EQ(utf16.source.families, utf8.source.families);
  EXPECT_EQ(utf16.source.lines_passed_over, utf8.source.lines_passed_over);
  EXPECT_EQ(Named(utf16, "given499"), Named(utf8, "given499"));
  for (Opened* opened : {&utf8, &utf16}) {
    PersonFound found = LookUpPerson(opened->db, opened->source, ByNumber(1));
    ASSERT_TRUE(NeedsAncestorImage(found));
    TakeFoundPerson(opened->db, opened->source, found);
  }
  EXPECT_EQ(utf16.db.image, utf8.db.image);
  EXPECT_EQ(utf16.source.generations_left_out, utf8.source.generations_left_out);
  ASSERT_EQ(utf16.source.names.size(), utf8.source.names.size());
  const SubjectNumber last{static_cast<uint16_t>(utf8.source.names.size())};
  EXPECT_EQ(WholeNameOf(utf16.source, last)->given, WholeNameOf(utf8.source, last)->given);
}

// A file of few persons whose names do not fit one image is indexed as a
// large one, never refused: the image of the first person's ancestors holds
// as many generations as their names leave room for.
TEST(PersonLookup, NamesTooManyForOneImageAreReadFromTheIndex) {
  std::string records;
  constexpr int kCount = 32767;  // 15 generations of ancestors of I1
  for (int n = 1; n <= kCount; ++n) {
    records += "0 @I" + std::to_string(n) + "@ INDI\n1 NAME Given" + std::to_string(n) +
               "x /S" + std::to_string(n) + "abcdefgh/\n";
    if (2 * n + 1 <= kCount) records += "1 FAMC @F" + std::to_string(n) + "@\n";
  }
  for (int n = 1; 2 * n + 1 <= kCount; ++n)
    records += "0 @F" + std::to_string(n) + "@ FAM\n1 HUSB @I" + std::to_string(2 * n) +
               "@\n1 WIFE @I" + std::to_string(2 * n + 1) + "@\n";
  Opened opened;
  Open("NAMES.GED", Gedcom(records), opened);
  ASSERT_NE(opened.source.index, nullptr);
  EXPECT_EQ(opened.source.individuals, size_t{kCount});
  PersonFound found = LookUpPerson(opened.db, opened.source, ByNumber(1));
  ASSERT_TRUE(NeedsAncestorImage(found));
  TakeFoundPerson(opened.db, opened.source, found);
  ASSERT_EQ(found.subjects.size(), 1u);
  const size_t left_out = opened.source.generations_left_out;
  EXPECT_GE(left_out, 1u);
  EXPECT_EQ(opened.db.header.SubjectCount, (1u << (15 - left_out)) - 1);
  EXPECT_EQ(WholeNameOf(opened.source, NumberAt(found.subjects[0]))->surname, "S1abcdefgh");
}

// A large file changed by another program once it is indexed (rewritten in
// place, zeroed in part), and a signal during the search for the
// ancestors: each ends the search at once, the one with the disk read
// error, the other with the signal's status.
TEST(PersonLookup, AFileChangedOrASignalEndsTheAncestorSearch) {
  const std::string file = PedigreeOf(70000);
  struct Case {
    const char* label;
    bool zeroed;  // else a signal is pending
    int status;
  };
  for (const Case& c : {Case{"zeroed in part", true, 100}, Case{"SIGTERM", false, 128 + SIGTERM}}) {
    SCOPED_TRACE(c.label);
    const std::string path = MakeTempDir("person-lookup-changed") + "/LARGE.GED";
    WriteFile(path, file);
    Opened opened;
    ASSERT_TRUE(OpenDatabaseFile(path, opened.db, opened.source).opened);
    ASSERT_NE(opened.source.index, nullptr);
    if (c.zeroed) {
      // The file's modification time is then a later one, as another
      // program's write makes it.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      const int fd = open(path.c_str(), O_WRONLY);
      ASSERT_GE(fd, 0);
      const std::string zeros(file.size() / 2, '\0');
      ASSERT_EQ(pwrite(fd, zeros.data(), zeros.size(), static_cast<off_t>(file.size() / 4)),
                static_cast<ssize_t>(zeros.size()));
      close(fd);
    } else {
      InstallInterruptHandlers();
      std::raise(SIGTERM);
    }
    PersonFound found = LookUpPerson(opened.db, opened.source, ByNumber(1));
    ASSERT_TRUE(NeedsAncestorImage(found));
    int status = 0;
    try {
      TakeFoundPerson(opened.db, opened.source, found);
    } catch (const ProgramEnd& end) {
      status = end.status;
    }
    ClearInterrupt();
    signal(SIGTERM, SIG_DFL);
    EXPECT_EQ(status, c.status);
  }
}

// A file found too large as it is imported is indexed from where the import
// stopped: the index is that of the whole file read anew, whichever limit
// stopped it (individuals, families, names) and whatever stood before.
TEST(PersonLookup, TheIndexGoesOnWhereTheImportStopped) {
  const auto records = [](int individuals, int families, bool distinct_names) {
    std::string text = "0 @S1@ SOUR\n1 TITL A source\nnot a line\n2 below it\n";
    for (int i = 1; i <= individuals; ++i) {
      text += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME " +
              (distinct_names ? "Given" + std::to_string(i) + "x /S" + std::to_string(i) + "abcdefgh/"
                              : "P" + std::to_string(i % 97) + " /S/") +
              "\n1 FAMC @F" + std::to_string(i) + "@\n";
      if (i % 1000 == 0) text += "0 @X" + std::to_string(i) + "@ INDI\n";  // another prefix
    }
    for (int f = 1; f <= families; ++f)
      text += "0 @F" + std::to_string(f) + "@ FAM\n1 HUSB @I" + std::to_string(2 * f) + "@\n";
    return Gedcom(text);
  };
  const struct {
    const char* label;
    std::string file;
  } cases[] = {
      {"individuals", records(70000, 10, false)},
      {"families", records(10, 70000, false)},
      {"names", records(30000, 10, true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    GedcomImport import;
    ASSERT_FALSE(ReadGedcomImport(c.file, import));
    ASSERT_TRUE(import.too_large);
    GedcomIndex continued, anew;
    continued.file = anew.file = c.file;
    ContinueGedcomIndex(continued, import.record_starts, import.stopped_at,
                        import.lines_passed_over, nullptr);
    BuildGedcomIndex(anew);
    EXPECT_EQ(continued.individuals, anew.individuals);
    EXPECT_EQ(continued.families, anew.families);
    EXPECT_EQ(continued.by_number, anew.by_number);
    EXPECT_EQ(continued.lines_passed_over, anew.lines_passed_over);
    for (const char* xref : {"I1", "I69999", "X1000", "F9", "S1", "i77"}) {
      SCOPED_TRACE(xref);
      EXPECT_EQ(FindIndividualByXref(continued, xref), FindIndividualByXref(anew, xref));
    }
  }
}

}  // namespace
}  // namespace gedcom_test
