// The main sequence: settings, database, output, root person and start year,
// marriages, heading, year scale, the chart loop, the year scale again.
// Every end of the program, orderly or not, comes back here as a ProgramEnd.
#pragma once

#include <string>

#include "chart/chart_writer.h"
#include "database/database_file.h"
#include "database/gedcom_source.h"
#include "database/records.h"
#include "platform/program_end.h"
#include "settings/settings.h"

// The first line of every chart: the printer initialisation, then the
// program, the database and the root person's whole name (the subject at
// `root_index`, whose record is `root`); in code page 437, and in UTF-8
// with the name as the file writes it.
std::string ChartHeadingText(const Settings& settings, const Database& db,
                             const GedcomSource& gedcom, SubjectIndex root_index,
                             const SubjectRecord& root);
std::string ChartHeadingUtf8(const Settings& settings, const Database& db,
                             const GedcomSource& gedcom, SubjectIndex root_index,
                             const SubjectRecord& root);
void WriteChartHeading(ChartWriter& writer, const Settings& settings, const Database& db,
                       const GedcomSource& gedcom, SubjectIndex root_index,
                       const SubjectRecord& root);

// Runs the program on its arguments; returns how it ended (the exit status,
// and the signal to end by when Ctrl-C or another signal stopped it).
ProgramEnd RunProgram(int argc, char** argv);
