// Placeholder until name decoding lands.
#include "database/names.h"

std::string NameText(const Database&, uint16_t) { return {}; }
std::string NamePart(const Database&, const SubjectRecord&, int) { return {}; }
std::string SubjectName(const Database&, const SubjectRecord&) { return {}; }
uint8_t NameOrderMask(const SubjectRecord&) { return 0; }
std::string SurnameText(const Database&, const SubjectRecord&) { return {}; }
std::string GivenNamesText(const Database&, const SubjectRecord&) { return {}; }
