#include "database/name_coding.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "database/names.h"
#include "platform/plain_letters.h"

namespace {

constexpr uint8_t kBlankCode = 95;
constexpr uint8_t kEndOfText = kNameEndMark;
constexpr uint8_t kUnknown = '?';

// A letter written as a plain letter followed by a combining diacritic, and
// the precomposed letter it stands for. Only the letters the name coding has
// are listed: for every other letter, dropping the diacritic already gives
// its plain form.
struct Composition {
  char32_t base;
  char32_t mark;
  char32_t letter;
};
constexpr char32_t kGrave = U'\u0300', kAcute = U'\u0301', kCircumflex = U'\u0302',
                   kTilde = U'\u0303', kDiaeresis = U'\u0308', kRing = U'\u030A',
                   kCedilla = U'\u0327';
constexpr Composition kCompositions[] = {
    {U'a', kRing, U'å'},       {U'A', kRing, U'Å'},       {U'c', kCedilla, U'ç'},
    {U'C', kCedilla, U'Ç'},    {U'y', kDiaeresis, U'ÿ'},  {U'N', kTilde, U'Ñ'},
    {U'n', kTilde, U'ñ'},      {U'a', kAcute, U'á'},      {U'e', kAcute, U'é'},
    {U'i', kAcute, U'í'},      {U'o', kAcute, U'ó'},      {U'u', kAcute, U'ú'},
    {U'a', kDiaeresis, U'ä'},  {U'e', kDiaeresis, U'ë'},  {U'i', kDiaeresis, U'ï'},
    {U'o', kDiaeresis, U'ö'},  {U'U', kDiaeresis, U'Ü'},  {U'a', kCircumflex, U'â'},
    {U'e', kCircumflex, U'ê'}, {U'i', kCircumflex, U'î'}, {U'o', kCircumflex, U'ô'},
    {U'u', kCircumflex, U'û'}, {U'a', kGrave, U'à'},      {U'e', kGrave, U'è'},
    {U'i', kGrave, U'ì'},      {U'o', kGrave, U'ò'},      {U'u', kGrave, U'ù'},
};

constexpr bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\u00A0'; }

char32_t Composed(char32_t base, char32_t mark) {
  for (const Composition& composition : kCompositions)
    if (composition.base == base && composition.mark == mark) return composition.letter;
  return base;
}

}  // namespace

// The letter of each name code 1 to 31: the Unicode form of the reader's
// character map, so that what is stored reads back as written (0 where the
// code has no letter of its own).
constexpr char32_t kNameCodeLetters[32] = {
    0,         U'\u00E5', U'\u00C5', U'\u00E7', U'\u00C7', U'\u00E6', U'\u00C6', U'\u00FF',
    U'\u00D1', U'\u00E1', 0,         U'\u00E9', U'\u00ED', 0,         U'\u00F3', U'\u00FA',
    U'\u00E4', U'\u00EB', U'\u00EF', U'\u00F6', U'\u00DC', U'\u00E2', U'\u00EA', U'\u00EE',
    U'\u00F4', U'\u00FB', U'\u00E0', U'\u00E8', U'\u00EC', U'\u00F2', U'\u00F9', U'\u00F1'};

