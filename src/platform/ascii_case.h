// Upper-casing as DOS names, device names and setting keys want it: only the
// letters a to z fold. Every other byte stays as it is, those of other code
// pages too, which have no one case mapping.
#pragma once

#include <string>
#include <string_view>

constexpr char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string AsciiUpperCased(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = AsciiUpper(c);
  return result;
}
