#include "settings/setting_values.h"

#include "settings/parse_integer.h"
#include "settings/settings.h"

namespace {

// Converts `value` and checks it against [low, high].
ValueFit ParseInRange(std::string_view value, int32_t low, int32_t high, int32_t& number) {
  if (!ParseInteger(value, number)) return ValueFit::kNotANumber;
  if (number < low) return ValueFit::kTooSmall;
  if (number > high) return ValueFit::kTooLarge;
  return ValueFit::kFits;
}

template <typename Field>
ValueFit StoreInRange(std::string_view value, int32_t low, int32_t high, Field& field) {
  int32_t number = 0;
  ValueFit fit = ParseInRange(value, low, high, number);
  if (fit == ValueFit::kFits) field = static_cast<Field>(number);
  return fit;
}

}  // namespace

bool ParseModeValue(std::string_view value, uint8_t& mode) {
  if (value == "N" || value == "F") {
    mode = kNormal;
  } else if (value == "R") {
    mode = kReverse;
  } else {
    return false;
  }
  return true;
}

bool ParseYesNoValue(std::string_view value, bool& flag) {
  if (value.empty()) return false;
  if (value[0] == 'Y') {
    flag = true;
  } else if (value[0] == 'N') {
    flag = false;
  } else {
    return false;
  }
  return true;
}

ValueFit ParseStartYear(std::string_view value, int16_t& year) {
  return StoreInRange(value, INT16_MIN, INT16_MAX, year);
}

ValueFit ParseFirstPerson(std::string_view value, uint16_t& number) {
  return StoreInRange(value, 0, UINT16_MAX, number);
}

ValueFit ParseYearsPerCol(std::string_view value, uint8_t& years) {
  return StoreInRange(value, 1, UINT8_MAX, years);
}

ValueFit ParseMaxCols(std::string_view value, uint8_t& columns) {
  return StoreInRange(value, 0, UINT8_MAX, columns);
}
