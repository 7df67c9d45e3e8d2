// The two pedigree shapes the benchmarks chart, in any number of generations:
// a complete pedigree (every ancestor a person of his own) and a collapsed
// one (one couple a generation, the parents of both members of the couple
// below). The tests chart small ones against expected files, the benchmarks
// the large ones, so that both draw the same kind of chart.
#pragma once

#include "support/edb_writer.h"

// A complete pedigree of 2^generations - 1 subjects, subject k the child of
// 2k and 2k + 1, all born about 20 years a generation before 1995, and one
// dated marriage a couple, the marriages stored in the reverse order of
// their wives' subject numbers (so that a scan from marriage 1 is long).
EdbDatabase FullPedigree(int generations);

// 2 * generations + 1 subjects: the root, then one couple a generation, each
// member of a couple the child of the next couple, all dated. The chart
// draws 2^(generations + 1) - 1 persons on 2^generations lines.
EdbDatabase CollapsedPedigree(int generations);
