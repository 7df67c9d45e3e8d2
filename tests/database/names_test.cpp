// Name texts in the name area (7-bit codes, bit 7 ends a text, at most 16
// characters, read byte by byte so a name may end with the file) and the
// whole name, surname and given names joined from the five parts.
#include "database/names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/program_end.h"
#include "support/edb_writer.h"

namespace {

// A database with no subjects whose name area is `name_bytes`, which are
// also the last bytes of the file.
Database NameAreaOf(const std::vector<uint8_t>& name_bytes) {
  EdbDatabase description;
  description.name_count = static_cast<uint16_t>((name_bytes.size() + 7) / 8);
  description.trailing = name_bytes;
  Database db;
  OpenDatabaseImage(db, BuildEdb(description));
  return db;
}

struct TextCase {
  const char* name;
  std::vector<uint8_t> bytes;
  std::string expected;
};

TEST(NameTextTest, DecodesTheNameCoding) {
  const std::vector<TextCase> cases = {
      {"SMITH", {0x53, 0x4D, 0x49, 0x54, 0xC8}, "SMITH"},
      {"one character", {0xC1, 0x42, 0xC3}, "A"},
      {"underscore alone is a blank", {0xDF}, " "},
      {"code 1 is a-ring", {0x81}, "\x86"},
      {"underscore inside", {0x4A, 0x5F, 0x44, 0xC5}, "J DE"},
      {"codes 10 and 13 are question marks", {0x0A, 0x8D}, "??"},
      {"code 20 is capital U-umlaut", {0x94}, "\x9A"},
      {"code 0 stays a character 0", {0x41, 0x00, 0xC2}, std::string("A\0B", 3)},
      {"other codes unchanged", {0x20, 0x7E, 0xFF}, " ~\x7F"},
      {"runs on into the next unit", {'M', 'a', 'x', 'i', 'm', 'i', 'l', 'i', 'a', 'n', 0xE1},
       "Maximilian" "a"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NameText(NameAreaOf(c.bytes), 1), c.expected);
  }
}

TEST(NameTextTest, EveryNameCodeGivesItsLetter) {
  // Codes 1 to 31, each alone with the end mark.
  const std::string expected =
      "\x86\x8F\x87\x80\x91\x92\x98\xA5\xA0?\x82\xA1?\xA2\xA3"
      "\x84\x89\x8B\x94\x9A\x83\x88\x8C\x93\x96\x85\x8A\x8D\x95\x97\xA4";
  std::vector<uint8_t> bytes;
  for (uint8_t code = 1; code <= 31; ++code) {
    bytes.push_back(code | 0x80);
    bytes.resize(bytes.size() + 7, 0);  // each at a unit of its own
  }
  Database db = NameAreaOf(bytes);
  for (uint16_t code = 1; code <= 31; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(NameText(db, code), expected.substr(code - 1, 1));
  }
}

TEST(NameTextTest, ReferencesCountUnitsFromOne) {
  Database db = NameAreaOf({'A' | 0x80, 0, 0, 0, 0, 0, 0, 0, 'B' | 0x80});
  EXPECT_EQ(NameText(db, 1), "A");
  EXPECT_EQ(NameText(db, 2), "B");
}

TEST(NameTextTest, ReferenceZeroReadsNothing) {
  Database empty;  // not even a header: any read would end the program
  EXPECT_EQ(NameText(empty, 0), "");
}

TEST(NameTextTest, SixteenCharactersAtMostAndNothingReadBeyond) {
  // Sixteen bytes without an end mark, and the file ends right after them.
  std::vector<uint8_t> sixteen(16, 'x');
  EXPECT_EQ(NameText(NameAreaOf(sixteen), 1), std::string(16, 'x'));
  // A seventeenth byte with the end mark is not part of the text.
  std::vector<uint8_t> seventeen(16, 'y');
  seventeen.push_back('Z' | 0x80);
  EXPECT_EQ(NameText(NameAreaOf(seventeen), 1), std::string(16, 'y'));
}

TEST(NameTextTest, NameEndingWithTheFileReadsFine) {
  Database db = NameAreaOf({'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 0x53, 0x4D, 0x49, 0x54, 0xC8});
  ASSERT_EQ(db.contents.back(), 0xC8);
  EXPECT_EQ(NameText(db, 2), "SMITH");
}

TEST(NameTextTest, RunningPastTheFileIsTheDiskReadError) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    uint16_t reference;
  };
  const std::vector<Case> cases = {
      {"text without its end", {'A', 'B', 'C'}, 1},
      {"reference past the area and the file", {'A' | 0x80}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Database db = NameAreaOf(c.bytes);
    try {
      NameText(db, c.reference);
      ADD_FAILURE() << "read past the end of the file";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status, 100);
      EXPECT_EQ(end.message.rfind("Runtime error 100: ", 0), 0u) << end.message;
    }
  }
}

// --- Joining the five parts -----------------------------------------------------

struct JoinCase {
  const char* name;
  std::vector<std::string> parts;
  uint8_t name_order;
  std::string whole, surname, given;
  std::string first_given;  // the first word of `given`
};

TEST(NameJoinTest, PartsKeepTheirPlacesAndLoseTrailingBlanks) {
  const std::vector<JoinCase> cases = {
      {"empty part between", {"John", "", "Smith", "", ""}, 0, "John  Smith", "", "John  Smith", "John"},
      {"leading blank stays", {"", "John", "", "", "Smith"}, 15, " John   Smith", "Smith", " John", ""},
      {"all parts empty", {"", "", "", "", ""}, 5, "", "", "", ""},
      {"order 13: part 4", {"Anna", "Maria", "", "Berg", ""}, 13, "Anna Maria  Berg", "Berg",
       "Anna Maria", "Anna"},
      {"order 0: no surname", {"Anna", "Berg"}, 0, "Anna Berg", "", "Anna Berg", "Anna"},
      {"order 1: surname first", {"Berg", "Anna"}, 1, "Berg Anna", "Berg", "Anna", "Anna"},
      {"order 5: all surname", {"de", "la", "Cruz"}, 5, "de la Cruz", "de la Cruz", "", ""},
      {"order 8: parts 2 to 4", {"Jan", "van", "der", "Berg", "Kees"}, 8, "Jan van der Berg Kees",
       "van der Berg", "Jan Kees", "Jan"},
      {"blank inside a part", {"Anna Maria", "\x86" "berg"}, 6, "Anna Maria \x86" "berg",
       "\x86" "berg", "Anna Maria", "Anna"},
  };
  EdbDatabase description;
  for (const JoinCase& c : cases) {
    EdbPerson person;
    person.name_parts = c.parts;
    person.name_order = c.name_order;
    description.persons.push_back(person);
  }
  Database db;
  OpenDatabaseImage(db, BuildEdb(description));
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    SubjectRecord record;
    ReadSubject(db, record, SubjectIndex{static_cast<uint16_t>(i)});
    EXPECT_EQ(SubjectName(db, record), cases[i].whole);
    EXPECT_EQ(SurnameText(db, record), cases[i].surname);
    EXPECT_EQ(GivenNamesText(db, record), cases[i].given);
    // Both at once, from one decoding of the parts.
    uint8_t chars[kMaxJoinedLength];
    NameWord first;
    const int length = DecodeWholeName(db, record, chars, first);
    const auto text = [&](int start, int count) {
      return std::string(reinterpret_cast<const char*>(chars) + start, static_cast<size_t>(count));
    };
    EXPECT_EQ(text(0, length), cases[i].whole);
    EXPECT_EQ(text(first.start, first.length), cases[i].first_given);
    // The chart's text: the first word alone.
    uint8_t word[kMaxJoinedLength];
    const int word_length = DecodeFirstGivenName(db, record, word);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(word), static_cast<size_t>(word_length)),
              cases[i].first_given);
  }
}

