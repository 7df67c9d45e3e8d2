// Names: the five name parts of a subject, each a reference into the name
// area where texts lie in a 7-bit coding (bit 7 ends a text, codes 1-31 are
// accented letters, the underscore a blank), and the whole name, the surname
// and the given names assembled from them. All text is code page 437.
#pragma once

#include <cstdint>
#include <string>

#include "database/database_file.h"
#include "database/records.h"

std::string NameText(const Database& db, uint16_t reference);
std::string NamePart(const Database& db, const SubjectRecord& record, int part);
std::string SubjectName(const Database& db, const SubjectRecord& record);
uint8_t NameOrderMask(const SubjectRecord& record);
std::string SurnameText(const Database& db, const SubjectRecord& record);
std::string GivenNamesText(const Database& db, const SubjectRecord& record);
