#include "settings/command_line.h"

#include <cstring>

#include "driver/console.h"
#include "platform/ascii_case.h"
#include "platform/program_end.h"
#include "settings/setting_values.h"

namespace {

// Applies one upper-cased parameter; returns the message when it is faulty,
// else an empty text.
std::string ApplyParameter(Settings& settings, const std::string& parameter) {
  size_t equals = parameter.find('=');
  if (equals == std::string::npos) return "unrecognizable parameter; no equals sign: ";
  const std::string key = parameter.substr(0, equals);
  const std::string value = parameter.substr(equals + 1);
  if (key.size() != 1) return "Unrecognized parameter: ";

  switch (key[0]) {
    case 'M':
      return ParseModeValue(value, settings.Mode) ? "" : "Unrecognizable mode: ";
    case 'S':
      switch (ParseStartYear(value, settings.StartYear)) {
        case ValueFit::kFits: return "";
        case ValueFit::kNotANumber: return "Non-numeric Start year:";
        default: return kStartYearRangeMessage;
      }
    case 'O':
      settings.OutFileName = value.substr(0, kMaxTextLength);
      return "";
    case 'D':
      settings.DatabaseName = value.substr(0, kMaxTextLength);
      return "";
    case 'F':
      switch (ParseFirstPerson(value, settings.FirstPerson)) {
        case ValueFit::kFits: return "";
        case ValueFit::kNotANumber: return "Non-numeric First Person:";
        default: return kFirstPersonRangeMessage;
      }
    case 'Y':
      switch (ParseYearsPerCol(value, settings.YearsPerCol)) {
        case ValueFit::kFits: return "";
        case ValueFit::kNotANumber: return "Non-numeric Years Per Column: ";
        default: return kYearsPerColRangeMessage;
      }
    case 'P':
      switch (ParseMaxCols(value, settings.MaxCols)) {
        case ValueFit::kFits: return "";
        case ValueFit::kNotANumber: return "Non-numeric Max Cols: ";
        case ValueFit::kTooLarge: return kMaxColsTooLargeMessage;
        default: return kMaxColsNegativeMessage;
      }
    case 'A':
      return ParseYesNoValue(value, settings.Ahnentafel) ? ""
                                                         : "Parameter A must = Y or N; you had ";
    default:
      return "Unrecognized parameter: ";
  }
}

}  // namespace

std::vector<std::string> SplitCommandTail(int argc, char** argv) {
  std::vector<std::string> parameters;
  for (int i = 1; i < argc; ++i) {
    std::string current;
    for (const char* p = argv[i]; *p != '\0'; ++p) {
      if (static_cast<unsigned char>(*p) <= 32) {
        if (!current.empty()) parameters.push_back(std::move(current));
        current.clear();
      } else {
        current += *p;
      }
    }
    if (!current.empty()) parameters.push_back(std::move(current));
  }
  return parameters;
}

void ParseCommandLine(Console& console, Settings& settings,
                      const std::vector<std::string>& parameters) {
  for (const std::string& given : parameters) {
    const std::string parameter = AsciiUpperCased(given);
    if (parameter == "/?") ShowHelp(console, 0);
    std::string message = ApplyParameter(settings, parameter);
    if (!message.empty()) CommandLineError(console, parameter, message);
  }
}

void ShowHelp(Console& console, int status) {
  GotoXY(console.screen, 1, 25);
  for (const char* line : HelpText) WriteLine(console.screen, line);
  EndProgram(status);
}

void CommandLineError(Console& console, const std::string& parameter,
                      const std::string& message) {
  TextScreen& screen = console.screen;
  GotoXY(screen, 1, 24);
  WriteLine(screen);
  WriteLine(screen, "Invalid Parameter in command line:");
  WriteLine(screen, parameter);
  WriteLine(screen, message + parameter);
  WriteLine(screen, "Reenter.");
  ShowHelp(console, kStatusBadSetting);
}
