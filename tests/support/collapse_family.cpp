/*
 * Adds the couples in generation order first, so that each person's generation and parents can be
 * worked out from the position alone.
 */
#include "support/collapse_family.h"

namespace {

EdbPerson Born(const char* given, bool female, int year) {
  EdbPerson person;
  person.name_parts = {given, "COLLAPSE"};
  person.name_order = 6;  // part 2 is the surname
  person.female = female;
  person.Birth(PackMarkedYear(year, DateMarker::kYearAlone));
  return person;
}

}  // namespace

EdbDatabase CollapseFamily(int generations) {
  EdbDatabase db;
  db.persons.push_back(Born("Root", false, 1990));
  for (int g = 1; g <= generations; ++g) {
    db.persons.push_back(Born("Adam", false, 1990 - 25 * g));
    db.persons.push_back(Born("Eve", true, 1992 - 25 * g));
  }
  for (size_t s = 1; s <= db.persons.size(); ++s) {
    // Subjects 2 and 3 halve to generation 1, whose parents are 2 x 2 = 4 and 5. The last
    // generation keeps parents 0.
    const int generation = s == 1 ? 0 : static_cast<int>(s / 2);
    if (generation == generations) continue;
    db.persons[s - 1].father = static_cast<uint16_t>(2 * (generation + 1));
    db.persons[s - 1].mother = static_cast<uint16_t>(2 * (generation + 1) + 1);
  }
  return db;
}
