// Subject (person) and marriage records: the raw bytes as they lie in the
// file, decoded field by field on demand with each field's own byte order
// (most words high byte first; RecordNumber low byte first).
#pragma once

#include <array>
#include <cstdint>

constexpr uint32_t SubjectRecordSize = 75;
constexpr uint32_t MarriageRecordSize = 33;

struct SubjectRecord {
  std::array<uint8_t, SubjectRecordSize> bytes{};
};

struct MarriageRecord {
  std::array<uint8_t, MarriageRecordSize> bytes{};
};

// Subject numbers: 1-based positions in the subject area, 0 = nobody.
uint16_t FatherOf(const SubjectRecord& record);
uint16_t MotherOf(const SubjectRecord& record);
bool IsFemale(const SubjectRecord& record);
uint8_t NameOrderCode(const SubjectRecord& record);  // bits 0-3 of SubjectFlags
uint16_t NameRef(const SubjectRecord& record, int part);  // part 1 to 5
uint16_t RecordNumberOf(const SubjectRecord& record);  // stored low byte first
uint16_t HusbandOf(const MarriageRecord& record);
uint16_t WifeOf(const MarriageRecord& record);
// The two bytes at 31 and 32, as stored: only ever compared.
uint16_t MarriageKeyOf(const MarriageRecord& record);
