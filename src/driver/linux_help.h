// The text of `korva --help`: the help text of `/?`, with what the program
// takes on Linux beyond it before the last line (the pointer to KORVA.DOC).
#pragma once

#include <array>

constexpr std::array<const char*, 13> kLinuxHelpLines = {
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
    "     korva --help  this text;  korva --version  the version",
    "",
};
