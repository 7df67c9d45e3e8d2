// The command line: `letter=value` parameters applied to the settings, and
// `/?` asking for the help text. Parsing stops at the first faulty parameter
// and returns it with its message; the screen layer shows it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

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

// The lines --help writes after the parameters of HelpText (the /? screen
// stays as it is).
constexpr std::array<const char*, 2> LinuxHelpLines = {
    "     c=437 or UTF8 - the characters of a text chart (CP437 with CR LF, or UTF-8)",
    "     o=<name>.SVG - the chart as an SVG picture instead of text",
};
// The parameters of HelpText end before this line.
constexpr size_t kHelpTextParameterEnd = 10;

constexpr char kCharsetParameterMessage[] = "Parameter C must = 437 or UTF8; you had ";

// The program's arguments split further at characters of code 32 and below.
std::vector<std::string> SplitCommandTail(int argc, char** argv);

// How parsing the command line ended.
struct CommandLineOutcome {
  enum Kind { kApplied, kHelpAsked, kFaultyParameter };
  Kind kind = kApplied;
  std::string parameter;  // kFaultyParameter: the parameter, upper-cased
  std::string message;    // kFaultyParameter: its message, the parameter follows it
};

// Applies the parameters in turn, up to the first faulty one or `/?`;
// those before it stay applied.
CommandLineOutcome ParseCommandLine(Settings& settings,
                                    const std::vector<std::string>& parameters);
