#include "database/names.h"

namespace {

constexpr uint8_t kEndOfText = 0x80;
constexpr uint8_t kBlankCode = 95;  // the underscore stands for a blank

// Each part that belongs to the form, followed by one blank (also when it is
// empty), then the trailing blanks removed: blanks at the start and inside
// stay, so the parts keep their places.
template <typename BelongsToForm>
std::string JoinParts(const Database& db, const SubjectRecord& record, BelongsToForm belongs) {
  std::string text;
  for (int part = 1; part <= 5; ++part) {
    if (!belongs(part)) continue;
    text += NamePart(db, record, part);
    text += ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool IsSurnamePart(uint8_t mask, int part) { return (mask >> (5 - part) & 1) != 0; }

}  // namespace

uint8_t DecodeNameChar(uint8_t stored) {
  uint8_t code = stored & 0x7F;
  if (code >= 1 && code <= 31) return NameCharMap[code];
  if (code == kBlankCode) return ' ';
  return code;
}

// Byte by byte, as the format allows a text to end anywhere: a text whose
// last byte is the file's last byte must read fine, so nothing is fetched
// past the byte that ends it.
std::string NameText(const Database& db, uint16_t reference) {
  std::string text;
  if (reference == 0) return text;
  const uint32_t start = db.areas.NameArea + (uint32_t{reference} - 1) * 8;
  for (int k = 0; k < kMaxNameLength; ++k) {
    uint8_t stored = ReadByte(db, start + static_cast<uint32_t>(k));
    text += static_cast<char>(DecodeNameChar(stored));
    if (stored & kEndOfText) break;
  }
  return text;
}

std::string NamePart(const Database& db, const SubjectRecord& record, int part) {
  return NameText(db, NameRef(record, part));
}

std::string SubjectName(const Database& db, const SubjectRecord& record) {
  return JoinParts(db, record, [](int) { return true; });
}

uint8_t NameOrderMask(const SubjectRecord& record) {
  return kNameOrderMasks[NameOrderCode(record)];
}

std::string SurnameText(const Database& db, const SubjectRecord& record) {
  const uint8_t mask = NameOrderMask(record);
  return JoinParts(db, record, [mask](int part) { return IsSurnamePart(mask, part); });
}

std::string GivenNamesText(const Database& db, const SubjectRecord& record) {
  const uint8_t mask = NameOrderMask(record);
  return JoinParts(db, record, [mask](int part) { return !IsSurnamePart(mask, part); });
}
