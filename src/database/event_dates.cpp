// Placeholder until event dates land.
#include "database/event_dates.h"

void BuildEventSlots(EventSlotCache&, const SubjectRecord&) {}
bool HasEventDate(EventSlotCache&, const SubjectRecord&, int) { return false; }
std::string EventDateText(EventSlotCache&, const SubjectRecord&, int, uint16_t) { return {}; }
void BuildMarriageSlots(EventSlotCache&, const MarriageRecord&) {}
bool HasMarriageDate(EventSlotCache&, const MarriageRecord&, int) { return false; }
std::string MarriageDateText(EventSlotCache&, const MarriageRecord&, int, uint16_t) { return {}; }
std::string DateText(uint8_t, uint8_t, uint8_t, uint16_t) { return {}; }
