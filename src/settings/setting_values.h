// The values that both the installation file and the command line give to
// the settings: modes, yes/no letters and numbers that must fit their field.
// A number that converts but does not fit is refused, never stored cut down.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class ValueFit { kFits, kNotANumber, kTooSmall, kTooLarge };

// The messages for numbers that convert but do not fit (the parameter or the
// line follows them).
constexpr char kStartYearRangeMessage[] = "Start year must be -32768 to 32767: ";
constexpr char kFirstPersonRangeMessage[] = "First Person must be 0 to 65535: ";
constexpr char kYearsPerColRangeMessage[] = "Years Per Column must be 1 to 255: ";
constexpr char kMaxColsTooLargeMessage[] = "MaxCols must be less than 256: ";
constexpr char kMaxColsNegativeMessage[] = "MaxCols must be 0 to 255: ";
constexpr char kGenerationsRangeMessage[] = "Generations must be 0 to 255: ";
constexpr char kMaxLinesRangeMessage[] = "Max Lines must be 0 to 2147483647: ";

// Exactly N or F: Normal; exactly R: Reverse. False for anything else.
bool ParseModeValue(std::string_view value, uint8_t& mode);

// Exactly 437: code page 437; exactly UTF8 (or UTF-8): UTF-8. False for
// anything else.
bool ParseCharsetValue(std::string_view value, uint8_t& charset);

// The first character: Y on, N off; the rest is ignored. False for any other
// first character and for an empty value.
bool ParseYesNoValue(std::string_view value, bool& flag);

// Exactly A: every time; exactly O: once. False for anything else.
bool ParseRepeatsValue(std::string_view value, uint8_t& repeats);
// Exactly N: apart; exactly C: joined. False for anything else.
bool ParseUndatedValue(std::string_view value, uint8_t& undated);

// A GEDCOM cross-reference as a user gives it, with its @ signs ("@I104@")
// or without ("I104"): `xref` is the text between them. False for an empty
// one, and for one holding blanks, control characters or an @ of its own.
bool ParseCrossReference(std::string_view value, std::string& xref);

// The numbers both readers set, and where a value comes from: the two differ
// only in the words for a value that is no number at all.
enum class NumberSetting { kStartYear, kFirstPerson, kYearsPerCol, kMaxCols, kGenerations, kMaxLines };
enum class SettingSource { kCommandLine, kInstallationFile };

struct Settings;

// Converts `value` into the setting's field (changed only when it fits).
// The start year and the years a column also take A (upper-cased):
// StartYearOffered and YearsPerColFitted; a number given later clears them.
ValueFit ParseNumberSetting(NumberSetting setting, std::string_view value, Settings& settings);

// The value that leaves a start year or the years a column to the chart.
constexpr char kFittedValue[] = "A";

// The message for a value that does not fit; nullptr for kFits. The faulty
// parameter or line follows it on the screen.
const char* FitMessage(NumberSetting setting, ValueFit fit, SettingSource source);
