/*
 * Builds the family in memory as two lists, persons and marriages, that refer to each other only
 * by position. A person's number is its place in the list counted from 1, and children stand
 * before their parents, so father and mother numbers often point at entries pushed later. The
 * marriages use the same numbers. Inserting, removing or moving a person therefore shifts the
 * number of each one after it and needs new numbers in both lists.
 */
#include "support/sample_family.h"

#include <utility>
#include <vector>

namespace {

// Name order codes used below.
constexpr uint8_t kSurnamePart2 = 6;   // given name, surname
// The order code has to fit the number of name parts: this one goes with three parts, the other
// two with two.
constexpr uint8_t kSurnamePart3 = 10;  // two given names, surname
constexpr uint8_t kSurnamePart1 = 1;   // surname, given name

// A parent left at 0 names nobody, since numbers start at 1. The record comes back by value, so a
// birth or christening date can be chained onto the call.
EdbPerson Person(std::vector<std::string> parts, uint8_t name_order, bool female,
                 uint16_t father = 0, uint16_t mother = 0) {
  EdbPerson person;
  person.name_parts = std::move(parts);
  person.name_order = name_order;
  person.female = female;
  person.father = father;
  person.mother = mother;
  return person;
}

// Takes person numbers, husband first; a marriage without a chained date stays undated.
EdbMarriage Marriage(uint16_t husband, uint16_t wife) {
  EdbMarriage marriage;
  marriage.husband = husband;
  marriage.wife = wife;
  return marriage;
}

// Named values for the female flag, so that each person's line below can be read without looking
// up the parameter.
constexpr bool kMan = false;
constexpr bool kWoman = true;

}  // namespace

// Names are code page 437: \x86 å, \x8F Å, \x84 ä, \x94 ö, \x87 ç, \x82 é,
// \x8A è. Subject numbers are positions, counted from 1 in the order below.
EdbDatabase SampleFamily() {
  EdbDatabase db;
  db.data_version = 3;
  // The births of persons 17 (1751) and 19 (1748) lie before this year and early in their own
  // year, which is what gets them written with two years.
  db.double_date_year = 1752;
  auto& p = db.persons;

  // Generation 1.
  p.push_back(Person({"\x8Fsa", "Ingrid", "Lindqvist"}, kSurnamePart3, kWoman, 2, 3)
                  .Birth(PackDate(1905, 4, 3)));  // 1
  // Generation 2: Erik and Sofie are first cousins.
  p.push_back(Person({"Erik", "Johan", "Lindqvist"}, kSurnamePart3, kMan, 4, 5)
                  .Birth(PackDate(1874, 6, 12)));  // 2
  p.push_back(Person({"Sofie", "Str\x94m"}, kSurnamePart2, kWoman, 6, 7)
                  .Christening(PackDate(1878, 9, 21)));  // 3
  // Generation 3: Johan and Karin are brother and sister.
  p.push_back(Person({"Johan", "Lindqvist"}, kSurnamePart2, kMan, 8, 9)
                  .Birth(PackMarkedYear(1843, DateMarker::kYearAlone)));  // 4
  // The literal is split after \x8F because a hex escape takes in every hex digit that follows,
  // and the b and e of "berg" are hex digits. "\x8Fsa" needs no split, as s is none.
  p.push_back(Person({"M\x84rta", "\x8F" "berg"}, kSurnamePart2, kWoman)
                  .Birth(PackDate(1849, 3, 2)));  // 5
  p.push_back(Person({"Gustaf", "Str\x94m"}, kSurnamePart2, kMan, 10, 11)
                  .Birth(PackMarkedYear(1845, DateMarker::kCirca)));  // 6
  p.push_back(Person({"Karin", "Lindqvist"}, kSurnamePart2, kWoman, 8, 9)
                  .Birth(PackDate(1851, 7, 14)));  // 7
  // Generation 4.
  p.push_back(Person({"Per", "Lindqvist"}, kSurnamePart2, kMan, 12, 13)
                  .Birth(PackDate(1815, 11, 24)));  // 8
  // Only the father is given, so this line goes on through Olof (14) alone.
  p.push_back(Person({"Brita", "H\x86kansson"}, kSurnamePart2, kWoman, 14));  // 9, no dates
  p.push_back(Person({"Anders", "Str\x94m"}, kSurnamePart2, kMan));  // 10, no dates
  p.push_back(Person({"Aim\x82" "e", "Dubois"}, kSurnamePart2, kWoman, 15, 16)
                  .Birth(PackMarkedYear(1820, DateMarker::kEstimated)));  // 11
  // Generation 5.
  p.push_back(Person({"Nils", "Lindqvist"}, kSurnamePart2, kMan, 17, 18)
                  .Birth(PackDate(1783, 1, 5)));  // 12
  p.push_back(Person({"Ingeborg", "Sj\x94str\x94m"}, kSurnamePart2, kWoman)
                  .Birth(PackMarkedYear(1790, DateMarker::kBefore)));  // 13
  p.push_back(Person({"Olof", "H\x86kansson"}, kSurnamePart2, kMan, 19)
                  .Birth(PackMarkedYear(1780, DateMarker::kAfter)));  // 14
  p.push_back(Person({"Dubois", "Fran\x87ois"}, kSurnamePart1, kMan)
                  .Birth(PackDate(1788, 8, 30)));  // 15
  // The blank belongs to the first part, so there are still two parts and the two-part order code
  // fits.
  p.push_back(Person({"Marie H\x82l\x8Ane", "Lef\x8Avre"}, kSurnamePart2, kWoman)
                  .Birth(PackDate(1792, 5, 0)));  // 16
  // Generation 6.
  p.push_back(Person({"Lars", "Lindqvist"}, kSurnamePart2, kMan)
                  .Birth(PackDate(1751, 2, 12)));  // 17, written 12 Feb 1750/1
  p.push_back(Person({"Kerstin", "Nilsdotter"}, kSurnamePart2, kWoman));  // 18, no dates
  p.push_back(Person({"J\x94ns", "H\x86kansson"}, kSurnamePart2, kMan)
                  .Birth(PackDate(1748, 3, 3)));  // 19, written 3 Mar 1747/8

  auto& m = db.marriages;
  // Couples are listed by the husband's number. Olof (14) and Jöns (19) have no wife in the data
  // and so no entry here.
  m.push_back(Marriage(2, 3).Married(PackDate(1903, 5, 8)));
  m.push_back(Marriage(4, 5).Married(PackDate(1872, 10, 15)));
  m.push_back(Marriage(6, 7));  // no date
  m.push_back(Marriage(8, 9).Married(PackMarkedYear(1840, DateMarker::kYearAlone)));
  m.push_back(Marriage(10, 11).Married(PackMarkedYear(1843, DateMarker::kCirca)));
  m.push_back(Marriage(12, 13).Married(PackDate(1812, 6, 20)));
  m.push_back(Marriage(15, 16).Married(PackDate(1818, 9, 0)));
  m.push_back(Marriage(17, 18).Married(PackDate(1780, 11, 2)));
  return db;
}

std::string SampleFamilyPath() { return std::string(KORVA_SOURCE_DIR) + "/examples/FAMILY.EDB"; }
