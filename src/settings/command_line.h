// The command line: `letter=value` parameters applied to the settings, `/?`
// for the help text, and the number conversion that the installation file
// uses too. A faulty parameter ends the program after its message, "Reenter."
// and the help text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/parse_integer.h"
#include "settings/settings.h"

struct Console;

constexpr std::array<const char*, 12> HelpText = {
    "KORVA may be followed by any of several parameters:",
    "",
    "     m=<mode>  F or r (forward, reverse)",
    "     s=<start year>  e.g. 1800",
    "     o=<output> file name for the chart or printer designation such as PRN",
    "     d=<database> path\\filename to the edb file e.g. \\roots3\\fam\\fam",
    "     f=<first Person Record number> root person for the chart",
    "     p=<printer max columns> e.g. 160",
    "     y=<number of years per print column> - the default value is 2",
    "     a=y or N - ahnentafel numbers to be printed(yes/NO)",
    "",
    " Please read the documentation in file KORVA.DOC",
};

// The program's arguments split further at characters of code 32 and below.
std::vector<std::string> SplitCommandTail(int argc, char** argv);

void ParseCommandLine(Console& console, Settings& settings,
                      const std::vector<std::string>& parameters);

[[noreturn]] void ShowHelp(Console& console, int status);
[[noreturn]] void CommandLineError(Console& console, const std::string& parameter,
                                   const std::string& message);
