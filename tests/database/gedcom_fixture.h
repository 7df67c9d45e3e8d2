// GEDCOM text for the converter tests, and its database image opened with the
// real reader, so that every test sees what the chart engine would see.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "database/database_file.h"
#include "database/event_dates.h"
#include "database/gedcom_import.h"
#include "database/names.h"
#include "database/records.h"

namespace gedcom_test {

// A GEDCOM 5.5.1 file: header with `charset` (none when empty), the
// records as given (lines ending in "\n"), the trailer.
inline std::string Gedcom(const std::string& records, const std::string& charset = "UTF-8") {
  std::string file = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n";
  if (!charset.empty()) file += "1 CHAR " + charset + "\n";
  return file + records + "0 TRLR\n";
}

// The database image of `file`, opened as the program opens one.
inline Database GedcomDatabase(const std::string& file) {
  std::vector<uint8_t> image;
  std::string error;
  if (!ImportGedcom(file, image, error)) throw std::runtime_error("import failed: " + error);
  Database db;
  OpenDatabaseImage(db, std::move(image));
  return db;
}

// The message of a file the converter refuses ("" when it converts it).
inline std::string ImportError(const std::string& file) {
  std::vector<uint8_t> image;
  std::string error;
  if (ImportGedcom(file, image, error)) return "";
  return error;
}

inline SubjectRecord Subject(const Database& db, uint16_t number) {
  SubjectRecord record;
  ReadSubject(db, record, SubjectIndex{static_cast<uint16_t>(number - 1)});
  return record;
}

inline MarriageRecord Marriage(const Database& db, uint16_t number) {
  MarriageRecord record;
  ReadMarriage(db, record, static_cast<uint16_t>(number - 1));
  return record;
}

// The date text of a subject's event type, as the chart engine asks for it.
inline std::string EventDate(const Database& db, uint16_t subject, int event_type) {
  EventSlotCache cache;
  return EventDateText(cache, Subject(db, subject), event_type, db.header.DoubleDateYear);
}

inline std::string WeddingDate(const Database& db, uint16_t marriage) {
  EventSlotCache cache;
  return MarriageDateText(cache, Marriage(db, marriage), 25, db.header.DoubleDateYear);
}

}  // namespace gedcom_test
