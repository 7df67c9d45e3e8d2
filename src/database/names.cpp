#include "database/names.h"

#include "database/record_layout.h"

namespace {

constexpr uint8_t kEndOfText = 0x80;
constexpr uint8_t kBlankCode = 95;  // the underscore stands for a blank

constexpr uint8_t DecodedChar(uint8_t code) {
  if (code >= 1 && code <= 31) return NameCharMap[code];
  if (code == kBlankCode) return ' ';
  return code;
}

// The character of every 7-bit code, worked out once.
struct DecodeTable {
  uint8_t chars[128];
  constexpr DecodeTable() : chars() {
    for (int code = 0; code < 128; ++code) chars[code] = DecodedChar(static_cast<uint8_t>(code));
  }
};
constexpr DecodeTable kDecodeTable;

// Byte by byte, as the format allows a text to end anywhere: a text whose
// last byte is the file's last byte must read fine, so nothing is fetched
// past the byte that ends it. Where all 16 bytes lie inside the file they
// are taken straight from its contents, with one check for all of them; the
// caller checks afterwards that no page was lost.
uint32_t TextStart(const Database& db, uint16_t reference) {
  return db.areas.NameArea + (uint32_t{reference} - 1) * kNameUnitSize;
}

// Whether all 16 bytes of the text lie inside the file (a reference of 0
// reads nothing).
bool WhollyInFile(const Database& db, uint16_t reference) {
  return reference == 0 || uint64_t{TextStart(db, reference)} + kMaxNameLength <= db.contents.size();
}

int DecodeTextUnchecked(const Database& db, uint16_t reference, uint8_t* out) {
  if (reference == 0) return 0;
  const uint32_t start = TextStart(db, reference);
  if (WhollyInFile(db, reference)) {
    const uint8_t* stored = db.contents.data() + start;
    for (int k = 0; k < kMaxNameLength; ++k) {
      const uint8_t byte = stored[k];
      out[k] = kDecodeTable.chars[byte & 0x7F];
      if (byte & kEndOfText) return k + 1;
    }
    return kMaxNameLength;
  }
  for (int k = 0; k < kMaxNameLength; ++k) {
    uint8_t stored = ReadByte(db, start + static_cast<uint32_t>(k));
    out[k] = DecodeNameChar(stored);
    if (stored & kEndOfText) return k + 1;
  }
  return kMaxNameLength;
}

// Each part that belongs to the form, followed by one blank (also when it is
// empty), then the trailing blanks removed: blanks at the start and inside
// stay, so the parts keep their places.
// `seen` is told where each part joined stands in `out`.
struct NoPartSeen {
  void operator()(int /*part*/, int /*start*/, int /*length*/) const {}
};

template <typename BelongsToForm, typename PartSeen = NoPartSeen>
int JoinParts(const Database& db, const SubjectRecord& record, BelongsToForm belongs,
              uint8_t* out, PartSeen seen = {}) {
  int length = 0;
  // The blanks after the last part with a text are all trailing ones: the
  // search for the last character that is not a blank starts before them.
  int text_end = 0;
  for (int part = 1; part <= 5; ++part) {
    if (!belongs(part)) continue;
    const int part_length = DecodeTextUnchecked(db, NameRef(record, part), out + length);
    seen(part, length, part_length);
    length += part_length;
    if (part_length > 0) text_end = length;
    out[length++] = ' ';
  }
  // Once for all parts: a lost page ends the program whichever part read it.
  CheckPagesKept(db);
  while (text_end > 0 && out[text_end - 1] == ' ') --text_end;
  return text_end;
}

bool IsSurnamePart(uint8_t mask, int part) { return (mask >> (5 - part) & 1) != 0; }

std::string AsString(const uint8_t* chars, int length) {
  return std::string(reinterpret_cast<const char*>(chars), static_cast<size_t>(length));
}

}  // namespace

