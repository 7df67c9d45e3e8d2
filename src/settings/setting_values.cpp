/*
 * Turns the text of one setting into the value stored for it, and picks the message when a number
 * is refused. The letter and word settings are compared exactly and in upper case, so a lower-case
 * value fails. Numbers are converted, checked against a range and only then stored, and the
 * resulting ValueFit later selects the message through FitMessage. A refused value leaves its
 * target as it was, so an earlier setting stays in force.
 */
#include "settings/setting_values.h"

#include "settings/parse_integer.h"
#include "settings/settings.h"

namespace {

// Converts `value` and checks it against [low, high].
ValueFit ParseInRange(std::string_view value, int32_t low, int32_t high, int32_t& number) {
  // ParseInteger also fails beyond 32 bits, so 99999999999 is reported as non-numeric, not as too
  // large.
  if (!ParseInteger(value, number)) return ValueFit::kNotANumber;
  if (number < low) return ValueFit::kTooSmall;
  if (number > high) return ValueFit::kTooLarge;
  return ValueFit::kFits;
}

// The number is held in 32 bits until its range is checked. Cast straight to a uint8_t field, 300
// would be stored as 44; here it gives kTooLarge.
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

bool ParseCharsetValue(std::string_view value, uint8_t& charset) {
  if (value == "437") {
    charset = kCharset437;
  } else if (value == "UTF8" || value == "UTF-8") {
    charset = kCharsetUtf8;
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

// Takes off one pair of signs at most: "@I104@" gives "I104", "@@" is refused as empty, and
// "@@I1@@" is refused for the signs left inside. The size test keeps a lone "@" from counting as
// both ends.
bool ParseCrossReference(std::string_view value, std::string& xref) {
  if (value.size() >= 2 && value.front() == '@' && value.back() == '@')
    value = value.substr(1, value.size() - 2);
  if (value.empty()) return false;
  // Without the cast, bytes from 0x80 up would be negative where char is signed, and accented
  // letters would be refused as control characters.
  for (char c : value)
    if (c == '@' || static_cast<unsigned char>(c) <= ' ' || c == '\x7F') return false;
  xref = std::string(value);
  return true;
}

bool ParseRepeatsValue(std::string_view value, uint8_t& repeats) {
  if (value == "A") {
    repeats = kRepeatAll;
  } else if (value == "O") {
    repeats = kRepeatOnce;
  } else {
    return false;
  }
  return true;
}

bool ParseUndatedValue(std::string_view value, uint8_t& undated) {
  if (value == "N") {
    undated = kUndatedApart;
  } else if (value == "C") {
    undated = kUndatedJoined;
  } else {
    return false;
  }
  return true;
}

namespace {

// The messages of one number setting, by how its value failed.
struct FitMessages {
  const char* not_a_number_on_command_line;
  const char* not_a_number_in_installation_file;
  // The two differ only for the maximum of columns: -1 and 256 get different words there.
  const char* too_small;
  const char* too_large;
};

// In NumberSetting order.
constexpr FitMessages kFitMessages[] = {
    {"Non-numeric Start year:", "Non-numeric Start year ", kStartYearRangeMessage,
     kStartYearRangeMessage},
    {"Non-numeric First Person:", "Non-numeric First Person: ", kFirstPersonRangeMessage,
     kFirstPersonRangeMessage},
    {"Non-numeric Years Per Column: ", "Non-numeric Years Per Column: ",
     kYearsPerColRangeMessage, kYearsPerColRangeMessage},
    {"Non-numeric Max Cols: ", "Non-numeric Max Cols: ", kMaxColsNegativeMessage,
     kMaxColsTooLargeMessage},
    {"Non-numeric Generations: ", "Non-numeric Generations: ", kGenerationsRangeMessage,
     kGenerationsRangeMessage},
    {"Non-numeric Max Lines: ", "Non-numeric Max Lines: ", kMaxLinesRangeMessage,
     kMaxLinesRangeMessage},
};

}  // namespace

ValueFit ParseNumberSetting(NumberSetting setting, std::string_view value, Settings& settings) {
  // ParseInteger, then the field's range; the field changes only on kFits.
  ValueFit fit = ValueFit::kNotANumber;
  switch (setting) {
    case NumberSetting::kStartYear:
      if (value == kFittedValue) {
        // Zero drops a year set earlier, so that the year is again one to be settled.
        settings.StartYear = 0;
        settings.StartYearOffered = true;
        return ValueFit::kFits;
      }
      fit = StoreInRange(value, INT16_MIN, INT16_MAX, settings.StartYear);
      // Cleared only on a fit: a faulty number after an A leaves the A in force.
      if (fit == ValueFit::kFits) settings.StartYearOffered = false;
      return fit;
    case NumberSetting::kFirstPerson:
      return StoreInRange(value, 0, UINT16_MAX, settings.FirstPerson);
    case NumberSetting::kYearsPerCol:
      if (value == kFittedValue) {
        // YearsPerCol keeps its present number here; the flag alone marks it as one to be fitted.
        settings.YearsPerColFitted = true;
        return ValueFit::kFits;
      }
      fit = StoreInRange(value, 1, UINT8_MAX, settings.YearsPerCol);
      if (fit == ValueFit::kFits) settings.YearsPerColFitted = false;
      return fit;
    case NumberSetting::kMaxCols:
      return StoreInRange(value, 0, UINT8_MAX, settings.MaxCols);
    case NumberSetting::kGenerations:
      return StoreInRange(value, 0, UINT8_MAX, settings.Generations);
    case NumberSetting::kMaxLines:
      // From 0 up, so kMaxLinesUnset (-1) can't be given as a value; 0 itself means no limit.
      return StoreInRange(value, 0, INT32_MAX, settings.MaxLines);
  }
  return ValueFit::kNotANumber;
}

const char* FitMessage(NumberSetting setting, ValueFit fit, SettingSource source) {
  // The setting's number is the row, so a new NumberSetting needs its row at the same position in
  // the table.
  const FitMessages& messages = kFitMessages[static_cast<int>(setting)];
  switch (fit) {
    case ValueFit::kFits: return nullptr;
    case ValueFit::kNotANumber:
      return source == SettingSource::kCommandLine ? messages.not_a_number_on_command_line
                                                   : messages.not_a_number_in_installation_file;
    case ValueFit::kTooSmall: return messages.too_small;
    case ValueFit::kTooLarge: return messages.too_large;
  }
  return nullptr;
}
