#include "support/reference_gedcom/image_builder.h"

#include <map>

#include "database/database_file.h"
#include "support/reference_gedcom/name_coding.h"
#include "database/record_layout.h"

namespace reference_gedcom {

namespace {

constexpr uint32_t kMostNameUnits = 0xFFFF;

// Subject record fields.
constexpr size_t kBirthEntryAt = 0;         // slot 1: event type 0 while bit 6 of the flags is clear
constexpr size_t kChristeningEntryAt = 14;  // slot 3: event type 1 under slot-3 code 0
// Slot 2 holds nothing (code 3); slot 3 holds the christening (code 0) and
// slots 4 to 6 nothing (code 6).
constexpr uint8_t kSlot2NoEvent = 3 << 2;
constexpr uint16_t kSlotCodes = 0 << 13 | 6 << 10 | 6 << 7 | 6 << 4;

// Marriage record fields.
constexpr size_t kWeddingEntryAt = 0;  // slot 1: event type 25 while bit 7 of byte 25 is clear
constexpr uint8_t kMarriageSlotNoEvent = 6 << 4;

void PutLittle(std::vector<uint8_t>& out, size_t at, uint16_t value) {
  out[at] = static_cast<uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutBig(std::vector<uint8_t>& out, size_t at, uint16_t value) {
  out[at] = static_cast<uint8_t>(value >> 8);
  out[at + 1] = static_cast<uint8_t>(value & 0xFF);
}

void PutDate(std::vector<uint8_t>& out, size_t at, const std::optional<ImageDate>& date) {
  if (!date) return;
  std::array<uint8_t, 3> packed = PackImageDate(*date);
  for (size_t i = 0; i < packed.size(); ++i) out[at + i] = packed[i];
}

// Equal texts share their units, as the name area holds at most 65,535 of
// them and most names recur. Returns the reference of `codes`, 0 when the
// area is full.
uint16_t PlaceName(std::vector<uint8_t>& names, std::map<std::vector<uint8_t>, uint16_t>& placed,
                   const std::vector<uint8_t>& codes) {
  auto found = placed.find(codes);
  if (found != placed.end()) return found->second;
  const uint32_t reference = static_cast<uint32_t>(names.size()) / kNameUnitSize + 1;
  const uint32_t units = (static_cast<uint32_t>(codes.size()) + kNameUnitSize - 1) / kNameUnitSize;
  if (reference - 1 + units > kMostNameUnits) return 0;
  names.insert(names.end(), codes.begin(), codes.end());
  names.resize((reference - 1 + units) * kNameUnitSize, 0);
  placed.emplace(codes, static_cast<uint16_t>(reference));
  return static_cast<uint16_t>(reference);
}

}  // namespace

bool BuildReferenceImage(const std::vector<ImagePerson>& persons,
                        const std::vector<ImageMarriage>& marriages, std::vector<uint8_t>& image) {
  std::vector<uint8_t> subjects(persons.size() * SubjectRecordSize, 0);
  std::vector<uint8_t> names;
  std::map<std::vector<uint8_t>, uint16_t> placed;
  for (size_t i = 0; i < persons.size(); ++i) {
    const ImagePerson& person = persons[i];
    const size_t at = i * SubjectRecordSize;
    PutDate(subjects, at + kBirthEntryAt, person.birth);
    PutDate(subjects, at + kChristeningEntryAt, person.christening);
    PutBig(subjects, at + kFatherAt, person.father);
    PutBig(subjects, at + kMotherAt, person.mother);
    subjects[at + kSubjectFlagsAt] =
        static_cast<uint8_t>((person.name_order & 0x0F) | (person.female ? kFemaleFlag : 0));
    for (size_t part = 0; part < person.name_parts.size(); ++part) {
      std::vector<uint8_t> codes = NameCodesOf(person.name_parts[part]);
      if (codes.empty()) continue;
      uint16_t reference = PlaceName(names, placed, codes);
      if (reference == 0) return false;
      PutBig(subjects, at + kNameRefsAt + 2 * part, reference);
    }
    subjects[at + kSlot2CodeAt] = kSlot2NoEvent;
    PutBig(subjects, at + kSlotCodesAt, kSlotCodes);
    PutLittle(subjects, at + kRecordNumberAt, person.record_number);
  }

  std::vector<uint8_t> marriage_area(marriages.size() * MarriageRecordSize, 0);
  for (size_t i = 0; i < marriages.size(); ++i) {
    const ImageMarriage& marriage = marriages[i];
    const size_t at = i * MarriageRecordSize;
    PutDate(marriage_area, at + kWeddingEntryAt, marriage.wedding);
    PutBig(marriage_area, at + kHusbandAt, marriage.husband);
    PutBig(marriage_area, at + kWifeAt, marriage.wife);
    marriage_area[at + kMarriageFlagsAt] = kMarriageSlotNoEvent;
    marriage_area[at + kSlot3CodeAt] = kMarriageSlotNoEvent;
    // The key tells the reader's slot cache one marriage from another, so
    // every marriage has its own, and none is 0, the key of no marriage.
    PutLittle(marriage_area, at + kMarriageKeyAt, static_cast<uint16_t>(i + 1));
  }

  image.assign(kHeaderSize, 0);
  PutLittle(image, kSubjectCountAt, static_cast<uint16_t>(persons.size()));
  PutLittle(image, kNameCountAt, static_cast<uint16_t>(names.size() / kNameUnitSize));
  PutLittle(image, kMarriageCountAt, static_cast<uint16_t>(marriages.size()));
  image.insert(image.end(), subjects.begin(), subjects.end());
  image.insert(image.end(), names.begin(), names.end());
  image.insert(image.end(), marriage_area.begin(), marriage_area.end());
  return true;
}

}  // namespace reference_gedcom
