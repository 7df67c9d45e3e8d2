// The marriage index in its blocks, and the marriage year of a couple, on
// database images written by the test writer.
#include "chart/marriage_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/program_end.h"
#include "support/edb_writer.h"

namespace {

struct Fixture {
  Database db;
  ChartState state;
};

// Opens the image and collects its marriages.
void Collect(Fixture& f, const EdbDatabase& edb) {
  OpenDatabaseImage(f.db, BuildEdb(edb));
  CollectMarriages(f.state, f.db);
}

EdbMarriage Marriage(uint16_t husband, uint16_t wife) {
  EdbMarriage m;
  m.husband = husband;
  m.wife = wife;
  return m;
}

EdbMarriage Married(uint16_t husband, uint16_t wife, int year, int month = 6, int day = 1) {
  EdbMarriage m = Marriage(husband, wife);
  m.Married(PackDate(year, month, day));
  return m;
}

// The bytes of marriage number m as they lie in the image.
std::vector<uint8_t> RecordBytes(const Database& db, uint32_t m) {
  auto start = db.contents.begin() + db.areas.MarriageArea + (m - 1) * MarriageRecordSize;
  return {start, start + MarriageRecordSize};
}

std::vector<uint8_t> BufferBytes(const ChartState& state) {
  return {state.marriage.bytes.begin(), state.marriage.bytes.end()};
}

TEST(MarriageYear, Cases) {
  struct Case {
    const char* what;
    std::vector<EdbMarriage> marriages;
    uint16_t father, mother;
    int16_t child_year, year;
  };
  EdbMarriage banns_only = Marriage(1, 2);
  banns_only.slots[0] = EdbEvent{PackDate(1901, 5, 4), {}};
  banns_only.slot1_is_type26 = true;
  EdbMarriage wedding_in_slot2 = Marriage(1, 2);  // code 2 of slot 2 is type 24
  wedding_in_slot2.slot2_code = 2;
  wedding_in_slot2.slots[1] = EdbEvent{PackDate(1901, 5, 4), {}};

  const Case cases[] = {
      {"dated", {Married(1, 2, 1935)}, 1, 2, 1950, 1935},
      {"circa", {Marriage(9, 9), Married(1, 2, 1850, 6, 31)}, 1, 2, 1870, 1850},
      {"double date: the year before the slash", {Married(1, 2, 1750, 2, 12)}, 1, 2, 1770,
       1749},
      {"two marriages, the lower decides though undated",
       {Marriage(1, 2), Married(1, 2, 1935)}, 1, 2, 1950, 0},
      {"two marriages, both dated", {Married(1, 2, 1920), Married(1, 2, 1935)}, 1, 2, 1950,
       1920},
      {"the mother's other husband is passed over",
       {Married(3, 2, 1901), Married(1, 4, 1902), Married(1, 2, 1903)}, 1, 2, 1950, 1903},
      {"only event type 26: no year, child year unused", {banns_only}, 1, 2, 1950, 0},
      {"only event type 24: no year", {wedding_in_slot2}, 1, 2, 1950, 0},
      {"a date without a year number gives the child year", {Married(1, 2, 850, 3, 0)}, 1,
       2, 1880, 1880},
      {"... which may be 0", {Married(1, 2, 850, 3, 0)}, 1, 2, 0, 0},
      {"year 0 gives the child year", {Married(1, 2, 0, 7, 0)}, 1, 2, 27, 27},
      {"father 0 matches a husband of 0", {Married(0, 2, 1925)}, 0, 2, 1950, 1925},
      {"father 0 does not match a recorded husband", {Married(1, 2, 1925)}, 0, 2, 1950, 0},
      {"no marriage of the couple", {Married(1, 2, 1925)}, 1, 3, 1950, 0},
      {"mother 0 matches nothing", {Married(1, 0, 1925)}, 1, 0, 1950, 0},
      {"mother above every wife", {Married(1, 2, 1925)}, 1, 60000, 1950, 0},
      {"no marriages at all", {}, 1, 2, 1950, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    EdbDatabase edb;
    edb.marriages = c.marriages;
    Collect(f, edb);
    EXPECT_EQ(FindMarriageYear(f.state, f.db, SubjectNumber{c.father}, SubjectNumber{c.mother},
                               c.child_year),
              c.year);
  }
}

// The blocks: always one more than MarriageCount div 4096, the last one
// empty when the count is a multiple of 4,096.
TEST(MarriageIndex, Blocks) {
  struct Case {
    uint32_t count;
    size_t blocks;
  };
  const Case cases[] = {{0, 1}, {1, 1}, {4095, 1}, {4096, 2}, {4097, 2}, {65535, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " marriages");
    Fixture f;
    EdbDatabase edb;
    // Wife 100 + m mod 1000, husband m: every couple distinct, wives shared.
    for (uint32_t m = 1; m <= c.count; ++m) {
      edb.marriages.push_back(Married(static_cast<uint16_t>(m),
                                      static_cast<uint16_t>(100 + m % 1000), 1000 + m % 1000));
    }
    Collect(f, edb);
    const MarriageIndex& index = f.state.marriages;
    ASSERT_EQ(index.blocks.size(), c.blocks);
    EXPECT_EQ(index.LastBlock, static_cast<int16_t>(c.blocks - 1));
    for (uint32_t m = 1; m <= c.count; ++m) {
      ASSERT_EQ((*index.blocks[(m - 1) / 4096])[(m - 1) % 4096], 100 + m % 1000) << m;
    }
    // The first, the last, and those at the block seams are found.
    for (uint32_t m : {1u, 4095u, 4096u, 4097u, 32767u, 32768u, 65535u}) {
      if (m > c.count) continue;
      SCOPED_TRACE("marriage " + std::to_string(m));
      EXPECT_EQ(FindMarriageYear(f.state, f.db, SubjectNumber{static_cast<uint16_t>(m)},
                                 SubjectNumber{static_cast<uint16_t>(100 + m % 1000)}, 1990),
                1000 + m % 1000);
    }
  }
}

TEST(MarriageIndex, EntryOfMarriage4097IsTheFirstOfBlock1) {
  Fixture f;
  EdbDatabase edb;
  edb.marriages.assign(4096, Marriage(1, 2));
  edb.marriages.push_back(Married(3, 4, 1900));
  Collect(f, edb);
  EXPECT_EQ((*f.state.marriages.blocks[1])[0], 4);
  EXPECT_EQ(FindMarriageYear(f.state, f.db, SubjectNumber{3}, SubjectNumber{4}, 1950), 1900);
}

// Exactly the records whose Wife is the mother are read, in marriage-number
// order, up to the first naming the father too; the buffer keeps the last.
TEST(MarriageIndex, ReadsOnlyTheMothersMarriages) {
  Fixture f;
  EdbDatabase edb;
  edb.marriages = {Married(1, 7, 1901), Married(2, 8, 1902), Married(3, 7, 1903),
                   Married(9, 8, 1904), Married(4, 0, 1905)};
  Collect(f, edb);

  EXPECT_EQ(FindMarriageYear(f.state, f.db, SubjectNumber{9}, SubjectNumber{7}, 1950), 0);
  EXPECT_EQ(BufferBytes(f.state), RecordBytes(f.db, 3));
  EXPECT_EQ(FindMarriageYear(f.state, f.db, SubjectNumber{2}, SubjectNumber{8}, 1950), 1902);
  EXPECT_EQ(BufferBytes(f.state), RecordBytes(f.db, 2));

  // Mother 0: nothing is read, though marriage 5 names husband 4 and no wife.
  f.state.marriage.bytes.fill(0xEE);
  EXPECT_EQ(FindMarriageYear(f.state, f.db, SubjectNumber{4}, SubjectNumber{0}, 1950), 0);
  EXPECT_TRUE(std::all_of(f.state.marriage.bytes.begin(), f.state.marriage.bytes.end(),
                          [](uint8_t b) { return b == 0xEE; }));
  // A mother with no marriage: nothing is read either.
  EXPECT_EQ(FindMarriageYear(f.state, f.db, SubjectNumber{4}, SubjectNumber{5}, 1950), 0);
  EXPECT_EQ(f.state.marriage.bytes[0], 0xEE);
}

// The chains of each wife give what a scan of every entry from marriage 1
// gives, on a mixed-up set of couples (years tell the records apart).
TEST(MarriageIndex, SameAnswerAsAFullScan) {
  EdbDatabase edb;
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<uint16_t>((seed >> 16) % n);
  };
  for (int m = 1; m <= 300; ++m) edb.marriages.push_back(Married(next(7), next(8), 1000 + m));
  Fixture f;
  Collect(f, edb);
  for (uint16_t father = 0; father <= 7; ++father) {
    for (uint16_t mother = 0; mother <= 9; ++mother) {
      int16_t expected = 0;
      if (mother != 0) {
        for (size_t m = 1; m <= edb.marriages.size(); ++m) {
          const EdbMarriage& r = edb.marriages[m - 1];
          if (r.wife == mother && r.husband == father) {
            expected = static_cast<int16_t>(1000 + m);
            break;
          }
        }
      }
      SCOPED_TRACE(std::to_string(father) + " and " + std::to_string(mother));
      EXPECT_EQ(
          FindMarriageYear(f.state, f.db, SubjectNumber{father}, SubjectNumber{mother}, 1990),
          expected);
    }
  }
}

// A MarriageCount reaching past the end of the file: the collection ends the
// program with the disk read error.
TEST(MarriageIndex, CountPastTheEndOfTheFile) {
  Fixture f;
  EdbDatabase edb;
  edb.marriages = {Married(1, 2, 1900), Married(3, 4, 1901)};
  edb.marriage_count = 3;
  OpenDatabaseImage(f.db, BuildEdb(edb));
  try {
    CollectMarriages(f.state, f.db);
    FAIL() << "no read error";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, kStatusDiskReadError);
  }
}

}  // namespace
