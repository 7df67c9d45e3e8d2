#include "database/records.h"

#include <cstddef>

#include "database/record_layout.h"

namespace {

template <size_t N>
uint16_t BigEndianAt(const std::array<uint8_t, N>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

template <size_t N>
uint16_t LittleEndianAt(const std::array<uint8_t, N>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

}  // namespace

SubjectNumber FatherOf(const SubjectRecord& record) {
  return SubjectNumber{BigEndianAt(record.bytes, kFatherAt)};
}
SubjectNumber MotherOf(const SubjectRecord& record) {
  return SubjectNumber{BigEndianAt(record.bytes, kMotherAt)};
}

bool IsFemale(const SubjectRecord& record) {
  return (record.bytes[kSubjectFlagsAt] & kFemaleFlag) != 0;
}

uint8_t NameOrderCode(const SubjectRecord& record) {
  return record.bytes[kSubjectFlagsAt] & kNameOrderBits;
}

uint16_t NameRef(const SubjectRecord& record, int part) {
  if (part < 1 || part > 5) return 0;
  return BigEndianAt(record.bytes, kNameRefsAt + 2 * static_cast<size_t>(part - 1));
}

RecordNumber RecordNumberOf(const SubjectRecord& record) {
  return RecordNumber{LittleEndianAt(record.bytes, kRecordNumberAt)};
}

SubjectNumber HusbandOf(const MarriageRecord& record) {
  return SubjectNumber{BigEndianAt(record.bytes, kHusbandAt)};
}
SubjectNumber WifeOf(const MarriageRecord& record) {
  return SubjectNumber{BigEndianAt(record.bytes, kWifeAt)};
}

// The key is only compared with another key read the same way, so the byte
// order chosen here does not matter; low byte first keeps it equal to the
// marriage's position in databases whose keys count the records.
uint16_t MarriageKeyOf(const MarriageRecord& record) {
  return LittleEndianAt(record.bytes, kMarriageKeyAt);
}
