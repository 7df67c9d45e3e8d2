// Names: the five name parts of a subject, each a reference into the name
// area where texts lie in a 7-bit coding (bit 7 ends a text, codes 1-31 are
// accented letters, the underscore a blank), and the whole name, the surname
// and the given names assembled from them. All text is code page 437.
#pragma once

#include <cstdint>
#include <string>

#include "database/database_file.h"
#include "database/records.h"

// The CP437 character of each name code 1 to 31 (index 0 is unused). Codes 10
// and 13 have no letter of their own and read as '?'.
constexpr uint8_t NameCharMap[32] = {
    0,   134, 143, 135, 128, 145, 146, 152, 165, 160, 63,  130, 161, 63,  162, 163,
    132, 137, 139, 148, 154, 131, 136, 140, 147, 150, 133, 138, 141, 149, 151, 164};

// The name order code (0-15) as a mask of the surname parts: part i is bit
// 5 - i. The codes name no part, then every run of consecutive parts.
constexpr uint8_t kNameOrderMasks[16] = {0, 16, 24, 28, 30, 31, 8, 12, 14, 15, 4, 6, 7, 2, 3, 1};

// The longest name part; a text without an end mark is cut here.
constexpr int kMaxNameLength = 16;

// The longest surname or given names: five parts, each with a blank after.
constexpr int kMaxJoinedLength = 5 * (kMaxNameLength + 1);

// One stored byte of a name text as its CP437 character (bit 7 ignored).
uint8_t DecodeNameChar(uint8_t stored);

// The same texts as below, written into a buffer instead of a string (the
// chart decodes names for every person it draws): `out` has room for
// kMaxNameLength characters, kMaxJoinedLength for the joined forms. Each
// returns the length; the reads and their errors are those of the string
// forms.
int DecodeNameText(const Database& db, uint16_t reference, uint8_t* out);
int DecodeSurname(const Database& db, const SubjectRecord& record, uint8_t* out);
int DecodeGivenNames(const Database& db, const SubjectRecord& record, uint8_t* out);
// The first word of the given names (up to the first blank), the chart's
// text for every person it draws: the one part that holds it is decoded,
// and the others only where reading them could fail.
int DecodeFirstGivenName(const Database& db, const SubjectRecord& record, uint8_t* out);
// The whole name (SubjectName's text) into `out`, and where in it the first
// word of the given names stands (start and length; empty where the given
// names start with a blank or there are none): a picture tells both for
// every person, and so decodes the parts once.
struct NameWord {
  int start = 0, length = 0;
};
int DecodeWholeName(const Database& db, const SubjectRecord& record, uint8_t* out,
                    NameWord& first_given);

std::string NameText(const Database& db, uint16_t reference);
std::string NamePart(const Database& db, const SubjectRecord& record, int part);
std::string SubjectName(const Database& db, const SubjectRecord& record);
uint8_t NameOrderMask(const SubjectRecord& record);
std::string SurnameText(const Database& db, const SubjectRecord& record);
std::string GivenNamesText(const Database& db, const SubjectRecord& record);
