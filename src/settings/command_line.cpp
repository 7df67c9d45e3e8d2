// Placeholder until the command line lands.
#include "settings/command_line.h"

#include "platform/program_end.h"

std::vector<std::string> SplitCommandTail(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}
void ParseCommandLine(Console&, Settings&, const std::vector<std::string>&) {}
void ShowHelp(Console&, int status) { EndProgram(status); }
void CommandLineError(Console&, const std::string&, const std::string&) { EndProgram(2); }
