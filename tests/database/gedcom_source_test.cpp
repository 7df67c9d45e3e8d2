// What a GEDCOM file holds beside its image, opened from a real file as the
// program opens one: each person's name whole (no part cut to 16 letters,
// no limit of five parts), the DATE and PLAC texts of birth, christening,
// death and marriage as written, the header's words about the file, in
// UTF-8 whatever the file's character set; nothing at all for an .EDB
// database.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "database/gedcom_fixture.h"
#include "database/gedcom_source.h"
#include "database/open_database.h"
#include "platform/program_end.h"
#include "support/edb_writer.h"
#include "support/export_corpus.h"
#include "support/run_korva.h"
#include "support/sample_family.h"

namespace gedcom_test {
namespace {

// Opens files written for each test and compares what the source gives back with the texts put in.
// Open writes the bytes to disk and fills an Opened with the database and its source; lookups such
// as WholeNameOf, EventsOf and MarriageEventsOf then take that source and a number. Persons and
// marriages count from 1 in file order. A number without a record gives an empty optional, while a
// record that lacks a text gives an empty string. Further tests move the source, cut its file
// short after opening, read the header, and open a database that is not GEDCOM.
struct Opened {
  Database db;
  GedcomSource source;
};

// `file` written as NAME.GED in a folder of its own, then opened.
void Open(const std::string& file, Opened& opened, const std::string& name = "TREE.GED") {
  const std::string path = MakeTempDir("gedcom-source") + "/" + name;
  WriteFile(path, file);
  const DatabaseOpening opening = OpenDatabaseFile(path, opened.db, opened.source);
  // A fatal assertion can stand only in a function that returns void, which is why the result goes
  // out through a reference. It leaves Open alone, not the test that called it.
  ASSERT_TRUE(opening.opened) << opening.problem;
}

TEST(GedcomSource, WholeNamesAsTheFileWritesThem) {
  struct Case {
    const char* label;
    std::string lines;    // the NAME line and those below it
    std::string charset;  // the header's CHAR
    // Given names, surname and suffix in that order, in UTF-8 whatever charset says.
    WholeName whole;
  };
  // Slashes split the value: in A /B/ C/D the given name is A, the surname B, and the later slash
  // turns into a blank, giving the suffix C D. An underscore comes back as the no-break space C2
  // A0. Some literals are split in two because a hex escape would otherwise swallow a following
  // letter such as e or b.
  const std::vector<Case> cases = {
      {"plain", "1 NAME John Albert /SMITH/\n", "UTF-8", {"John Albert", "SMITH", ""}},
      {"more than five parts, none cut",
       "1 NAME Karl Friedrich Hieronymus Wilhelm Ludwig /von M\xC3\xBCnchhausen/ Jr. II\n", "UTF-8",
       {"Karl Friedrich Hieronymus Wilhelm Ludwig", "von M\xC3\xBCnchhausen", "Jr. II"}},
      {"words longer than 16 letters",
       "1 NAME Maximilianabartholomea /Featherstonehaughcholmondeley/\n", "UTF-8",
       {"Maximilianabartholomea", "Featherstonehaughcholmondeley", ""}},
      {"blanks and commas between words", "1 NAME  John ,  Paul\t/Smith/  \n", "UTF-8",
       {"John Paul", "Smith", ""}},
      {"blanks inside the slashes", "1 NAME John / Smith / Jr.\n", "UTF-8", {"John", "Smith", "Jr."}},
      {"no closing slash", "1 NAME John /Smith\n", "UTF-8", {"John", "Smith", ""}},
      {"a blank after the value", "1 NAME John /Smith/ \n", "UTF-8", {"John", "Smith", ""}},
      {"two blanks between words", "1 NAME John  Paul /Smith/\n", "UTF-8",
       {"John Paul", "Smith", ""}},
      {"a comma alone between words", "1 NAME Smith,John\n", "UTF-8", {"Smith John", "", ""}},
      {"a value of 32 bytes", "1 NAME Abcdefghijk Lmnopqrstu /Vwxyzab/\n", "UTF-8",
       {"Abcdefghijk Lmnopqrstu", "Vwxyzab", ""}},
      {"a value of 33 bytes", "1 NAME Abcdefghijk Lmnopqrstu /Vwxyzabc/\n", "UTF-8",
       {"Abcdefghijk Lmnopqrstu", "Vwxyzabc", ""}},
      {"no given name", "1 NAME /Smith/\n", "UTF-8", {"", "Smith", ""}},
      {"slashes past the second part the suffix", "1 NAME A /B/ C/D\n", "UTF-8", {"A", "B", "C D"}},
      {"a nickname is no given name", "1 NAME William \"Bill\" /Smith/\n", "UTF-8",
       {"William", "Smith", ""}},
      {"pieces name the parts; the prefix is none of them",
       "1 NAME Lt. Karl /Lind/\n2 NPFX Lt.\n2 GIVN Karl Johan\n2 SURN Lind\n", "UTF-8",
       {"Karl Johan", "Lind", ""}},
      {"without slashes the surname and suffix pieces come off the value",
       "1 NAME John Smith Jr.\n2 SURN Smith\n2 NSFX Jr.\n", "UTF-8", {"John", "Smith", "Jr."}},
      {"the suffix piece where the value has none", "1 NAME John /Smith/\n2 NSFX Sr.\n", "UTF-8",
       {"John", "Smith", "Sr."}},
      {"IBM PC characters in UTF-8", "1 NAME Ren\x82 /Bront\x89/\n", "IBMPC",
       {"Ren\xC3\xA9", "Bront\xC3\xAB", ""}},
      {"Windows characters in UTF-8", "1 NAME Ren\xE9 /\xC5ngstr\xF6m/\n", "ANSI",
       {"Ren\xC3\xA9", "\xC3\x85ngstr\xC3\xB6m", ""}},
      {"Latin-1 letters of a UTF-8 file",
       "1 NAME \xC3\x85sa Ren\xC3\xA9" "e /\xC3\x96" "berg/ J\xC3\xBCnior\n", "UTF-8",
       {"\xC3\x85sa Ren\xC3\xA9" "e", "\xC3\x96" "berg", "J\xC3\xBCnior"}},
      {"the same bytes in a Windows file", "1 NAME Ren\xC3\xA9 /Berg/\n", "ANSI",
       {"Ren\xC3\x83\xC2\xA9", "Berg", ""}},
      {"a Latin-1 letter with a mark above it", "1 NAME A\xC3\xA5\xCC\x81sa /Berg/\n", "UTF-8",
       {"A\xC3\xA5\xCC\x81sa", "Berg", ""}},
      {"Latin-1 letters joined by an underscore", "1 NAME Carl_\xC3\x85ke /Berg/\n", "UTF-8",
       {"Carl\xC2\xA0\xC3\x85ke", "Berg", ""}},
      {"the first NAME alone", "1 NAME Anna /Berg/\n1 NAME Annie /Burg/\n", "UTF-8",
       {"Anna", "Berg", ""}},
      {"no NAME", "1 SEX F\n", "UTF-8", {"", "", ""}},
      {"pieces of words two blanks or a tab apart",
       "1 NAME Karl /Lind/\n2 GIVN Karl  Johan\tErik\n2 SURN Lind\n", "UTF-8",
       {"Karl Johan Erik", "Lind", ""}},
      {"a piece joined by an underscore", "1 NAME X /Y/\n2 GIVN Carl_Johan\n2 SURN Lind\n",
       "UTF-8", {"Carl\xC2\xA0Johan", "Lind", ""}},
      {"a surname piece and its prefix apart",
       "1 NAME Jan /van der Berg/\n2 GIVN Jan\n2 SPFX van der\n2 SURN Berg\n", "UTF-8",
       {"Jan", "van der Berg", ""}},
      {"a value continued", "1 NAME Anna Ma\n2 CONC ria /Berg/\n", "UTF-8",
       {"Anna Maria", "Berg", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Opened opened;
    // The row's lines go under person 1, and a fixed person 2 follows, so a row that is read too
    // far would show up in the neighbour's name.
    Open(Gedcom("0 @I1@ INDI\n" + c.lines + "0 @I2@ INDI\n1 NAME Other /Person/\n", c.charset),
         opened);
    const std::optional<WholeName> whole = WholeNameOf(opened.source, SubjectNumber{1});
    // Stops this test before the optional is dereferenced; even the row without a NAME line must
    // give a value, with three empty parts.
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->given, c.whole.given);
    EXPECT_EQ(whole->surname, c.whole.surname);
    EXPECT_EQ(whole->suffix, c.whole.suffix);
    ASSERT_TRUE(WholeNameOf(opened.source, SubjectNumber{2}));
    EXPECT_EQ(WholeNameOf(opened.source, SubjectNumber{2})->given, "Other");
    // The file has two persons, so 3 is just past the end and 0 lies before the first number.
    EXPECT_FALSE(WholeNameOf(opened.source, SubjectNumber{3}));
    EXPECT_FALSE(WholeNameOf(opened.source, SubjectNumber{0}));
  }
}

// Date and place are looked for separately: the first BIRT has only a place and the second has
// both, so the birth takes its date from the second and keeps Uppsala from the first, passing over
// Lund.
TEST(GedcomSource, EventTextsAsWrittenTheFirstOfEach) {
  Opened opened;
  Open(Gedcom("0 @I1@ INDI\n1 NAME Ann /Berg/\n"
              "1 BIRT\n2 PLAC Uppsala, Sweden\n"
              "1 BIRT\n2 DATE ABT 1850\n2 PLAC Lund\n"  // a date where the first had none
              "1 BAPM\n2 DATE 3 MAR 1850\n"
              "1 DEAT\n2 DATE (in the war)\n2 PLAC Near Lützen\n"
              "1 RESI\n2 DATE 1870\n2 PLAC Elsewhere\n"  // no event of these kinds
              "0 @I2@ INDI\n1 NAME Per /Berg/\n1 CHR\n2 DATE 1 JAN 1820\n1 BAPM\n2 DATE 1821\n"
              "0 @F1@ FAM\n1 HUSB @I2@\n1 MARR\n2 DATE 12 JUN 1845\n2 PLAC Lund\n3 CONC  Cathedral\n"
              "0 @F2@ FAM\n1 WIFE @I1@\n"),
       opened);
  const std::optional<PersonEvents> ann = EventsOf(opened.source, SubjectNumber{1});
  ASSERT_TRUE(ann.has_value());
  EXPECT_EQ(ann->birth.date, "ABT 1850");
  EXPECT_EQ(ann->birth.place, "Uppsala, Sweden");
  // Person 1 has no CHR, so the christening comes from BAPM, which has a date but no PLAC.
  EXPECT_EQ(ann->christening.date, "3 MAR 1850");
  EXPECT_EQ(ann->christening.place, "");
  EXPECT_EQ(ann->death.date, "(in the war)");
  EXPECT_EQ(ann->death.place, "Near L\xC3\xBCtzen");
  const std::optional<PersonEvents> per = EventsOf(opened.source, SubjectNumber{2});
  ASSERT_TRUE(per.has_value());
  EXPECT_EQ(per->christening.date, "1 JAN 1820");  // CHR before BAPM
  EXPECT_EQ(per->birth.date, "");
  EXPECT_FALSE(EventsOf(opened.source, SubjectNumber{3}));

  const std::optional<EventTexts> wedding = MarriageEventsOf(opened.source, 1);
  ASSERT_TRUE(wedding.has_value());
  EXPECT_EQ(wedding->date, "12 JUN 1845");
  // One blank parts the CONC tag from its value and the second belongs to the value, so Lund and
  // the continued text join with a blank between them.
  EXPECT_EQ(wedding->place, "Lund Cathedral");
  ASSERT_TRUE(MarriageEventsOf(opened.source, 2));
  // The second family has no MARR at all, yet it is a marriage with a number: the optional holds a
  // value and its texts are empty.
  EXPECT_EQ(MarriageEventsOf(opened.source, 2)->date, "");
  EXPECT_FALSE(MarriageEventsOf(opened.source, 3));
  EXPECT_FALSE(MarriageEventsOf(opened.source, 0));
  // The image keeps its own date text.
  EXPECT_EQ(EventDate(opened.db, 1, 0), "circa 1850");
}

// Texts of a file read in another set, or turned from UTF-16, are those of
// the file read, and stay so when the source is moved.
TEST(GedcomSource, TextsOfAnyFileStayWithTheSource) {
  const std::string records =
      "0 @I1@ INDI\n1 NAME Ren\xC3\xA9 /Bront\xC3\xAB/\n1 BIRT\n2 DATE 1 JAN 1850\n"
      "2 PLAC Lund\n0 @F1@ FAM\n1 HUSB @I1@\n1 MARR\n2 PLAC Malm\xC3\xB6\n";
  struct Case {
    const char* label;
    std::string file;
  };
  // The same person and marriage in three encodings, so one set of expected texts serves all rows;
  // in the IBM PC row the bytes 82, 89 and 94 stand for the letters that UTF-8 writes as C3 A9, C3
  // AB and C3 B6.
  const std::vector<Case> cases = {
      {"UTF-8", Gedcom(records)},
      {"UTF-16", Utf16(Gedcom(records), /*big_endian=*/false, /*bom=*/true)},
      {"IBM PC", Gedcom("0 @I1@ INDI\n1 NAME Ren\x82 /Bront\x89/\n1 BIRT\n2 DATE 1 JAN 1850\n"
                        "2 PLAC Lund\n0 @F1@ FAM\n1 HUSB @I1@\n1 MARR\n2 PLAC Malm\x94\n",
                        "IBMPC")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Opened opened;
    Open(c.file, opened);
    const GedcomSource source = std::move(opened.source);
    // Assigning a fresh source clears out whatever the moved-from object still held, so a text
    // that pointed into that object, rather than into what moved along, would not survive to the
    // checks below.
    opened.source = GedcomSource();
    const std::optional<WholeName> name = WholeNameOf(source, SubjectNumber{1});
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(name->given, "Ren\xC3\xA9");
    EXPECT_EQ(name->surname, "Bront\xC3\xAB");
    const std::optional<PersonEvents> events = EventsOf(source, SubjectNumber{1});
    ASSERT_TRUE(events.has_value());
    EXPECT_EQ(events->birth.date, "1 JAN 1850");
    EXPECT_EQ(events->birth.place, "Lund");
    ASSERT_TRUE(MarriageEventsOf(source, 1));
    EXPECT_EQ(MarriageEventsOf(source, 1)->place, "Malm\xC3\xB6");
  }
}

// The file cut short by another program after it was read (while a prompt
// waits): its texts are gone with it, which is the disk read error, not
// a name of zeros.
TEST(GedcomSource, AFileCutShortUnderItsTextsIsTheDiskReadError) {
  const std::string path = MakeTempDir("gedcom-cut") + "/TREE.GED";
  const std::string file = Gedcom("0 @I1@ INDI\n1 NAME Anna /Berg/\n1 BIRT\n2 PLAC Lund\n"
                                  "0 @F1@ FAM\n1 WIFE @I1@\n1 MARR\n2 PLAC Lund\n");
  struct Case {
    const char* label;
    std::function<void(const GedcomSource&)> read;
  };
  // The results are dropped, since only the way the read ends matters. SubjectIndex counts from 0
  // and SubjectNumber from 1, so all the person rows read the same person.
  const std::vector<Case> cases = {
      {"a name", [](const GedcomSource& source) { WholeNameOf(source, SubjectNumber{1}); }},
      {"a person's texts", [](const GedcomSource& source) { EventsOf(source, SubjectNumber{1}); }},
      {"a marriage's texts", [](const GedcomSource& source) { MarriageEventsOf(source, 1); }},
      {"a cross-reference", [](const GedcomSource& source) { XrefOf(source, SubjectIndex{0}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Every row uses the same path, and the row before left the file at length 0, so it is written
    // anew before each opening.
    WriteFile(path, file);
    Database db;
    GedcomSource source;
    ASSERT_TRUE(OpenDatabaseFile(path, db, source).opened);
    // The order matters: the file must be whole while it is opened and empty before the first text
    // is asked for. truncate shortens the existing file in place instead of putting a new one
    // under its name.
    ASSERT_EQ(truncate(path.c_str(), 0), 0);
    // Stays 0 when the read returns normally, so a lookup that fails to end the program is caught
    // by the comparison with 100.
    int status = 0;
    try {
      c.read(source);
    } catch (const ProgramEnd& end) {
      status = end.status;
    }
    EXPECT_EQ(status, 100);
  }
}

TEST(GedcomSource, HeaderWordsAndCounts) {
  Opened opened;
  Open("0 HEAD\n1 SOUR PAF\n2 VERS 5.2.18.0\n2 NAME Personal Ancestral File\n"
       "1 GEDC\n2 VERS 5.5\n2 FORM LINEAGE-LINKED\n1 CHAR ANSEL\n"
       "0 @I1@ INDI\n1 NAME A /B/\n0 @I2@ INDI\n0 @F1@ FAM\n1 HUSB @I1@\n"
       "garbage\n0 TRLR\n",
       opened);
  const GedcomSource& source = opened.source;
  EXPECT_TRUE(source.gedcom);
  // The value of the SOUR line itself, not the longer NAME below it.
  EXPECT_EQ(source.header.source, "PAF");
  EXPECT_EQ(source.header.source_version, "5.2.18.0");
  EXPECT_EQ(source.header.gedcom_version, "5.5");
  EXPECT_EQ(source.header.charset, "ANSEL");
  // The second INDI counts although it has no lines of its own.
  EXPECT_EQ(source.individuals, 2u);
  EXPECT_EQ(source.families, 1u);
  // The line "garbage" has no level number; it is passed over and counted, and the file still
  // opens.
  EXPECT_EQ(source.lines_passed_over, 1u);
  EXPECT_EQ(source.index, nullptr);

  // A file without them (GEDCOM 7 has no CHAR) leaves them empty.
  Opened bare;
  Open("0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n0 TRLR\n", bare);
  EXPECT_EQ(bare.source.header.source, "");
  EXPECT_EQ(bare.source.header.gedcom_version, "");
  EXPECT_EQ(bare.source.header.charset, "");
}

TEST(GedcomSource, AnEdbDatabaseHasNone) {
  Opened opened;
  const std::vector<uint8_t> edb = BuildEdb(SampleFamily());
  // The string is built from an iterator pair, so zero bytes in the image are kept. The name
  // replaces the default TREE.GED, which would mark the file as GEDCOM.
  Open(std::string(edb.begin(), edb.end()), opened, "FAMILY.EDB");
  const GedcomSource& source = opened.source;
  EXPECT_FALSE(source.gedcom);
  // The numbers are ones that a GEDCOM file could answer; here the lookups must return nothing
  // instead of failing, so callers may ask without testing the gedcom flag first.
  EXPECT_FALSE(WholeNameOf(source, SubjectNumber{1}));
  EXPECT_FALSE(EventsOf(source, SubjectNumber{1}));
  EXPECT_FALSE(MarriageEventsOf(source, 1));
  EXPECT_EQ(source.header.source, "");
}

}  // namespace
}  // namespace gedcom_test
