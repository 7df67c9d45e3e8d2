// The texts of the persons drawn lately, kept: a chart that draws the same
// ancestors again and again (a family whose lines meet) reads the same few
// persons' names and dates for thousands of drawings. Each person has one
// place, by his subject number; a person met there takes it over.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/person_texts.h"

struct PersonTextsMemo {
  static constexpr size_t kEntries = 1024;
  struct Entry {
    uint16_t subject = 0;  // whose texts these are; 0 for none
    uint32_t used_on = 0;  // the last line that uses them
    PersonTexts texts;
  };
  std::vector<Entry> entries = std::vector<Entry>(kEntries);
};

// What ReadPersonTexts gives for `subject`, for the line counted `line` (1
// and up): kept from before, or read into his place; where that place holds
// another person the same line uses, read into `spare` instead.
const PersonTexts& MemoPersonTexts(PersonTextsMemo& memo, const Database& db,
                                   const GedcomSource& source, SubjectNumber subject,
                                   uint32_t line, SubjectRecord& record, PersonTexts& spare);
