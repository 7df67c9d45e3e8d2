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

// Three numberings of persons, each its own type so that one cannot be
// taken for another; each converts to the others only by the functions
// below.
//
// The 1-based position of a subject record in the subject area: what
// Father, Mother, Husband and Wife hold and the chart works with. 0 is
// nobody.
struct SubjectNumber {
  uint16_t value = 0;
  bool operator==(const SubjectNumber&) const = default;
};
// The 0-based position of a subject record, as the reader takes it.
struct SubjectIndex {
  uint16_t value = 0;
  bool operator==(const SubjectIndex&) const = default;
};
// The number the user names a person by, stored inside his record; it need
// not agree with his position.
struct RecordNumber {
  uint16_t value = 0;
  bool operator==(const RecordNumber&) const = default;
};

constexpr bool IsNobody(SubjectNumber n) { return n.value == 0; }
// Only for a number that is not nobody.
constexpr SubjectIndex IndexOf(SubjectNumber n) {
  return SubjectIndex{static_cast<uint16_t>(n.value - 1)};
}
constexpr SubjectNumber NumberAt(SubjectIndex index) {
  return SubjectNumber{static_cast<uint16_t>(index.value + 1)};
}

SubjectNumber FatherOf(const SubjectRecord& record);
SubjectNumber MotherOf(const SubjectRecord& record);
bool IsFemale(const SubjectRecord& record);
uint8_t NameOrderCode(const SubjectRecord& record);  // bits 0-3 of SubjectFlags
uint16_t NameRef(const SubjectRecord& record, int part);  // part 1 to 5
RecordNumber RecordNumberOf(const SubjectRecord& record);  // stored low byte first
SubjectNumber HusbandOf(const MarriageRecord& record);
SubjectNumber WifeOf(const MarriageRecord& record);
// The two bytes at 31 and 32, as stored: only ever compared.
uint16_t MarriageKeyOf(const MarriageRecord& record);
