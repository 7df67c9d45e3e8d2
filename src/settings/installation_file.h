// KORVA.INS: KEY=VALUE lines applied to the settings at start-up, before the
// command line. A missing file is ignored; reading stops at the first faulty
// line and returns it with its message; the screen layer shows it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/settings.h"

// The installation file's name, in the current directory.
constexpr char kInstallationFileName[] = "KORVA.INS";

// The message of a line without an equals sign: the only one the line does
// not follow on the screen.
constexpr char kNoEqualsSignMessage[] = "unrecoginzable; no equals sign.";

// A faulty line (CP437, at most 255 characters) and its message.
struct InstallationFault {
  std::string line;
  std::string message;
};

// The message as the user reads it: followed by the line, but for the one
// message of a line without an equals sign, which stands alone.
std::string FaultText(const InstallationFault& fault);

// Looks for KORVA.INS in the current directory (any case) and applies it.
// Only a regular file of at most 1 MB counts; anything else (a pipe, a
// device, a directory) is no installation file, as a missing one.
std::optional<InstallationFault> ReadInstallationFile(Settings& settings);

// Applies the contents of an installation file, the lines before a faulty
// one staying applied.
std::optional<InstallationFault> ApplyInstallationText(Settings& settings,
                                                       std::string_view contents);

// The caret notation of PRINTERINIT: ^[ is ESC, ^^ is code 30, ^m code 45.
std::string DecodeCaretNotation(std::string_view value);
