// Upper-casing as DOS names, device names and setting keys want it: only the
// letters a to z fold. Every other byte stays as it is, those of other code
// pages too, which have no one case mapping.
#pragma once

#include <string>
#include <string_view>

constexpr char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// True when `a` and `b` differ at most in the case of the letters a to z.
inline bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

// True when `text` ends in `end`, but for the case of the letters a to z.
inline bool EndsWithIgnoringAsciiCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() &&
         SameIgnoringAsciiCase(text.substr(text.size() - end.size()), end);
}

inline std::string AsciiUpperCased(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = AsciiUpper(c);
  return result;
}
