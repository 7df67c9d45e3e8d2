/*
 * Decides whether a file is GEDCOM from its name or its first bytes. The opening bytes are first
 * reduced to one char per character, with the byte order settling how UTF-16 pairs are folded, so
 * that a single forward scan for the level and tag serves every encoding.
 */
#include "database/gedcom_signature.h"

#include <cstdint>
#include <string>

#include "platform/ascii_case.h"

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kHeadTag = "HEAD";
constexpr std::string_view kGedcomExtension = ".GED";
// Only so many bytes are looked at: the caller may hand over a whole
// database, and the test must not copy it.
constexpr size_t kBytesLookedAt = 4096;

// The characters of `start` below 128 as they stand, anything else as 0x7F.
std::string AsciiOf(std::string_view start) {
  if (start.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark)
    return std::string(start.substr(kUtf8ByteOrderMark.size()));
  const Utf16Order order = Utf16OrderOf(start);
  if (order == Utf16Order::kNone) return std::string(start);
  const bool little = order == Utf16Order::kLittle;
  // An order other than kNone implies at least two bytes, so this read and the removal stay in
  // bounds.
  if (static_cast<uint8_t>(start[0]) >= 0xFE) start.remove_prefix(2);
  std::string ascii;
  for (size_t at = 0; at + 1 < start.size(); at += 2) {
    const auto low = static_cast<uint8_t>(little ? start[at] : start[at + 1]);
    const auto high = static_cast<uint8_t>(little ? start[at + 1] : start[at]);
    // 0x7F is no blank, line end, zero or tag letter, so the scan stops matching there. In
    // little-endian order 30 00 gives '0', but 30 01 gives 0x7F.
    ascii += high == 0 && low < 0x80 ? static_cast<char>(low) : '\x7F';
  }
  return ascii;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsSpace(char c) { return IsBlank(c) || IsLineEnd(c); }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

Utf16Order Utf16OrderOf(std::string_view start) {
  if (start.size() < 2) return Utf16Order::kNone;
  const auto a = static_cast<uint8_t>(start[0]), b = static_cast<uint8_t>(start[1]);
  // Without a mark exactly one of the two bytes must be zero: 30 00 is little-endian, 00 30
  // big-endian, and 00 00 neither.
  if ((a == 0xFF && b == 0xFE) || (a != 0 && b == 0)) return Utf16Order::kLittle;
  if ((a == 0xFE && b == 0xFF) || (a == 0 && b != 0)) return Utf16Order::kBig;
  return Utf16Order::kNone;
}

bool LooksLikeGedcom(std::string_view start) {
  const std::string text = AsciiOf(start.substr(0, kBytesLookedAt));
  size_t at = 0;
  while (at < text.size() && IsSpace(text[at])) ++at;
  const size_t level = at;
  while (at < text.size() && text[at] == '0') ++at;
  if (at == level || at == text.size() || !IsBlank(text[at])) return false;
  while (at < text.size() && IsBlank(text[at])) ++at;
  // Keeps the unchecked reads of the tag loop within the text.
  if (text.size() - at < kHeadTag.size()) return false;
  for (char c : kHeadTag)
    if (Upper(text[at++]) != c) return false;
  // "0 HEADER" is refused here, while text that stops right after the tag passes.
  return at == text.size() || IsSpace(text[at]);
}

bool IsGedcomDatabase(std::string_view name, std::string_view start) {
  // A matching extension is enough by itself; the content is then not looked at.
  return EndsWithIgnoringAsciiCase(name, kGedcomExtension) || LooksLikeGedcom(start);
}
