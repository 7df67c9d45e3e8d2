// Where the header's counts and the fields of subject and marriage records
// lie: byte offsets and flag bits, shared by the readers and the image
// builder.
#pragma once

#include <cstddef>
#include <cstdint>

// Header words, low byte first.
constexpr size_t kDataVersionAt = 2;
constexpr size_t kDoubleDateYearAt = 6;
constexpr size_t kSubjectCountAt = 8;
constexpr size_t kNameCountAt = 10;
constexpr size_t kPlaceCountAt = 12;
constexpr size_t kMarriageCountAt = 14;
constexpr size_t kTextCountAt = 16;
constexpr size_t kFootnoteCountAt = 18;

// The name area is counted in units of 8 bytes; a reference names a unit.
constexpr uint32_t kNameUnitSize = 8;

// Subject record (75 bytes); words are stored high byte first but for
// RecordNumber.
constexpr size_t kFatherAt = 42;
constexpr size_t kMotherAt = 44;
constexpr size_t kSubjectFlagsAt = 46;
constexpr size_t kNameRefsAt = 47;      // five words, parts 1 to 5
constexpr size_t kSlot2CodeAt = 60;     // bits 2-3
constexpr size_t kSlotCodesAt = 61;     // big-endian word: slot 3 to slot 6 codes
constexpr size_t kRecordNumberAt = 65;  // low byte first
constexpr uint8_t kFemaleFlag = 0x10;
constexpr uint8_t kNameOrderBits = 0x0F;

// Marriage record (33 bytes).
constexpr size_t kHusbandAt = 21;
constexpr size_t kWifeAt = 23;
constexpr size_t kMarriageFlagsAt = 25;  // bit 7: slot-1 kind; bits 4-6: slot-2 code
constexpr size_t kSlot3CodeAt = 30;      // bits 4-6
constexpr size_t kMarriageKeyAt = 31;    // compared as stored
