// Writes ROOTS .EDB databases from a readable description, for the tests, the
// sample database and the benchmarks: persons with parents, sex, name parts
// and name order, events with packed dates placed in slots through the slot
// codes, marriages, and header counts that can be made wrong on purpose.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/database_file.h"
#include "database/records.h"

// The three bytes of a packed date.
using PackedDateBytes = std::array<uint8_t, 3>;

// A calendar date; day 0 = month and year only. Month 1-12.
PackedDateBytes PackDate(int year, int month, int day);

// The dates whose month-day number is a marker.
enum class DateMarker { kYearAlone = 231, kBefore = 431, kCirca = 631, kAfter = 931, kEstimated = 1131 };
PackedDateBytes PackMarkedYear(int year, DateMarker marker);

// One 7-byte event entry: the packed date and four bytes nobody reads.
struct EdbEvent {
  PackedDateBytes date{};
  std::array<uint8_t, 4> rest{};
};

struct EdbPerson {
  // RecordNumber, the number the user names the person by; when unset, the
  // person's 1-based position.
  std::optional<uint16_t> record_number;
  uint16_t father = 0;  // subject numbers (1-based positions), 0 = none
  uint16_t mother = 0;
  bool female = false;
  // Up to five name parts as CP437 text; "" is an empty part (reference 0).
  // Letters with a name code (å, é ...) and blanks are stored coded.
  std::vector<std::string> name_parts;
  uint8_t name_order = 0;  // NameOrderCode 0-15: which parts are the surname

  // Events by slot (index 0 = slot 1). An unset slot is all zero bytes.
  std::array<std::optional<EdbEvent>, 6> slots;
  bool slot1_is_type1 = false;  // bit 6 of SubjectFlags: slot 1 holds type 1, not type 0
  uint8_t slot2_code = 3;       // codes as stored; the defaults name no event type
  uint8_t slot3_code = 6;
  uint8_t slot4_code = 6;
  uint8_t slot5_code = 6;
  uint8_t slot6_code = 6;

  // Convenience: birth (type 0) in slot 1; christening (type 1) in slot 3
  // (code 0) - or in slot 1 when no birth is set.
  EdbPerson& Birth(PackedDateBytes date);
  EdbPerson& Christening(PackedDateBytes date);

  // Raw bytes of the whole record laid over the result (after everything
  // above), for cases the fields cannot express.
  std::vector<std::pair<int, uint8_t>> poke;
};

struct EdbMarriage {
  uint16_t husband = 0;
  uint16_t wife = 0;
  std::array<std::optional<EdbEvent>, 3> slots;
  bool slot1_is_type26 = false;  // bit 7 of byte 25
  uint8_t slot2_code = 6;        // bits 4-6 of byte 25; 6 names no event
  uint8_t slot3_code = 6;        // bits 4-6 of byte 30
  // MarriageKey, the two bytes at 31-32 as stored; when unset, the marriage's
  // 1-based position, low byte first.
  std::optional<uint16_t> key;

  // Convenience: the marriage date (type 25) in slot 1.
  EdbMarriage& Married(PackedDateBytes date);

  std::vector<std::pair<int, uint8_t>> poke;
};

struct EdbDatabase {
  uint16_t data_version = 3;
  uint16_t double_date_year = 1752;
  std::vector<EdbPerson> persons;
  std::vector<EdbMarriage> marriages;
  uint16_t place_count = 0;  // that many 16-byte place records of zeros
  uint16_t text_count = 0;   // that many 8-byte text units of zeros
  uint16_t footnote_count = 0;
  // Header counts written instead of the true ones.
  std::optional<uint16_t> subject_count, name_count, marriage_count;
  // Name texts that are equal share their units (the name area holds at most
  // 65,535 units).
  bool share_names = true;
  // Bytes appended after the last area, and a length to cut the file to.
  std::vector<uint8_t> trailing;
  std::optional<size_t> truncate_to;
};

// A person with a given name and a surname (name parts 1 and 2, the second
// the surname), born in `year` alone (0: no date).
EdbPerson NamedPerson(const std::string& given, const std::string& surname, bool female,
                      uint16_t father = 0, uint16_t mother = 0, int year = 0);

// The bytes of the database file.
std::vector<uint8_t> BuildEdb(const EdbDatabase& db);
// Writes them to `path`.
void WriteEdb(const std::string& path, const EdbDatabase& db);

// The database the reader makes of the file's bytes.
Database ImageOf(const EdbDatabase& db);

// The record of `person` (of `marriage`) as the reader gives it from a
// database file that holds it alone.
SubjectRecord SubjectAsRead(const EdbPerson& person);
MarriageRecord MarriageAsRead(const EdbMarriage& marriage);

// The name coding of one CP437 text (bit 7 set on the last byte).
std::vector<uint8_t> EncodeNameText(const std::string& cp437);
