#include "database/gedcom_image_builder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "database/record_layout.h"
#include "database/records.h"

namespace {

constexpr uint32_t kLargestRecordNumber = kLargestXrefNumber;

// Subject: the birth in slot 1 (event type 0 while bit 6 of the flags is
// clear), the christening in slot 3 (type 1 under slot-3 code 0); slot 2
// holds nothing (code 3), slots 4 to 6 nothing (code 6).
constexpr size_t kBirthEntryAt = 0;
constexpr size_t kChristeningEntryAt = 14;
constexpr uint8_t kSlot2NoEvent = 3 << 2;
constexpr uint16_t kSlotCodes = 0 << 13 | 6 << 10 | 6 << 7 | 6 << 4;
// Marriage: the wedding in slot 1 (type 25 while bit 7 of byte 25 is clear).
constexpr size_t kWeddingEntryAt = 0;
constexpr uint8_t kMarriageSlotNoEvent = 6 << 4;

void PutLittle(uint8_t* out, uint16_t value) {
  out[0] = static_cast<uint8_t>(value & 0xFF);
  out[1] = static_cast<uint8_t>(value >> 8);
}

void PutBig(uint8_t* out, uint16_t value) {
  out[0] = static_cast<uint8_t>(value >> 8);
  out[1] = static_cast<uint8_t>(value & 0xFF);
}

void PutDate(uint8_t* out, const PackedDate& date) {
  for (size_t i = 0; i < date.size(); ++i) out[i] = date[i];
}

// Cross-reference numbers that fit and are unique are kept; every other
// individual gets its position, or the next number after it that nobody
// has, so that no two subjects share a number (the root search would find
// only one of them, and the reader's event cache would mix them up).
std::vector<uint16_t> SubjectNumbers(const GedcomRows& rows) {
  const size_t count = rows.individuals.size();
  std::vector<uint32_t> uses(kLargestRecordNumber + 1, 0);
  for (const IndividualRow& row : rows.individuals)
    if (row.number != 0) ++uses[row.number];
  std::vector<bool> taken(kLargestRecordNumber + 1, false);
  std::vector<uint16_t> numbers(count, 0);
  for (size_t i = 0; i < count; ++i) {
    const uint32_t number = rows.individuals[i].number;
    if (number != 0 && uses[number] == 1) {
      numbers[i] = static_cast<uint16_t>(number);
      taken[number] = true;
    }
  }
  for (size_t i = 0; i < count; ++i) {
    if (numbers[i] != 0) continue;
    uint32_t number = static_cast<uint32_t>(i + 1);
    while (taken[number]) number = number % kLargestRecordNumber + 1;
    numbers[i] = static_cast<uint16_t>(number);
    taken[number] = true;
  }
  return numbers;
}

// The subject a cross-reference names; 0 for none.
uint16_t IndividualOf(const GedcomRows& rows, uint32_t id) {
  return id == kNoXref ? 0 : rows.records_of[id].individual;
}

// `count` records of `kSize` bytes appended to `image`, each written by
// `write(i, record)` over zeros. They are made a few at a time in a small
// block and copied on: the image is not filled with zeros first, which
// would be a pass over all of it of its own.
template <size_t kSize, typename Write>
void AppendRecords(size_t count, ImageBytes& image, const Write& write) {
  // (Small enough a block that it is copied by plain moves.)
  constexpr size_t kAtOnce = 1024 / kSize;
  uint8_t block[kAtOnce * kSize];
  for (size_t first = 0; first < count; first += kAtOnce) {
    const size_t n = std::min(kAtOnce, count - first);
    for (size_t i = 0; i < n; ++i) {
      uint8_t* record = block + i * kSize;
      std::memset(record, 0, kSize);
      write(first + i, record);
    }
    image.insert(image.end(), block, block + n * kSize);
  }
}

void AppendSubjects(const GedcomRows& rows, ImageBytes& image) {
  const std::vector<uint16_t> numbers = SubjectNumbers(rows);
  std::vector<bool> is_wife(rows.individuals.size() + 1, false);
  for (const FamilyRow& family : rows.families) is_wife[IndividualOf(rows, family.wife)] = true;
  AppendRecords<SubjectRecordSize>(rows.individuals.size(), image, [&](size_t i, uint8_t* subject) {
    const IndividualRow& row = rows.individuals[i];
    if (row.birth) PutDate(subject + kBirthEntryAt, row.birth_date);
    if (row.christening) PutDate(subject + kChristeningEntryAt, row.christening_date);
    for (size_t part = 0; part < row.name_refs.size(); ++part)
      if (row.name_refs[part] != 0) PutBig(subject + kNameRefsAt + 2 * part, row.name_refs[part]);
    subject[kSlot2CodeAt] = kSlot2NoEvent;
    PutBig(subject + kSlotCodesAt, kSlotCodes);
    // Without a SEX line, the wife of a family is taken for a woman.
    const bool female = row.sex_given ? row.female : is_wife[i + 1];
    subject[kSubjectFlagsAt] =
        static_cast<uint8_t>((row.name_order & kNameOrderBits) | (female ? kFemaleFlag : 0));
    PutLittle(subject + kRecordNumberAt, numbers[i]);
    // Without any FAMC, the first family that lists the individual as CHIL,
    // as some programs write only that side; of two individuals with one
    // cross-reference, the first.
    uint16_t family = 0;
    if (row.has_family) {
      family = row.family == kNoXref ? 0 : rows.records_of[row.family].family;
    } else if (row.xref != kNoXref && rows.records_of[row.xref].individual == i + 1) {
      family = rows.records_of[row.xref].child_of;
    }
    if (family != 0) {
      PutBig(subject + kFatherAt, IndividualOf(rows, rows.families[family - 1].husband));
      PutBig(subject + kMotherAt, IndividualOf(rows, rows.families[family - 1].wife));
    }
  });
}

void AppendMarriages(const GedcomRows& rows, ImageBytes& image) {
  AppendRecords<MarriageRecordSize>(rows.families.size(), image, [&](size_t f, uint8_t* marriage) {
    const FamilyRow& family = rows.families[f];
    if (family.wedding) PutDate(marriage + kWeddingEntryAt, family.wedding_date);
    PutBig(marriage + kHusbandAt, IndividualOf(rows, family.husband));
    PutBig(marriage + kWifeAt, IndividualOf(rows, family.wife));
    marriage[kMarriageFlagsAt] = kMarriageSlotNoEvent;
    marriage[kSlot3CodeAt] = kMarriageSlotNoEvent;
    // The key tells the reader's slot cache one marriage from another, so
    // every marriage has its own, and none is 0, the key of no marriage.
    PutLittle(marriage + kMarriageKeyAt, static_cast<uint16_t>(f + 1));
  });
}

}  // namespace

void BuildGedcomImage(const GedcomRows& rows, ImageBytes& image) {
  // Header, subjects, names, marriages, each written once, in order.
  const std::vector<uint8_t>& names = rows.names.bytes();
  image.clear();
  image.reserve(kHeaderSize + rows.individuals.size() * SubjectRecordSize + names.size() +
                rows.families.size() * MarriageRecordSize);
  image.resize(kHeaderSize, 0);
  AppendSubjects(rows, image);
  image.insert(image.end(), names.begin(), names.end());
  AppendMarriages(rows, image);
  PutLittle(image.data() + kSubjectCountAt, static_cast<uint16_t>(rows.individuals.size()));
  PutLittle(image.data() + kNameCountAt, rows.names.units());
  PutLittle(image.data() + kMarriageCountAt, static_cast<uint16_t>(rows.families.size()));
}
