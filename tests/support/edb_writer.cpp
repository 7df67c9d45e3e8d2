/*
 * Turns a description of persons and marriages into the bytes of a database file. BuildEdb lays
 * out the names first, because the subject records hold references into the name area and its size
 * fixes where the later areas start. It then fills a zeroed buffer at computed offsets: header,
 * subjects, names, places, marriages, texts. WriteEdb puts the bytes in a file, while ImageOf
 * hands them straight to the reader, on which the AsRead helpers build to show a single record as
 * the reader sees it.
 */
#include "support/edb_writer.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>


namespace {

constexpr size_t kHeaderBytes = 272;
constexpr size_t kSubjectBytes = 75;
constexpr size_t kMarriageBytes = 33;
constexpr size_t kNameUnitBytes = 8;
constexpr size_t kPlaceBytes = 16;
constexpr size_t kTextUnitBytes = 8;

// The CP437 letter of each name code 1-31, written down here on its own (not
// taken from the reader) so that a wrong table on either side shows in the
// round-trip tests. Codes 10 and 13 both read as '?', which is stored as
// itself, so they have no letter of their own.
constexpr uint8_t kLetterOfNameCode[32] = {
    0,   134, 143, 135, 128, 145, 146, 152, 165, 160, 0,   130, 161, 0,   162, 163,
    132, 137, 139, 148, 154, 131, 136, 140, 147, 150, 133, 138, 141, 149, 151, 164};

// Plain characters below 128 stand for themselves, except the blank. Higher ones are looked up
// backwards in the table: 143 is found at index 2, so its code is 2. A character without a code
// throws.
uint8_t NameCodeOf(uint8_t ch) {
  if (ch == ' ') return 95;
  if (ch < 128) return ch;
  for (uint8_t code = 1; code < 32; ++code)
    if (kLetterOfNameCode[code] == ch) return code;
  throw std::invalid_argument("no name code for CP437 character " + std::to_string(ch));
}

void PutLittle(std::vector<uint8_t>& out, size_t at, uint16_t value) {
  out[at] = static_cast<uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutBig(std::vector<uint8_t>& out, size_t at, uint16_t value) {
  out[at] = static_cast<uint8_t>(value >> 8);
  out[at + 1] = static_cast<uint8_t>(value & 0xFF);
}

// An unset event writes nothing and relies on the buffer being zero already.
void PutEvent(std::vector<uint8_t>& out, size_t at, const std::optional<EdbEvent>& event) {
  if (!event) return;
  for (size_t i = 0; i < 3; ++i) out[at + i] = event->date[i];
  for (size_t i = 0; i < 4; ++i) out[at + 3 + i] = event->rest[i];
}

void Poke(std::vector<uint8_t>& out, size_t record_start, size_t record_size,
          const std::vector<std::pair<int, uint8_t>>& pokes) {
  for (const auto& [offset, value] : pokes) {
    // Bounded by the record, not the buffer, so a poke cannot reach a neighbouring record. The
    // sign is tested before the cast, which would make a negative offset huge.
    if (offset < 0 || static_cast<size_t>(offset) >= record_size)
      throw std::out_of_range("poke outside the record: " + std::to_string(offset));
    out[record_start + offset] = value;
  }
}

// The name area: every non-empty part's coded text starting at a unit of its
// own, equal texts sharing their units when asked to. Returns the references
// of each person's five parts.
struct NameArea {
  // A multiple of eight long after each name, so the next one starts on a unit.
  std::vector<uint8_t> bytes;
  std::vector<std::array<uint16_t, 5>> refs;
};

// References count units from 1, since 0 stands for an empty part. With sharing on, John SMITH
// gets units 1 and 2, and a William SMITH after him gets 3 and again 2.
NameArea LayOutNames(const EdbDatabase& db) {
  NameArea area;
  std::map<std::vector<uint8_t>, uint16_t> placed;
  for (const EdbPerson& person : db.persons) {
    // The references have five places; a sixth part would be written past their end.
    if (person.name_parts.size() > 5) throw std::invalid_argument("more than five name parts");
    std::array<uint16_t, 5> refs{};
    for (size_t part = 0; part < person.name_parts.size(); ++part) {
      std::vector<uint8_t> coded = EncodeNameText(person.name_parts[part]);
      if (coded.empty()) continue;
      if (db.share_names) {
        auto found = placed.find(coded);
        if (found != placed.end()) {
          refs[part] = found->second;
          continue;
        }
      }
      size_t unit = area.bytes.size() / kNameUnitBytes + 1;
      // Rounded up: nine coded bytes take (9 + 7) / 8 = 2 units, the last seven bytes being zeros.
      size_t units = (coded.size() + kNameUnitBytes - 1) / kNameUnitBytes;
      // The name's last unit is tested as well as its first, so the unit count still fits the
      // 16-bit header field.
      if (unit + units - 1 > 0xFFFF) throw std::length_error("name area over 65,535 units");
      refs[part] = static_cast<uint16_t>(unit);
      area.bytes.insert(area.bytes.end(), coded.begin(), coded.end());
      area.bytes.resize(area.bytes.size() + (units * kNameUnitBytes - coded.size()), 0);
      if (db.share_names) placed.emplace(coded, refs[part]);
    }
    area.refs.push_back(refs);
  }
  return area;
}

// Byte order changes within the record: parents, name references and slot codes are stored high
// byte first, the record number low byte first. The pokes come last so that they win over the
// fields.
void WriteSubject(std::vector<uint8_t>& out, size_t at, const EdbPerson& person, size_t position,
                  const std::array<uint16_t, 5>& refs) {
  for (size_t slot = 0; slot < 6; ++slot) PutEvent(out, at + slot * 7, person.slots[slot]);
  PutBig(out, at + 42, person.father);
  PutBig(out, at + 44, person.mother);
  // The low four bits hold the name order, so a woman with order 6 gives 0x16, plus 0x40 when slot
  // 1 is type 1.
  uint8_t flags = person.name_order & 0x0F;
  if (person.female) flags |= 0x10;
  if (person.slot1_is_type1) flags |= 0x40;
  out[at + 46] = flags;
  for (size_t part = 0; part < 5; ++part) PutBig(out, at + 47 + part * 2, refs[part]);
  PutBig(out, at + 59, static_cast<uint16_t>((person.slot2_code & 3) << 2));
  // Four 3-bit codes share one word, slot 3 in the top bits and the lowest four bits left 0. The
  // default 6 in all four gives 0xDB60.
  uint16_t codes = static_cast<uint16_t>((person.slot3_code & 7) << 13 | (person.slot4_code & 7) << 10 |
                                         (person.slot5_code & 7) << 7 | (person.slot6_code & 7) << 4);
  PutBig(out, at + 61, codes);
  PutLittle(out, at + 65, person.record_number.value_or(static_cast<uint16_t>(position)));
  Poke(out, at, kSubjectBytes, person.poke);
}

void WriteMarriage(std::vector<uint8_t>& out, size_t at, const EdbMarriage& marriage,
                   size_t position) {
  for (size_t slot = 0; slot < 3; ++slot) PutEvent(out, at + slot * 7, marriage.slots[slot]);
  PutBig(out, at + 21, marriage.husband);
  PutBig(out, at + 23, marriage.wife);
  // The code sits below the type bit: the default 6 gives 0x60, or 0xE0 with slot1_is_type26 set.
  uint8_t flags = static_cast<uint8_t>((marriage.slot2_code & 7) << 4);
  if (marriage.slot1_is_type26) flags |= 0x80;
  out[at + 25] = flags;
  out[at + 30] = static_cast<uint8_t>((marriage.slot3_code & 7) << 4);
  PutLittle(out, at + 31, marriage.key.value_or(static_cast<uint16_t>(position)));
  Poke(out, at, kMarriageBytes, marriage.poke);
}

// Throws instead of wrapping round: 65,536 would otherwise be stored as 0.
uint16_t CountOf(size_t n, const char* what) {
  if (n > 0xFFFF) throw std::length_error(std::string("more than 65,535 ") + what);
  return static_cast<uint16_t>(n);
}

}  // namespace

// The first byte holds the year's tens, the second its last digit and the month, and the day is
// split across the second and third. 4 May 1935 gives 193, then (12 x 5 + 4) x 2 = 128, then 0x40.
// 255 tens and 9 make 2559 the last year.
PackedDateBytes PackDate(int year, int month, int day) {
  if (year < 0 || year > 2559 || month < 1 || month > 12 || day < 0 || day > 31)
    throw std::out_of_range("date cannot be packed");
  uint8_t b0 = static_cast<uint8_t>(year / 10);
  uint8_t b1 = static_cast<uint8_t>((12 * (year % 10) + (month - 1)) << 1 | ((day >> 4) & 1));
  uint8_t b2 = static_cast<uint8_t>((day & 0x0F) << 4);
  return {b0, b1, b2};
}

// The marker is split into month and day: 231 becomes month 2, day 31. The markers are days no
// calendar has, which PackDate lets through because it does not check the day against the month.
PackedDateBytes PackMarkedYear(int year, DateMarker marker) {
  int md = static_cast<int>(marker);
  return PackDate(year, md / 100, md % 100);
}

// Together with Christening this gives the same slots in either order of calls: birth in slot 1,
// christening in slot 3. Whatever slot 3 held before is lost when the christening moves there.
EdbPerson& EdbPerson::Birth(PackedDateBytes date) {
  if (slots[0] && slot1_is_type1) {
    // Slot 1 holds the christening: it moves to slot 3 to make room.
    slots[2] = slots[0];
    slot3_code = 0;
  }
  slots[0] = EdbEvent{date, {}};
  slot1_is_type1 = false;
  return *this;
}

EdbPerson& EdbPerson::Christening(PackedDateBytes date) {
  if (slots[0] && !slot1_is_type1) {
    slots[2] = EdbEvent{date, {}};
    slot3_code = 0;
  } else {
    slots[0] = EdbEvent{date, {}};
    slot1_is_type1 = true;
  }
  return *this;
}

EdbMarriage& EdbMarriage::Married(PackedDateBytes date) {
  slots[0] = EdbEvent{date, {}};
  slot1_is_type26 = false;
  return *this;
}

// Codes stay below 128, which leaves bit 7 free to mark the end: the H of SMITH, 0x48, is stored
// as 0xC8. An empty text gives no bytes, not even an end mark.
std::vector<uint8_t> EncodeNameText(const std::string& cp437) {
  std::vector<uint8_t> coded;
  coded.reserve(cp437.size());
  for (char c : cp437) coded.push_back(NameCodeOf(static_cast<uint8_t>(c)));
  if (!coded.empty()) coded.back() |= 0x80;
  return coded;
}

// The offsets come from what is really written, never from the overriding header counts, so a
// wrong count leaves the areas where they are.
std::vector<uint8_t> BuildEdb(const EdbDatabase& db) {
  NameArea names = LayOutNames(db);
  const size_t subjects = db.persons.size();
  const size_t name_units = names.bytes.size() / kNameUnitBytes;
  const size_t marriages = db.marriages.size();

  const size_t subject_area = kHeaderBytes;
  const size_t name_area = subject_area + subjects * kSubjectBytes;
  const size_t place_area = name_area + names.bytes.size();
  const size_t marriage_area = place_area + size_t{db.place_count} * kPlaceBytes;
  const size_t text_area = marriage_area + marriages * kMarriageBytes;
  const size_t end = text_area + size_t{db.text_count} * kTextUnitBytes;

  std::vector<uint8_t> out(end, 0);
  PutLittle(out, 2, db.data_version);
  PutLittle(out, 6, db.double_date_year);
  // CountOf runs even when a count is given, so more than 65,535 persons throw in either case.
  PutLittle(out, 8, db.subject_count.value_or(CountOf(subjects, "subjects")));
  PutLittle(out, 10, db.name_count.value_or(CountOf(name_units, "name units")));
  PutLittle(out, 12, db.place_count);
  PutLittle(out, 14, db.marriage_count.value_or(CountOf(marriages, "marriages")));
  PutLittle(out, 16, db.text_count);
  PutLittle(out, 18, db.footnote_count);

  for (size_t i = 0; i < subjects; ++i)
    WriteSubject(out, subject_area + i * kSubjectBytes, db.persons[i], i + 1, names.refs[i]);
  std::copy(names.bytes.begin(), names.bytes.end(), out.begin() + static_cast<long>(name_area));
  for (size_t i = 0; i < marriages; ++i)
    WriteMarriage(out, marriage_area + i * kMarriageBytes, db.marriages[i], i + 1);

  out.insert(out.end(), db.trailing.begin(), db.trailing.end());
  // Applied after the trailing bytes, so it can cut them too; a length beyond the end adds zeros.
  if (db.truncate_to) out.resize(*db.truncate_to, 0);
  return out;
}

void WriteEdb(const std::string& path, const EdbDatabase& db) {
  // Built before the file is opened, so a description that throws leaves an existing file as it
  // was.
  std::vector<uint8_t> bytes = BuildEdb(db);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closed before the test, so that a failure to flush the last bytes is noticed too.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

EdbPerson NamedPerson(const std::string& given, const std::string& surname, bool female,
                      uint16_t father, uint16_t mother, int year) {
  EdbPerson person;
  person.name_parts = {given, surname};
  person.name_order = 6;  // part 2 is the surname
  person.female = female;
  person.father = father;
  person.mother = mother;
  if (year != 0) person.Birth(PackMarkedYear(year, DateMarker::kYearAlone));
  return person;
}

Database ImageOf(const EdbDatabase& description) {
  Database db;
  OpenDatabaseImage(db, BuildEdb(description));
  return db;
}

// The person stands alone at position 1, so an unset record number reads as 1, and parent numbers
// are kept though no such subjects exist.
SubjectRecord SubjectAsRead(const EdbPerson& person) {
  EdbDatabase edb;
  edb.persons = {person};
  SubjectRecord record;
  ReadSubject(ImageOf(edb), record, SubjectIndex{0});
  return record;
}

MarriageRecord MarriageAsRead(const EdbMarriage& marriage) {
  EdbDatabase edb;
  edb.marriages = {marriage};
  MarriageRecord record;
  ReadMarriage(ImageOf(edb), record, 0);
  return record;
}