namespace {

// The name code of each Latin-1 letter from U+00C0 on, 0 for those the
// coding lacks: all the letters it has are among them.
constexpr std::array<uint8_t, 64> kLatin1Codes = [] {
  std::array<uint8_t, 64> codes{};
  for (uint8_t code = 31; code >= 1; --code)
    if (kNameCodeLetters[code] != 0) codes[kNameCodeLetters[code] - 0xC0] = code;
  return codes;
}();

// The name code of a letter the coding has, else 0.
uint8_t CodedLetter(char32_t letter) {
  if (letter < 0xC0 || letter > 0xFF) return 0;
  return kLatin1Codes[letter - 0xC0];
}

void AppendCode(NameCodes& codes, uint8_t code) {
  if (codes.size < sizeof codes.bytes) codes.bytes[codes.size++] = code;
}

void AppendCodes(NameCodes& codes, char32_t letter) {
  if (IsBlank(letter)) {
    AppendCode(codes, kBlankCode);
    return;
  }
  if (letter > U' ' && letter < 0x7F) {
    AppendCode(codes, static_cast<uint8_t>(letter));
    return;
  }
  if (uint8_t code = CodedLetter(letter)) {
    AppendCode(codes, code);
    return;
  }
  const std::string_view plain = PlainLetters(letter);
  if (plain.empty()) {
    AppendCode(codes, kUnknown);
    return;
  }
  for (char c : plain) AppendCode(codes, static_cast<uint8_t>(c));
}

// ASCII as it is stored: letters and marks as themselves, a blank as its
// code, control characters and bytes above 0x7F (of no set here) as "?".
// Looked up by the byte, as every name is coded so.
constexpr std::array<uint8_t, 256> kAsciiCodes = [] {
  std::array<uint8_t, 256> codes{};
  for (size_t c = 0; c < codes.size(); ++c)
    codes[c] = IsBlank(static_cast<char32_t>(c)) ? kBlankCode
               : c < 0x80                         ? AsciiWordCode(static_cast<uint8_t>(c))
                                                  : kUnknown;
  return codes;
}();

void CodeAscii(std::string_view text, NameCodes& codes) {
  const size_t n = std::min(text.size(), static_cast<size_t>(kMaxNameLength));
  codes.size = static_cast<uint8_t>(n);
  for (size_t i = 0; i < n; ++i) codes.bytes[i] = kAsciiCodes[static_cast<uint8_t>(text[i])];
  if (n > 0) codes.bytes[n - 1] |= kEndOfText;
}

void CodeText(std::u32string_view text, NameCodes& codes) {
  const size_t longest = static_cast<size_t>(kMaxNameLength);
  codes.size = 0;
  size_t i = 0;
  while (i < text.size() && codes.size < longest) {
    char32_t letter = text[i++];
    if (IsCombiningMark(letter)) continue;  // no letter to carry it
    if (i < text.size() && IsCombiningMark(text[i])) letter = Composed(letter, text[i]);
    while (i < text.size() && IsCombiningMark(text[i])) ++i;
    AppendCodes(codes, letter);
  }
  if (codes.size > 0) codes.bytes[codes.size - 1] |= kEndOfText;
}

// The stored bytes of each letter U+00C0 to U+00FF as AppendCodes makes
// them, the second 0 for a letter of one: the accented letters of most
// names written in UTF-8.
constexpr std::array<std::array<uint8_t, 2>, 64> kLatin1Stored = [] {
  std::array<std::array<uint8_t, 2>, 64> stored{};
  for (size_t i = 0; i < stored.size(); ++i) {
    const char32_t letter = static_cast<char32_t>(0xC0 + i);
    const std::string_view plain = PlainLetters(letter);
    stored[i] = {static_cast<uint8_t>(plain[0]),
                 plain.size() > 1 ? static_cast<uint8_t>(plain[1]) : uint8_t{0}};
    if (kLatin1Codes[i] != 0) stored[i] = {kLatin1Codes[i], 0};
  }
  return stored;
}();

}  // namespace

bool CodeLatin1Utf8(std::string_view utf8, NameCodes& codes) {
  const auto* p = reinterpret_cast<const uint8_t*>(utf8.data());
  const uint8_t* const end = p + utf8.size();
  NameCodes coded;
  size_t size = 0;
  while (p < end && size < static_cast<size_t>(kMaxNameLength)) {
    const uint8_t byte = *p;
    if (byte < 0x80) {
      coded.bytes[size++] = kAsciiCodes[byte];
      ++p;
      continue;
    }
    if (byte != 0xC3 || end - p < 2 || (p[1] & 0xC0) != 0x80) return false;
    const std::array<uint8_t, 2>& stored = kLatin1Stored[p[1] & 0x3F];
    coded.bytes[size++] = stored[0];
    if (stored[1] != 0 && size < sizeof coded.bytes) coded.bytes[size++] = stored[1];
    p += 2;
  }
  // A combining diacritic after the last letter kept would change it; a
  // letter from U+00C0 on would not.
  if (p < end && *p >= 0x80 && *p != 0xC3) return false;
  if (size > 0) coded.bytes[size - 1] |= kEndOfText;
  coded.size = static_cast<uint8_t>(size);
  codes = coded;
  return true;
}

bool IsCombiningMark(char32_t c) {
  if (c < 0x0300) return false;  // most letters of names
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE20 && c <= 0xFE2F);
}

void CodeName(std::u32string_view text, NameCodes& codes) { CodeText(text, codes); }
void CodeName(std::string_view ascii, NameCodes& codes) { CodeAscii(ascii, codes); }
