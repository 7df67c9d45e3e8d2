// libFuzzer target: arbitrary bytes as the program's arguments (split at NUL
// bytes into argv, each argument one parameter), applied to
// fresh default settings on a screen in memory. A faulty parameter or /?
// ends the run; the settings that come out stay in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "memory_console.h"
#include "platform/program_end.h"
#include "platform/terminal.h"
#include "settings/command_line.h"
#include "settings/settings.h"
#include "ui/console.h"
#include "ui/setting_screens.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // argv as the system hands it over: NUL-terminated strings after the
  // program name.
  std::vector<std::string> arguments = {"korva"};
  std::string current;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.push_back(std::move(current));
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  arguments.push_back(std::move(current));
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  auto console = std::make_unique<Console>();
  OpenMemoryConsole(*console);
  Settings settings;
  LoadDefaults(settings);
  const std::vector<std::string> parameters =
      SplitCommandTail(static_cast<int>(arguments.size()), argv.data());
  // One parameter an argument, nothing split: blanks only at neither end.
  if (parameters.size() > arguments.size() - 1) std::abort();
  for (const std::string& parameter : parameters) {
    if (parameter.empty()) std::abort();
    if (static_cast<unsigned char>(parameter.front()) <= 32 ||
        static_cast<unsigned char>(parameter.back()) <= 32)
      std::abort();
  }
  try {
    ApplyCommandLine(*console, settings, parameters);
  } catch (const ProgramEnd& end) {
    if (end.status != 0 && end.status != kStatusBadSetting) std::abort();
    // Both ends show the help text, whose last line is still on the screen.
    if (ScreenAsText(console->screen).find(HelpText.back()) == std::string::npos) std::abort();
    return 0;
  }
  // What the settings record promises its readers.
  if (settings.Mode > kReverse || settings.YearsPerCol == 0)
    std::abort();
  if (settings.OutFileName.size() > kMaxTextLength ||
      settings.DatabaseName.size() > kMaxTextLength)
    std::abort();
  return 0;
}
