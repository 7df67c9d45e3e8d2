/*
 * Builds a made-up population as GEDCOM text in one string, the same on every run because the
 * choices come from an integer hash and not from a random generator. Generations are counted back
 * from 0, the youngest, while record numbers grow from the oldest, so the numbering functions turn
 * one order into the other. Each pass of the main loop writes the persons of one generation, then
 * its couples, whose children it finds by computing the parents of every person of the next
 * younger generation.
 */
#include "large_gedcom.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kPerGeneration = 25000;  // even: husband 2j, wife 2j + 1
constexpr int kCouples = kPerGeneration / 2;

constexpr const char* kGiven[] = {"John", "Mary", "William", "Elizabeth", "James", "Sarah",
                                  "Thomas", "Anna", "Robert", "Margaret", "Henry", "Ellen"};
constexpr const char* kSurnames[] = {"Smith", "Andersson", "Miller", "Johansson", "Brown",
                                     "Lindqvist", "Taylor", "Berg", "Wilson", "Holm"};
constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

uint32_t Mix(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

// Generation 0 is the youngest; the file lists the oldest first.
int PersonNumber(int generations, int generation, int i) {
  // With 40 generations, person 12500 of generation 26 gets (39 - 26) * 25000 + 12500 + 1 =
  // 337501.
  return (generations - 1 - generation) * kPerGeneration + i + 1;
}
int FamilyNumber(int generations, int generation, int j) {  // the couple j of `generation`
  return (generations - 1 - generation) * kCouples + j + 1;
}

// The couple of generation + 1 whose child person i of `generation` is:
// near his own place, some hundreds of persons either way.
int ParentsOf(int generation, int i) {
  constexpr uint32_t kReach = 300;
  // The remainder is 0 to 600, so the offset is -300 to 300.
  const int offset =
      static_cast<int>(Mix(static_cast<uint32_t>(generation * kPerGeneration + i)) % (2 * kReach + 1)) -
      static_cast<int>(kReach);
  int j = (i + offset) / 2;
  if (j < 0) j = 0;
  // Person 24999 with offset 300 would get couple 12649, past the last one, 12499.
  if (j >= kCouples) j = kCouples - 1;
  return j;
}

// The remainders shift the 27 years between generations by up to 8, so a parent is 19 to 35 years
// older than his child.
int BirthYear(int generation, int i) { return 2700 - 27 * generation - i % 9; }

void AppendDate(std::string& out, int year, uint32_t seed) {
  // Days stop at 28 to exist in every month; seed 59 gives 4 MAR.
  out += std::to_string(1 + seed % 28);
  out += ' ';
  out += kMonths[seed / 28 % 12];
  out += ' ';
  out += std::to_string(year);
  out += '\n';
}

}  // namespace

std::string LargeGedcom(int generations) {
  const auto PersonNumber = [&](int generation, int i) {
    return ::PersonNumber(generations, generation, i);
  };
  const auto FamilyNumber = [&](int generation, int j) {
    return ::FamilyNumber(generations, generation, j);
  };
  const int kGenerations = generations;
  std::string out;
  out.reserve((size_t{170} << 20) / 40 * static_cast<size_t>(generations));
  out += "0 HEAD\n1 SOUR KORVA_BENCH\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n";
  std::vector<std::vector<int>> children(kCouples);
  for (int g = kGenerations - 1; g >= 0; --g) {
    for (int i = 0; i < kPerGeneration; ++i) {
      const uint32_t seed = Mix(static_cast<uint32_t>(PersonNumber(g, i)));
      const bool female = i % 2 == 1;
      out += "0 @I" + std::to_string(PersonNumber(g, i)) + "@ INDI\n1 NAME ";
      // Men's names stand at the even places of the table, women's at the odd ones.
      out += kGiven[(seed % 6) * 2 + (female ? 1 : 0)];
      out += " /";
      out += kSurnames[seed / 7 % 10];
      out += "/\n1 SEX ";
      out += female ? "F\n" : "M\n";
      out += "1 BIRT\n2 DATE ";
      AppendDate(out, BirthYear(g, i), seed);
      if (g + 1 < kGenerations)
        out += "1 FAMC @F" + std::to_string(FamilyNumber(g + 1, ParentsOf(g, i))) + "@\n";
      if (g > 0) out += "1 FAMS @F" + std::to_string(FamilyNumber(g, i / 2)) + "@\n";
    }
    if (g == 0) break;
    // The couples of this generation, with their children of the next.
    for (auto& list : children) list.clear();
    // The arguments must match those of the FAMC line, or the CHIL and FAMC pointers would
    // disagree.
    for (int i = 0; i < kPerGeneration; ++i) children[ParentsOf(g - 1, i)].push_back(i);
    for (int j = 0; j < kCouples; ++j) {
      out += "0 @F" + std::to_string(FamilyNumber(g, j)) + "@ FAM\n";
      out += "1 HUSB @I" + std::to_string(PersonNumber(g, 2 * j)) + "@\n";
      out += "1 WIFE @I" + std::to_string(PersonNumber(g, 2 * j + 1)) + "@\n";
      for (const int child : children[j])
        out += "1 CHIL @I" + std::to_string(PersonNumber(g - 1, child)) + "@\n";
      out += "1 MARR\n2 DATE ";
      AppendDate(out, BirthYear(g, 2 * j) + 24, Mix(static_cast<uint32_t>(j + g)));
    }
  }
  out += "0 TRLR\n";
  return out;
}
