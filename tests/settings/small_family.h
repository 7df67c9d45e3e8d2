// A three-person family for the end-to-end runs of the settings tests, and
// helpers to run the program on it (the screen and chart readers come from
// the test support).
//
// Subject 1, record number 1: John SMITH, born 1950, the usual root.
// Subject 2, record number 2: William SMITH, born 1910, his father.
// Subject 3, record number 3: Mary ÅBERG (Å as CP437 code 143), born 1915,
// his mother, married to William in 1935.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/chart_lines.h"
#include "support/edb_writer.h"
#include "support/run_korva.h"
#include "support/run_screen.h"

inline EdbPerson FamilyPerson(const std::string& given, const std::string& surname,
                              uint16_t record_number, int birth_year, bool female = false) {
  EdbPerson person;
  person.record_number = record_number;
  person.name_parts = {given, surname};
  person.name_order = 6;  // part 2 is the surname
  person.female = female;
  if (birth_year != 0) person.Birth(PackDate(birth_year, 6, 1));
  return person;
}

inline EdbDatabase SmallFamily() {
  EdbDatabase db;
  EdbPerson john = FamilyPerson("John", "SMITH", 1, 1950);
  john.father = 2;
  john.mother = 3;
  db.persons.push_back(john);
  db.persons.push_back(FamilyPerson("William", "SMITH", 2, 1910));
  db.persons.push_back(FamilyPerson("Mary", "\x8F" "BERG", 3, 1915, /*female=*/true));
  EdbMarriage marriage;
  marriage.husband = 2;
  marriage.wife = 3;
  marriage.Married(PackDate(1935, 5, 4));
  db.marriages.push_back(marriage);
  return db;
}

// A fresh directory holding FAM.EDB.
inline std::string DirectoryWithDatabase(const std::string& tag,
                                         const EdbDatabase& db = SmallFamily()) {
  std::string dir = MakeTempDir(tag);
  WriteEdb(dir + "/FAM.EDB", db);
  return dir;
}

inline KorvaRun RunIn(const std::string& dir, std::vector<std::string> args,
                      std::string input = {},
                      std::vector<std::pair<std::string, std::string>> env = {}) {
  KorvaOptions options;
  options.directory = dir;
  options.args = std::move(args);
  options.input = std::move(input);
  options.env = std::move(env);
  return RunKorva(options);
}

// Everything the screen shows, for failure messages.
inline std::string Shown(const KorvaRun& run) {
  return "exit " + std::to_string(run.exit_status) + "\n" + run.screen + run.errors;
}