// The first given word is read from its part alone, but a later given part
// that reaches past the end of the file still ends the program, as reading
// all given names does; a surname part is not read for it.
TEST(NameJoinTest, FirstGivenWordFailsWhereTheGivenNamesFail) {
  struct Case {
    const char* name;
    int part;      // the part whose reference points past the end
    bool fails;
  };
  const std::vector<Case> cases = {
      {"second given part", 2, true},
      {"third given part", 3, true},
      {"surname part", 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EdbDatabase description;
    EdbPerson person;
    person.name_parts = {"Anna", "Maria", "Lena", "Berg"};
    person.name_order = 13;  // part 4 the surname
    const int at = 47 + 2 * (c.part - 1);  // the part's reference, high byte first
    person.poke = {{at, 0xFF}, {at + 1, 0xFF}};
    description.persons.push_back(person);
    Database db;
    OpenDatabaseImage(db, BuildEdb(description));
    SubjectRecord record;
    ReadSubject(db, record, SubjectIndex{0});
    uint8_t word[kMaxJoinedLength];
    try {
      const int length = DecodeFirstGivenName(db, record, word);
      EXPECT_FALSE(c.fails) << "read past the end of the file";
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(word), static_cast<size_t>(length)),
                "Anna");
    } catch (const ProgramEnd& end) {
      EXPECT_TRUE(c.fails);
      EXPECT_EQ(end.status, 100);
    }
  }
}

TEST(NameOrderMaskTest, EveryCodeNamesARunOfParts) {
  const uint8_t expected[16] = {0, 16, 24, 28, 30, 31, 8, 12, 14, 15, 4, 6, 7, 2, 3, 1};
  for (uint8_t code = 0; code < 16; ++code) {
    SCOPED_TRACE(code);
    SubjectRecord record;
    record.bytes[46] = static_cast<uint8_t>(0xE0 | code);  // the other bits must not count
    EXPECT_EQ(NameOrderMask(record), expected[code]);
  }
}

}  // namespace
