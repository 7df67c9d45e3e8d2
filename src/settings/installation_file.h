// KORVA.INS: KEY=VALUE lines applied to the settings at start-up, before the
// command line. A missing file is ignored; a faulty line ends the program
// after naming it.
#pragma once

#include <string>
#include <string_view>

#include "settings/settings.h"

struct Console;

// Looks for KORVA.INS in the current directory (any case) and applies it.
void ReadInstallationFile(Console& console, Settings& settings);

// Applies the contents of an installation file.
void ApplyInstallationText(Console& console, Settings& settings, std::string_view contents);

// The caret notation of PRINTERINIT: ^[ is ESC, ^^ is code 30, ^m code 45.
std::string DecodeCaretNotation(std::string_view value);

[[noreturn]] void InstallationFileError(Console& console, const std::string& line,
                                        const std::string& message);
