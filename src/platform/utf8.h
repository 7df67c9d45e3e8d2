// UTF-8: decoding one character, checking a text, encoding a code point.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// One character decoded from the front of `bytes`: its code point and the
// number of bytes it takes; length 0 when the bytes start no valid UTF-8
// sequence (overlong forms and surrogates included), -1 when they start a
// valid one that is cut short.
struct Utf8Decoded {
  char32_t code_point = 0;
  int length = 0;
};
Utf8Decoded DecodeUtf8(std::string_view bytes);

// True when `bytes` is valid UTF-8.
bool IsValidUtf8(std::string_view bytes);

// The UTF-8 bytes of one code point in `out`; returns how many (1 to 4).
size_t EncodeUtf8(char32_t code_point, char out[4]);
// Appends them.
void AppendUtf8(std::string& out, char32_t code_point);

// The code points of UTF-8 text; a byte that starts no valid sequence is
// taken as U+FFFD, the replacement character, on its own.
std::u32string DecodedUtf8(std::string_view utf8);
