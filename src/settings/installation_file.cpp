// Placeholder until the installation file lands.
#include "settings/installation_file.h"

#include "platform/program_end.h"

void ReadInstallationFile(Console&, Settings&) {}
void ApplyInstallationText(Console&, Settings&, std::string_view) {}
std::string DecodeCaretNotation(std::string_view value) { return std::string(value); }
void InstallationFileError(Console&, const std::string&, const std::string&) { EndProgram(2); }
