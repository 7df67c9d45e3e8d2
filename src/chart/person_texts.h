// What the picture and the page tell of a person beyond his place on the
// chart: his whole name, his first given name in full, and his dated events
// as the file writes them. Read from the database for each person drawn;
// all texts are code page 437, as the records hold them.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "database/database_file.h"
#include "database/records.h"

// One event of a person, as his record gives it; an empty date when the
// record has none.
struct PersonEventText {
  std::string date;
  std::string place;
};

struct PersonTexts {
  std::string whole_name;
  std::string first_given;  // the first word of the given names, whole
  PersonEventText born, christened, died;
  bool female = false;
  SubjectNumber father, mother;
};

// Fills `texts` from the record of `subject`, read into `record`.
void ReadPersonTexts(const Database& db, SubjectNumber subject, SubjectRecord& record,
                     PersonTexts& texts);

// The weddings of the database's couples, for the page to tell when a
// person's parents married: the first marriage record naming both, as the
// chart takes it. Built once for a chart.
struct CoupleWeddings {
  std::unordered_map<uint32_t, uint16_t> first_record;  // husband << 16 | wife -> index
};
void CollectWeddings(const Database& db, CoupleWeddings& weddings);
// The wedding of `husband` and `wife` as their record dates it; empty when
// they have no record or it has no wedding date.
PersonEventText WeddingOf(const Database& db, const CoupleWeddings& weddings,
                          SubjectNumber husband, SubjectNumber wife);
