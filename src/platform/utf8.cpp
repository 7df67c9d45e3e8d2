/*
 * Converts between code points and UTF-8 bytes, keeping no state. DecodeUtf8 does all the
 * checking; IsValidUtf8 and DecodedUtf8 call it on a view that shrinks by the length it reports.
 * EncodeUtf8 takes its code point as given, so a surrogate becomes three bytes that DecodeUtf8
 * refuses.
 */
#include "platform/utf8.h"

size_t EncodeUtf8(char32_t cp, char out[4]) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    // U+20AC gives E2 82 AC: the top 4 bits, then 6 and 6.
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

void AppendUtf8(std::string& out, char32_t cp) {
  char bytes[4];
  out.append(bytes, EncodeUtf8(cp, bytes));
}

Utf8Decoded DecodeUtf8(std::string_view bytes) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  if (bytes.empty()) return {0, 0};
  uint8_t lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  size_t length;
  char32_t cp;
  char32_t smallest;
  // C0 and C1 could only begin overlong forms of ASCII, so they are refused with the stray
  // continuation bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07, smallest = 0x10000;
  } else {
    return {0, 0};
  }
  if (bytes.size() < length) {
    // A sequence cut short: good so far means "needs more bytes".
    for (size_t i = 1; i < bytes.size(); ++i)
      if ((byte(i) & 0xC0) != 0x80) return {0, 0};
    return {0, -1};
  }
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {0, 0};
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  // E0 80 AF decodes to 0x2F, below the 0x800 that three bytes must reach: overlong.
  if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, 0};
  return {cp, static_cast<int>(length)};
}

bool IsValidUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    Utf8Decoded decoded = DecodeUtf8(bytes);
    // A sequence cut short at the end (-1) counts as invalid too.
    if (decoded.length <= 0) return false;
    bytes.remove_prefix(decoded.length);
  }
  return true;
}

std::u32string DecodedUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const Utf8Decoded decoded = DecodeUtf8(utf8);
    if (decoded.length <= 0) {
      out += U'\uFFFD';
      // Dropping a single byte lets decoding resume at the next one; a cut-short E2 82 gives two
      // U+FFFD.
      utf8.remove_prefix(1);
      continue;
    }
    out += decoded.code_point;
    utf8.remove_prefix(static_cast<size_t>(decoded.length));
  }
  return out;
}