uint8_t DecodeNameChar(uint8_t stored) { return kDecodeTable.chars[stored & 0x7F]; }

int DecodeNameText(const Database& db, uint16_t reference, uint8_t* out) {
  const int length = DecodeTextUnchecked(db, reference, out);
  if (reference != 0) CheckPagesKept(db);
  return length;
}

std::string NameText(const Database& db, uint16_t reference) {
  uint8_t chars[kMaxNameLength];
  return AsString(chars, DecodeNameText(db, reference, chars));
}

std::string NamePart(const Database& db, const SubjectRecord& record, int part) {
  return NameText(db, NameRef(record, part));
}

std::string SubjectName(const Database& db, const SubjectRecord& record) {
  uint8_t chars[kMaxJoinedLength];
  return AsString(chars, JoinParts(db, record, [](int) { return true; }, chars));
}

uint8_t NameOrderMask(const SubjectRecord& record) {
  return kNameOrderMasks[NameOrderCode(record)];
}

int DecodeSurname(const Database& db, const SubjectRecord& record, uint8_t* out) {
  const uint8_t mask = NameOrderMask(record);
  return JoinParts(db, record, [mask](int part) { return IsSurnamePart(mask, part); }, out);
}

int DecodeGivenNames(const Database& db, const SubjectRecord& record, uint8_t* out) {
  const uint8_t mask = NameOrderMask(record);
  return JoinParts(db, record, [mask](int part) { return !IsSurnamePart(mask, part); }, out);
}

int DecodeFirstGivenName(const Database& db, const SubjectRecord& record, uint8_t* out) {
  const uint8_t mask = NameOrderMask(record);
  // The given names joined begin with the first part that is not the
  // surname's, followed by a blank: their first word lies in that part.
  int first = 0;
  for (int part = 1; part <= 5; ++part) {
    if (IsSurnamePart(mask, part)) continue;
    if (first == 0) first = part;
    // A part that ends near the end of the file is read byte by byte and
    // may fail so: the given names are then read whole, as they always were.
    if (!WhollyInFile(db, NameRef(record, part))) {
      first = -1;
      break;
    }
  }
  if (first < 0) {
    const int length = DecodeGivenNames(db, record, out);
    int word = 0;
    while (word < length && out[word] != ' ') ++word;
    return word;
  }
  int word = 0;
  const uint16_t reference = first > 0 ? NameRef(record, first) : 0;
  if (reference != 0) {
    // Decoded up to the first blank, which ends the word.
    const uint8_t* stored = db.contents.data() + TextStart(db, reference);
    for (; word < kMaxNameLength; ++word) {
      const uint8_t ch = kDecodeTable.chars[stored[word] & 0x7F];
      if (ch == ' ') break;
      out[word] = ch;
      if (stored[word] & kEndOfText) {
        ++word;
        break;
      }
    }
  }
  CheckPagesKept(db);
  return word;
}

int DecodeWholeName(const Database& db, const SubjectRecord& record, uint8_t* out,
                    NameWord& first_given) {
  const uint8_t mask = NameOrderMask(record);
  first_given = {};
  bool given_found = false;
  // The given names start with the first part that is not the surname's;
  // their first word ends at the first blank in it (or at the part's end,
  // where a blank joins the next).
  const auto seen = [&](int part, int start, int length) {
    if (given_found || IsSurnamePart(mask, part)) return;
    given_found = true;
    int word = 0;
    while (word < length && out[start + word] != ' ') ++word;
    first_given = {start, word};
  };
  return JoinParts(db, record, [](int) { return true; }, out, seen);
}

std::string SurnameText(const Database& db, const SubjectRecord& record) {
  uint8_t chars[kMaxJoinedLength];
  return AsString(chars, DecodeSurname(db, record, chars));
}

std::string GivenNamesText(const Database& db, const SubjectRecord& record) {
  uint8_t chars[kMaxJoinedLength];
  return AsString(chars, DecodeGivenNames(db, record, chars));
}
