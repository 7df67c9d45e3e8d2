// The screens of the settings read at start: the help text, and the report of
// a faulty command-line parameter or installation-file line. Each ends the
// program; the readers themselves only return what they found.
#pragma once

#include <string>
#include <vector>

#include "settings/command_line.h"
#include "settings/installation_file.h"
#include "settings/settings.h"
#include "ui/console.h"

// Reads KORVA.INS into the settings; a faulty line is reported and ends the
// program.
void ApplyInstallationFile(Console& console, Settings& settings);

// Applies the command line; `/?` shows the help and ends with status 0, a
// faulty parameter is reported with the help and ends with kStatusBadSetting.
void ApplyCommandLine(Console& console, Settings& settings,
                      const std::vector<std::string>& parameters);

// The help text from row 25 on, scrolling the screen; ends with `status`.
[[noreturn]] void ShowHelp(Console& console, int status);

// The parameter, its message, "Reenter.", the help text and where the rest
// of it is.
[[noreturn]] void ShowCommandLineError(Console& console, const CommandLineOutcome& fault);

// The line, its message and what to do, from row 15 on.
[[noreturn]] void ShowInstallationFileError(Console& console, const InstallationFault& fault);
