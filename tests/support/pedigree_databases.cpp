/*
 * Builds databases of made-up persons whose numbers alone decide their names, dates and parents,
 * so every run gives the same data. Both builders make the persons through Person and store them
 * in number order, subject n at index n - 1, because fathers, mothers and marriages refer to
 * subjects by number. Marriages are added last and dated from the birth year of the couple's
 * children.
 */
#include "support/pedigree_databases.h"

namespace {

constexpr const char* kSurnames[] = {"SMITH", "JONES", "BERG", "LARSEN", "NIELSEN", "M\x9ALLER",
                                     "DUBOIS", "ROSSI", "L\xA2PEZ", "NOVAK", "KOWALSKI", "HANSEN",
                                     "BROWN", "TAYLOR", "WILSON", "MARTIN"};
constexpr const char* kMenNames[] = {"John", "William", "George", "Henry", "Peter", "Carl",
                                     "Erik", "Johan"};
constexpr const char* kWomenNames[] = {"Mary", "Anna", "Elisabeth", "Karin", "Margaret",
                                       "Kirsten", "Sofia", "Ingrid"};

// Each halving steps from a parent to the child, so the count is the distance to subject 1: 5 goes
// to 2, then 1, giving generation 2.
int GenerationOf(unsigned ahnentafel) {
  int generation = 0;
  while (ahnentafel > 1) {
    ahnentafel >>= 1;
    ++generation;
  }
  return generation;
}

// Generation g is born about 20 years before generation g - 1.
int BirthYear(int generation, unsigned spread) { return 1995 - 20 * generation - spread % 3; }

EdbPerson Person(unsigned number, int generation, bool female, unsigned surname) {
  EdbPerson person;
  person.record_number = static_cast<uint16_t>(number);
  person.female = female;
  const char* given = female ? kWomenNames[number % 8] : kMenNames[number % 8];
  person.name_parts = {given, kSurnames[surname % 16]};
  person.name_order = 6;  // part 2 is the surname
  // The month stays within 1-12 and the day within 1-28, which exists in every month.
  person.Birth(PackDate(BirthYear(generation, number), 1 + number % 12, 1 + number % 28));
  return person;
}

}  // namespace

// Subject numbers are stored in 16 bits, so `generations` can be at most 16, which gives 65,535
// persons.
EdbDatabase FullPedigree(int generations) {
  EdbDatabase db;
  const unsigned persons = (1u << generations) - 1;
  for (unsigned k = 1; k <= persons; ++k) {
    // Odd numbers are women, except the root. Halving k gives a couple one surname: 6 and 7 both
    // take entry 3.
    EdbPerson person = Person(k, GenerationOf(k), k % 2 == 1 && k > 1, k >> 1);
    if (2 * k + 1 <= persons) {
      person.father = static_cast<uint16_t>(2 * k);
      person.mother = static_cast<uint16_t>(2 * k + 1);
    }
    db.persons.push_back(person);
  }
  // Couple (2k, 2k + 1) are the parents of k; wives in descending order.
  for (unsigned k = persons / 2; k >= 1; --k) {
    EdbMarriage marriage;
    marriage.husband = static_cast<uint16_t>(2 * k);
    marriage.wife = static_cast<uint16_t>(2 * k + 1);
    // The wedding falls two years before child k is born: for k = 5, born in 1953, it is 1951.
    marriage.Married(PackDate(BirthYear(GenerationOf(k), k) - 2, 6, 15));
    db.marriages.push_back(marriage);
  }
  return db;
}

EdbDatabase CollapsedPedigree(int generations) {
  EdbDatabase db;
  db.persons.push_back(Person(1, 0, false, 0));
  for (int g = 1; g <= generations; ++g) {
    for (int female = 0; female <= 1; ++female) {
      unsigned number = 2 * g + female;
      db.persons.push_back(Person(number, g, female == 1, 2 * g + female));
    }
  }
  // Subject 1 and every couple's two members have the next couple as parents.
  const unsigned subjects = 2 * static_cast<unsigned>(generations) + 1;
  for (unsigned s = 1; s <= subjects; ++s) {
    // Couple g has the numbers 2g and 2g + 1, so halving gives the generation: 4 and 5 belong to
    // 2.
    unsigned generation = s == 1 ? 0 : s / 2;
    // The oldest couple has no parents. With two generations, 1 gets 2 and 3, both of these get 4
    // and 5, and those two are skipped.
    if (generation + 1 > static_cast<unsigned>(generations)) continue;
    db.persons[s - 1].father = static_cast<uint16_t>(2 * (generation + 1));
    db.persons[s - 1].mother = static_cast<uint16_t>(2 * (generation + 1) + 1);
  }
  for (int g = 1; g <= generations; ++g) {
    EdbMarriage marriage;
    marriage.husband = static_cast<uint16_t>(2 * g);
    marriage.wife = static_cast<uint16_t>(2 * g + 1);
    marriage.Married(PackDate(BirthYear(g - 1, 0) - 2, 5, 1));
    db.marriages.push_back(marriage);
  }
  return db;
}
