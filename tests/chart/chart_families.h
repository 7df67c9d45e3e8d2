// The families several chart tests draw, with the years that place them.
#pragma once

#include <string>
#include <vector>

#include "chart/chart_run.h"

namespace chart_test {

inline EdbPerson John(int year, uint16_t father = 0, uint16_t mother = 0) {
  return Person("John", "SMITH", kMan, father, mother).Birth(PackDate(year, 3, 12));
}

// The family of the worked example: John Albert SMITH (12 Mar 1950), his
// parents William SMITH (1910) and Mary Ann JONES (circa 1915), married 1935,
// William's undated father George, Mary's father Henry (4 Jul 1885).
inline EdbDatabase SmithFamily() {
  EdbDatabase db;
  db.persons.push_back(Person("John Albert", "SMITH", kMan, 2, 3).Birth(PackDate(1950, 3, 12)));
  db.persons.push_back(Born(Person("William", "SMITH", kMan, 4), 1910));
  db.persons.push_back(
      Person("Mary Ann", "JONES", kWoman, 5).Birth(PackMarkedYear(1915, DateMarker::kCirca)));
  db.persons.push_back(Person("George", "SMITH", kMan));
  db.persons.push_back(Person("Henry", "JONES", kMan).Birth(PackDate(1885, 7, 4)));
  db.marriages.push_back(Marriage(2, 3, 1935));
  return db;
}
inline const char* const kSmithRootName = "John Albert SMITH";

// Start year 1960, 2 years a column, 60 columns: 1960 at 12, a decade every
// five positions down to 1870 at 57.
inline const std::vector<std::string> kArgs1960 = {"f=1", "s=1960", "y=2", "p=60"};
inline const std::vector<std::string> kScale1960 = {
    "           1    1    1    1    1    1    1    1    1    1   ",
    "           9    9    9    9    9    9    9    8    8    8   ",
    "           6    5    4    3    2    1    0    9    8    7   ",
    "           0    0    0    0    0    0    0    0    0    0   ",
};

// Its chart lines at start year 1960 and, Reverse, 1870; 60 columns.
inline const std::vector<std::string> kSmithNormalLines = {
    "SMITH      .    John────┬───────────William─────────*George ",
    "JONES      .    .    .  └─────────Mary───────────Henry  .   ",
};
inline const std::vector<std::string> kSmithReverseLines = {
    "SMITH      .   *George─────────William─────┬───────John─────",
    "JONES      .    . Henry──────────Mary──────┘  .    .    .   ",
};

// A root, his father and father's father, father's mother, mother and
// mother's father. Start year 1960: John 17, William 32, George 52, Anna 50,
// Mary 30, Henry 45; John's parents married 1941 (column 22), William's
// parents 1900 (column 42).
inline EdbDatabase FivePersonFamily() {
  EdbDatabase db;
  db.persons.push_back(John(1950, 2, 5));
  db.persons.push_back(Born(Person("William", "SMITH", kMan, 3, 4), 1920));
  db.persons.push_back(Born(Person("George", "SMITH", kMan), 1880));
  db.persons.push_back(Born(Person("Anna", "BROWN", kWoman), 1885));
  db.persons.push_back(Born(Person("Mary", "JONES", kWoman, 6), 1925));
  db.persons.push_back(Born(Person("Henry", "JONES", kMan), 1895));
  db.marriages.push_back(Marriage(2, 5, 1941));
  db.marriages.push_back(Marriage(3, 4, 1900));
  return db;
}

// Its chart lines at start year 1960, 60 columns: line 1 carries both
// branch marks, the connection to Mary's line crosses Anna's.
inline const std::vector<std::string> kFivePersonLines = {
    "SMITH      .    John─┬─────────William───┬─────────George   ",
    "BROWN      .    .    │    .    .    .    └───────Anna   .   ",
    "JONES      .    .    └───────Mary───────────Henry  .    .   ",
};

}  // namespace chart_test
