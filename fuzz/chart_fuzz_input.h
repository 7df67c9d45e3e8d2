// The layout of a fuzz_database_chart input: a few bytes of chart settings,
// then the database file. Shared by the target and by the tool that writes
// its seeds, so that both read the bytes the same way.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Bits of the first byte.
enum ChartFuzzFlag : uint8_t {
  kFuzzReverse = 1,           // Mode Reverse, else Normal
  kFuzzAhnentafel = 2,        // Ahnentafel numbers on (label area 23 wide)
  kFuzzRootByNumber = 4,      // `root` is FirstPerson itself, else a subject index
  kFuzzOwnLineChars = 8,      // the five line characters below, else the defaults
  kFuzzRepeatsOnce = 16,      // repeated ancestors drawn once
  kFuzzUndatedJoined = 32,    // mothers of undated marriages joined at the child's year
  kFuzzGenerationLimit = 64,  // 1 to 8 generations (MaxCols modulo 8, plus 1)
  kFuzzPicture = 128,         // the same chart drawn as an SVG picture too
};

struct ChartFuzzSettings {
  uint8_t flags = 0;
  int16_t start_year = 0;     // 0 stands for a typed 0
  uint8_t years_per_col = 2;  // 0 in the input is taken as 1
  uint8_t max_cols = 170;
  // FirstPerson, or the 0-based index of the subject whose RecordNumber is
  // taken as FirstPerson (modulo the subject count).
  uint16_t root = 0;
  // VerticalChar, BranchChar, ReverseCornerChar, NormalCornerChar,
  // HorizontalChar: the order of a GRAPHICS value.
  std::array<uint8_t, 5> line_chars{};
};

constexpr size_t kChartFuzzPrefixSize = 12;

// Byte 0 flags, 1-2 start year (low byte first), 3 years per column,
// 4 MaxCols, 5-6 root (low byte first), 7-11 the line characters.
inline ChartFuzzSettings DecodeChartFuzzSettings(const uint8_t* data) {
  ChartFuzzSettings s;
  s.flags = data[0];
  s.start_year = static_cast<int16_t>(static_cast<uint16_t>(data[1] | (data[2] << 8)));
  s.years_per_col = data[3] == 0 ? 1 : data[3];
  s.max_cols = data[4];
  s.root = static_cast<uint16_t>(data[5] | (data[6] << 8));
  for (size_t i = 0; i < s.line_chars.size(); ++i) s.line_chars[i] = data[7 + i];
  return s;
}

inline std::vector<uint8_t> EncodeChartFuzzSettings(const ChartFuzzSettings& s) {
  const uint16_t year = static_cast<uint16_t>(s.start_year);
  std::vector<uint8_t> bytes = {s.flags,
                                static_cast<uint8_t>(year & 0xFF),
                                static_cast<uint8_t>(year >> 8),
                                s.years_per_col,
                                s.max_cols,
                                static_cast<uint8_t>(s.root & 0xFF),
                                static_cast<uint8_t>(s.root >> 8)};
  bytes.insert(bytes.end(), s.line_chars.begin(), s.line_chars.end());
  return bytes;
}
