#include "chart/person_texts.h"

#include "chart/chart_memo.h"
#include "chart/years_columns.h"
#include "database/event_dates.h"
#include "database/names.h"

namespace {

std::string DateOf(EventSlotCache& slots, const SubjectRecord& record, int type,
                   uint16_t double_date_year) {
  DateChars date;
  EventDate(slots, record, type, double_date_year, date);
  return std::string(date.view());
}

}  // namespace

void ReadPersonTexts(const Database& db, SubjectNumber subject, SubjectRecord& record,
                     PersonTexts& texts) {
  ReadSubject(db, record, IndexOf(subject));
  texts.whole_name = SubjectName(db, record);
  const std::string given = GivenNamesText(db, record);
  texts.first_given = given.substr(0, given.find(' '));
  EventSlotCache slots = OwnEventSlots(record);
  const uint16_t double_date_year = db.header.DoubleDateYear;
  texts.born = {DateOf(slots, record, kBirthEvent, double_date_year), {}};
  texts.christened = {DateOf(slots, record, kChristeningEvent, double_date_year), {}};
  // The database names no event type of a death; a source that has one
  // fills it in.
  texts.died = {};
  texts.female = IsFemale(record);
  texts.father = FatherOf(record);
  texts.mother = MotherOf(record);
}

void CollectWeddings(const Database& db, CoupleWeddings& weddings) {
  weddings.first_record.clear();
  MarriageRecord record;
  for (uint32_t m = 0; m < db.header.MarriageCount; ++m) {
    ReadMarriage(db, record, static_cast<uint16_t>(m));
    const uint32_t key = uint32_t{HusbandOf(record).value} << 16 | WifeOf(record).value;
    weddings.first_record.emplace(key, static_cast<uint16_t>(m));
  }
}

PersonEventText WeddingOf(const Database& db, const CoupleWeddings& weddings,
                          SubjectNumber husband, SubjectNumber wife) {
  const auto found = weddings.first_record.find(uint32_t{husband.value} << 16 | wife.value);
  if (found == weddings.first_record.end()) return {};
  MarriageRecord record;
  ReadMarriage(db, record, found->second);
  // Keyed so that the table is built from this record.
  EventSlotCache slots;
  slots.marriage_key = static_cast<uint16_t>(MarriageKeyOf(record) + 1);
  return {MarriageDateText(slots, record, kWeddingEvent, db.header.DoubleDateYear), {}};
}
