// Placeholder until the database reader lands.
#include "database/database_file.h"

#include "platform/program_end.h"

void OpenDatabase(Console&, Database&, std::string&) {}
void OpenDatabaseImage(Database& db, std::vector<uint8_t> bytes) { db.contents = std::move(bytes); }
void ShowDatabaseInfo(Console&, const Database&, const std::string&) {}
void ReadBytes(const Database&, uint32_t, uint32_t, uint8_t*) { RuntimeError(100, "disk read error"); }
uint8_t ReadByte(const Database& db, uint32_t offset) {
  uint8_t b;
  ReadBytes(db, offset, 1, &b);
  return b;
}
void ReadSubject(const Database& db, SubjectRecord& r, uint16_t i) { ReadBytes(db, i, 75, r.bytes.data()); }
void ReadMarriage(const Database& db, MarriageRecord& r, uint16_t i) { ReadBytes(db, i, 33, r.bytes.data()); }
