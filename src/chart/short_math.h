// Years and columns are signed 16-bit numbers, as the chart has always
// computed them: every sum, difference, product and quotient is taken in
// wider arithmetic and then wrapped modulo 2^16 back into int16_t, and
// division truncates toward zero with the remainder taking the sign of the
// dividend (-3 / 2 = -1, -3 % 2 = -1). The rounding of the chart rests on it.
// Wrapping shows only with extreme settings (a start year near 32767, or 255
// years per column times 255 columns), where it gives what the 16-bit
// original gave.
#pragma once

#include <cstdint>

inline int16_t Wrap16(int32_t value) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value)));
}
inline int16_t Add16(int32_t a, int32_t b) { return Wrap16(a + b); }
inline int16_t Sub16(int32_t a, int32_t b) { return Wrap16(a - b); }
inline int16_t Mul16(int32_t a, int32_t b) { return Wrap16(a * b); }
// b is never 0 here: YearsPerCol is at least 1, and 10 is a constant.
inline int16_t Div16(int16_t a, int16_t b) { return Wrap16(int32_t{a} / b); }
inline int16_t Mod16(int16_t a, int16_t b) { return Wrap16(int32_t{a} % b); }
