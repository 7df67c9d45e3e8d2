// What the picture and the page tell of a person beyond his place on the
// chart: his whole name, his first given name in full, and his dated
// events with their places, as the file writes them: from a GEDCOM
// file's own texts where the database is one, else from the records. All
// texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "database/database_file.h"
#include "database/gedcom_source.h"
#include "database/records.h"

// One event of a person; an empty date and place when there is none.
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

// Fills `texts` for `subject`, whose record is read into `record`; the
// strings are written over in place, as a writer reads some for every
// person it draws.
void ReadPersonTexts(const Database& db, const GedcomSource& source, SubjectNumber subject,
                     SubjectRecord& record, PersonTexts& texts);

// The weddings of the database's couples, for the page to tell when a
// person's parents married: the first marriage record naming both, as the
// chart takes it. Built once for a chart.
struct CoupleWeddings {
  std::unordered_map<uint32_t, uint16_t> first_record;  // husband << 16 | wife -> index
};
void CollectWeddings(const Database& db, CoupleWeddings& weddings);
// The wedding of `husband` and `wife`; empty when they have no record or it
// has no wedding.
PersonEventText WeddingOf(const Database& db, const GedcomSource& source,
                          const CoupleWeddings& weddings, SubjectNumber husband,
                          SubjectNumber wife);
