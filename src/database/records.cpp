// Placeholder until the record accessors land.
#include "database/records.h"

uint16_t FatherOf(const SubjectRecord&) { return 0; }
uint16_t MotherOf(const SubjectRecord&) { return 0; }
bool IsFemale(const SubjectRecord&) { return false; }
uint8_t NameOrderCode(const SubjectRecord&) { return 0; }
uint16_t NameRef(const SubjectRecord&, int) { return 0; }
uint16_t RecordNumberOf(const SubjectRecord&) { return 0; }
uint16_t HusbandOf(const MarriageRecord&) { return 0; }
uint16_t WifeOf(const MarriageRecord&) { return 0; }
uint16_t MarriageKeyOf(const MarriageRecord&) { return 0; }
