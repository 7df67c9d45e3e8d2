#include "database/gedcom_utf16.h"

#include <algorithm>
#include <cstdint>

#include "database/gedcom_signature.h"
#include "platform/interrupt.h"
#include "platform/utf8.h"

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr char32_t kReplacement = U'\uFFFD';
// A file is turned a part at a time, so that a Ctrl-C ends even the turning
// of a file of hundreds of megabytes at once.
constexpr size_t kPart = size_t{1} << 20;

uint32_t Unit(const char* at, bool big) {
  const auto a = static_cast<uint8_t>(at[0]), b = static_cast<uint8_t>(at[1]);
  return big ? (uint32_t{a} << 8 | b) : (uint32_t{b} << 8 | a);
}

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

bool Utf16GedcomAsUtf8(std::string_view file, std::string& utf8) {
  const Utf16Order order = Utf16OrderOf(file);
  if (order == Utf16Order::kNone) return false;
  const bool big = order == Utf16Order::kBig;
  size_t at = static_cast<uint8_t>(file[0]) >= 0xFE ? 2 : 0;  // past the byte-order mark
  utf8.assign(kUtf8ByteOrderMark);
  // Most GEDCOM text is ASCII: a byte a unit.
  utf8.reserve(utf8.size() + (file.size() - at) / 2);
  const char* bytes = file.data();
  const size_t units_end = at + (file.size() - at) / 2 * 2;
  while (at < units_end) {
    CheckInterrupt();
    const size_t part_end = std::min(units_end, at + kPart);
    while (at < part_end) {
      const uint32_t unit = Unit(bytes + at, big);
      at += 2;
      if (unit < 0x80) {
        utf8 += static_cast<char>(unit);
      } else if (IsHighSurrogate(unit) && at < units_end &&
                 IsLowSurrogate(Unit(bytes + at, big))) {
        AppendUtf8(utf8, 0x10000 + ((unit - 0xD800) << 10) + (Unit(bytes + at, big) - 0xDC00));
        at += 2;
      } else {
        AppendUtf8(utf8, IsHighSurrogate(unit) || IsLowSurrogate(unit) ? kReplacement : unit);
      }
    }
  }
  return true;
}

std::string_view GedcomBytes(std::string_view file, std::string& utf8) {
  return Utf16GedcomAsUtf8(file, utf8) ? std::string_view(utf8) : file;
}
