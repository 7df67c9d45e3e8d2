/*
 * Gathers the texts of a person or a wedding as UTF-8, from GEDCOM texts where these are found,
 * else from the database records, converted from CP437. ReadPersonTexts uses the GEDCOM texts only
 * when both name and events are found, so the two sources never mix; sex and parents come from the
 * record either way. CollectWeddings must fill the couples' map before WeddingOf looks a couple up
 * in it.
 */
#include "chart/person_texts.h"

#include <cstdint>

#include "chart/chart_memo.h"
#include "chart/name_cells.h"
#include "chart/years_columns.h"
#include "database/event_dates.h"
#include "database/names.h"
#include "database/whole_names.h"
#include "platform/cp437.h"

namespace {

std::string Utf8OfCp437(std::string_view cp437) {
  std::string utf8;
  AppendChartTextUtf8(utf8, cp437);
  return utf8;
}

// Most names and every date are plain ASCII, the same bytes in UTF-8:
// copied as they are checked, into the room the string has kept.
void SetUtf8OfCp437(std::string& out, std::string_view cp437) {
  out.resize(cp437.size());
  char* to = out.data();
  for (size_t i = 0; i < cp437.size(); ++i) {
    const char c = cp437[i];
    // One unsigned comparison covers both ends: a control such as 0x1F wraps to 255, and 0x7F
    // gives 95, the first value refused, while 0x7E gives 94 and passes.
    if (static_cast<uint8_t>(c - ' ') >= 0x7F - ' ') {
      // Drops the part already copied, as the conversion appends and starts again from the first
      // byte.
      out.clear();
      AppendChartTextUtf8(out, cp437);
      return;
    }
    to[i] = c;
  }
}

// The place is emptied too, or the person read before into the same strings would leave his there.
void SetDate(EventSlotCache& slots, const SubjectRecord& record, int type,
             uint16_t double_date_year, PersonEventText& event) {
  DateChars date;
  EventDate(slots, record, type, double_date_year, date);
  SetUtf8OfCp437(event.date, date.view());
  event.place.clear();
}

void SetEvent(PersonEventText& out, const EventTexts& event) {
  out.date = event.date;
  out.place = event.place;
}

}  // namespace

void ReadPersonTexts(const Database& db, const GedcomSource& source, SubjectNumber subject,
                     SubjectRecord& record, PersonTexts& texts) {
  ReadSubject(db, record, IndexOf(subject));
  texts.female = IsFemale(record);
  texts.father = FatherOf(record);
  texts.mother = MotherOf(record);
  const std::optional<WholeName> name = WholeNameOf(source, subject);
  const std::optional<PersonEvents> events = EventsOf(source, subject);
  if (name && events) {
    texts.whole_name = WholeNameText(*name);
    texts.first_given = NameAsShown(FirstGivenWord(name->given));
    SetEvent(texts.born, events->birth);
    SetEvent(texts.christened, events->christening);
    SetEvent(texts.died, events->death);
    return;
  }
  uint8_t chars[kMaxJoinedLength];
  NameWord first;
  const int whole = DecodeWholeName(db, record, chars, first);
  const auto* text = reinterpret_cast<const char*>(chars);
  // The first given name is a slice of the whole name's characters, so one decoding serves both.
  SetUtf8OfCp437(texts.first_given,
                 std::string_view(text + first.start, static_cast<size_t>(first.length)));
  SetUtf8OfCp437(texts.whole_name, std::string_view(text, static_cast<size_t>(whole)));
  EventSlotCache slots = OwnEventSlots(record);
  const uint16_t double_date_year = db.header.DoubleDateYear;
  SetDate(slots, record, kBirthEvent, double_date_year, texts.born);
  SetDate(slots, record, kChristeningEvent, double_date_year, texts.christened);
  // The records name no event type of a death, nor places.
  texts.died.date.clear();
  texts.died.place.clear();
}

void CollectWeddings(const Database& db, CoupleWeddings& weddings) {
  weddings.first_record.clear();
  MarriageRecord record;
  for (uint32_t m = 0; m < db.header.MarriageCount; ++m) {
    ReadMarriage(db, record, static_cast<uint16_t>(m));
    // Husband 3 and wife 5 give 3 * 65536 + 5 = 196613; WeddingOf has to build its key the same
    // way.
    const uint32_t key = uint32_t{HusbandOf(record).value} << 16 | WifeOf(record).value;
    // emplace leaves a key already there alone, so the lowest index wins for a couple with several
    // records.
    weddings.first_record.emplace(key, static_cast<uint16_t>(m));
  }
}

PersonEventText WeddingOf(const Database& db, const GedcomSource& source,
                          const CoupleWeddings& weddings, SubjectNumber husband,
                          SubjectNumber wife) {
  const auto found = weddings.first_record.find(uint32_t{husband.value} << 16 | wife.value);
  if (found == weddings.first_record.end()) return {};
  const std::optional<EventTexts> own =
      MarriageEventsOf(source, static_cast<uint16_t>(found->second + 1));
  // Events found here are final even with an empty date: the record is not asked then.
  if (own) return {std::string(own->date), std::string(own->place)};
  MarriageRecord record;
  ReadMarriage(db, record, found->second);
  // Keyed so that the table is built from this record.
  EventSlotCache slots;
  slots.marriage_key = static_cast<uint16_t>(MarriageKeyOf(record) + 1);
  return {Utf8OfCp437(MarriageDateText(slots, record, kWeddingEvent, db.header.DoubleDateYear)),
          {}};
}
