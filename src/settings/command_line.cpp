#include "settings/command_line.h"

#include <sys/stat.h>

#include <cstring>
#include <optional>

#include "platform/ascii_case.h"
#include "platform/dos_files.h"
#include "settings/setting_values.h"

namespace {

std::string NumberMessage(NumberSetting setting, std::string_view value, Settings& settings) {
  const char* message =
      FitMessage(setting, ParseNumberSetting(setting, value, settings), SettingSource::kCommandLine);
  // FitMessage gives null for a value that fits; a std::string must not be built from null.
  return message == nullptr ? "" : message;
}

// A number names the first person by record number; any other value that
// can be a GEDCOM cross-reference by that, found once the database is open
// (an .EDB database refuses it then as not a number).
std::string FirstPersonMessage(std::string_view value, Settings& settings) {
  const ValueFit fit = ParseNumberSetting(NumberSetting::kFirstPerson, value, settings);
  std::string xref;
  if (fit == ValueFit::kFits) {
    // The record number replaces a cross-reference set earlier, so that only one of the two names
    // the person.
    settings.FirstPersonXref.clear();
  } else if (fit == ValueFit::kNotANumber && ParseCrossReference(value, xref)) {
    // F=@I12@ is not a number and comes here, where 0 drops an earlier record number. F=70000 is a
    // number, but too large, and gets the range message below instead.
    settings.FirstPerson = 0;
    settings.FirstPersonXref = std::string(value);
    return "";
  }
  const char* message = FitMessage(NumberSetting::kFirstPerson, fit, SettingSource::kCommandLine);
  return message == nullptr ? "" : message;
}

// A database named alone, as Linux programs take the file they work on.
bool NamesExistingFile(const std::string& name) {
  struct stat info;
  const std::optional<std::string> path = ResolveExistingPath(name);
  return path && stat(path->c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Applies one parameter, upper-cased and `given`; returns the message when
// it is faulty, else an empty text. File names keep the case they were
// given in: on Linux that is part of the name.
std::string ApplyParameter(Settings& settings, const std::string& parameter,
                           const std::string& given) {
  size_t equals = parameter.find('=');
  if (equals == std::string::npos) {
    if (!NamesExistingFile(given)) return "unrecognizable parameter; no equals sign: ";
    settings.DatabaseName = given;
    return "";
  }
  const std::string key = parameter.substr(0, equals);
  const std::string value = parameter.substr(equals + 1);
  const std::string name = given.substr(equals + 1);
  if (key.size() != 1) return "Unrecognized parameter: ";

  switch (key[0]) {
    case 'M':
      return ParseModeValue(value, settings.Mode) ? "" : "Unrecognizable mode: ";
    case 'S':
      return NumberMessage(NumberSetting::kStartYear, value, settings);
    case 'O':
      settings.OutFileName = name;
      return "";
    case 'D':
      settings.DatabaseName = name;
      return "";
    case 'F':
      return FirstPersonMessage(value, settings);
    case 'Y':
      return NumberMessage(NumberSetting::kYearsPerCol, value, settings);
    case 'P':
      return NumberMessage(NumberSetting::kMaxCols, value, settings);
    case 'A':
      return ParseYesNoValue(value, settings.Ahnentafel) ? ""
                                                         : "Parameter A must = Y or N; you had ";
    // How large the chart may grow.
    case 'R':
      return ParseRepeatsValue(value, settings.Repeats) ? ""
                                                        : "Parameter R must = A or O; you had ";
    case 'G':
      return NumberMessage(NumberSetting::kGenerations, value, settings);
    case 'L':
      return NumberMessage(NumberSetting::kMaxLines, value, settings);
    case 'U':
      return ParseUndatedValue(value, settings.Undated) ? ""
                                                        : "Parameter U must = C or N; you had ";

    // The characters of a text chart.
    case 'C':
      return ParseCharsetValue(value, settings.Charset) ? "" : kCharsetParameterMessage;
    default:
      return "Unrecognized parameter: ";
  }
}

}  // namespace

std::vector<std::string> SplitCommandTail(int argc, char** argv) {
  // Without the cast, bytes from 128 up, as in UTF-8 names, would count as blanks where char is
  // signed.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::vector<std::string> parameters;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    while (!argument.empty() && blank(argument.front())) argument.remove_prefix(1);
    while (!argument.empty() && blank(argument.back())) argument.remove_suffix(1);
    if (!argument.empty()) parameters.emplace_back(argument);
  }
  return parameters;
}

CommandLineOutcome ParseCommandLine(Settings& settings,
                                    const std::vector<std::string>& parameters) {
  CommandLineOutcome outcome;
  for (const std::string& given : parameters) {
    const std::string parameter = AsciiUpperCased(given);
    if (parameter == "/?") {
      outcome.kind = CommandLineOutcome::kHelpAsked;
      return outcome;
    }
    std::string message = ApplyParameter(settings, parameter, given);
    if (!message.empty()) {
      outcome.kind = CommandLineOutcome::kFaultyParameter;
      outcome.parameter = parameter;
      outcome.message = std::move(message);
      return outcome;
    }
  }
  return outcome;
}
