#include "settings/command_line.h"

#include <cstring>

#include "platform/ascii_case.h"
#include "settings/setting_values.h"

namespace {

std::string NumberMessage(NumberSetting setting, std::string_view value, Settings& settings) {
  const char* message =
      FitMessage(setting, ParseNumberSetting(setting, value, settings), SettingSource::kCommandLine);
  return message == nullptr ? "" : message;
}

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
      return NumberMessage(NumberSetting::kStartYear, value, settings);
    case 'O':
      settings.OutFileName = value.substr(0, kMaxTextLength);
      return "";
    case 'D':
      settings.DatabaseName = value.substr(0, kMaxTextLength);
      return "";
    case 'F':
      return NumberMessage(NumberSetting::kFirstPerson, value, settings);
    case 'Y':
      return NumberMessage(NumberSetting::kYearsPerCol, value, settings);
    case 'P':
      return NumberMessage(NumberSetting::kMaxCols, value, settings);
    case 'A':
      return ParseYesNoValue(value, settings.Ahnentafel) ? ""
                                                         : "Parameter A must = Y or N; you had ";

    // The characters of a text chart.
    case 'C':
      return ParseCharsetValue(value, settings.Charset) ? "" : kCharsetParameterMessage;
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

CommandLineOutcome ParseCommandLine(Settings& settings,
                                    const std::vector<std::string>& parameters) {
  CommandLineOutcome outcome;
  for (const std::string& given : parameters) {
    const std::string parameter = AsciiUpperCased(given);
    if (parameter == "/?") {
      outcome.kind = CommandLineOutcome::kHelpAsked;
      return outcome;
    }
    std::string message = ApplyParameter(settings, parameter);
    if (!message.empty()) {
      outcome.kind = CommandLineOutcome::kFaultyParameter;
      outcome.parameter = parameter;
      outcome.message = std::move(message);
      return outcome;
    }
  }
  return outcome;
}
