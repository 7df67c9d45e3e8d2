// Where the fields of subject and marriage records lie: byte offsets and
// flag bits, shared by the record readers and the image builder.
#pragma once

#include <cstddef>
#include <cstdint>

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
