// The text of `korva --help`: the help text of `/?`, with what the program
// takes on Linux beyond it before the last line (the pointer to KORVA.DOC).
#pragma once

#include <array>
#include <vector>

#include "settings/command_line.h"

constexpr std::array<const char*, 16> kLinuxHelpLines = {
    " Also:",
    "",
    "     f=@<xref>@ or f=<xref>  the first person by his GEDCOM cross-reference,",
    "          e.g. f=@I104@ or f=I104 (a number is a record number)",
    "",
    "     korva --find <text> d=<database>  lists everyone whose whole name holds",
    "          the text (any case, accents ignored), one a line on standard",
    "          output in UTF-8: record number, cross-reference (GEDCOM), name",
    "          and year, separated by tabs; exit status 0 when anybody was",
    "          found, 1 when nobody was",
    "",
    "     korva FILE  the database FILE, as d=FILE",
    "",
    "     korva --help (or -h)  this text;  korva --version  the version;",
    "          man korva  the manual page",
    "",
};

// The lines of `korva --help` in order: the parameter lines of the help
// text, the size settings and the characters, the rest of it but its last line, what Linux
// adds, and the last line.
inline std::vector<const char*> LinuxHelpText() {
  std::vector<const char*> lines(HelpText.begin(), HelpText.begin() + kSizeHelpTextAt);
  lines.insert(lines.end(), SizeHelpText.begin(), SizeHelpText.end());
  lines.insert(lines.end(), CharsetHelpText.begin(), CharsetHelpText.end());
  lines.insert(lines.end(), HelpText.begin() + kSizeHelpTextAt, HelpText.end() - 1);
  lines.insert(lines.end(), kLinuxHelpLines.begin(), kLinuxHelpLines.end());
  lines.push_back(HelpText.back());
  return lines;
}
