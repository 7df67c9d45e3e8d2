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

// After the help text that a faulty parameter brings: where the rest is.
constexpr char kMoreHelpLine[] = " Every parameter and what else KORVA takes: korva --help";

// What `--help` adds to the help text, after its parameter lines: the
// years left to the chart, and the settings that keep a chart to a size
// the user chose.
constexpr std::array<const char*, 9> SizeHelpText = {
    "     s=A - the start year offered for the first person, without asking",
    "     y=A - the fewest years per column that bring everybody into the chart",
    "     r=A or O - repeated ancestors drawn every time (All) or Once",
    "                (default: A; O for a GEDCOM file)",
    "     g=<generations> drawn; 1 = the first person alone, 0 = all (default)",
    "     l=<max lines> of the chart output; 0 = no limit (default; 5000 for PRN)",
    "     u=N or C - a mother whose marriage has no date joined to her child's",
    "                line at the child's year: No or Child's year",
    "                (default: N; C for a GEDCOM file)",
};
// And after them: the characters of a text chart, the picture and the page.
constexpr std::array<const char*, 3> CharsetHelpText = {
    "     c=437 or UTF8 - text chart characters: CP437 with CR LF, or UTF-8",
    "     o=<name>.SVG - the chart as an SVG picture instead of text",
    "     o=<name>.HTML - the chart as a page to explore in a browser",
};
// Where `--help` puts them: after the parameter lines, before the empty line.
constexpr size_t kSizeHelpTextAt = 10;

constexpr char kCharsetParameterMessage[] = "Parameter C must = 437 or UTF8; you had ";

// The program's arguments, each one parameter: a value quoted in the shell
// may hold blanks ("d=my family.ged"). Characters of code 32 and below at
// either end of an argument are dropped, and an argument of nothing else is
// no parameter.
std::vector<std::string> SplitCommandTail(int argc, char** argv);

// How parsing the command line ended.
struct CommandLineOutcome {
  enum Kind { kApplied, kHelpAsked, kFaultyParameter };
  Kind kind = kApplied;
  std::string parameter;  // kFaultyParameter: the parameter, upper-cased
  std::string message;    // kFaultyParameter: its message, the parameter follows it
};

// Applies the parameters in turn, up to the first faulty one or `/?`;
// those before it stay applied. A parameter without `=` that names an
// existing file is the database: `korva family.ged`.
CommandLineOutcome ParseCommandLine(Settings& settings,
                                    const std::vector<std::string>& parameters);
