// libFuzzer target: arbitrary bytes as the contents of KORVA.INS, applied to
// fresh default settings on a screen in memory. A faulty line ends the run
// with the bad-setting status; the settings that come out stay in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "memory_console.h"
#include "platform/program_end.h"
#include "platform/terminal.h"
#include "settings/installation_file.h"
#include "settings/settings.h"
#include "ui/console.h"
#include "ui/setting_screens.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto console = std::make_unique<Console>();
  OpenMemoryConsole(*console);
  Settings settings;
  LoadDefaults(settings);
  try {
    if (std::optional<InstallationFault> fault = ApplyInstallationText(
            settings, std::string_view(reinterpret_cast<const char*>(data), size)))
      ShowInstallationFileError(*console, *fault);
  } catch (const ProgramEnd& end) {
    if (end.status != kStatusBadSetting) std::abort();
    // The faulty line is named on the screen.
    if (ScreenAsText(console->screen).find("Edit Installation file and re-run.") == std::string::npos)
      std::abort();
    return 0;
  }
  // What the settings record promises its readers.
  if (settings.Mode > kReverse || settings.YearsPerCol == 0)
    std::abort();
  // File names are kept whole, however long: the system refuses what it
  // cannot open. The printer's bytes are a text of the format.
  if (settings.PrinterInit.size() > kMaxTextLength) std::abort();
  return 0;
}
