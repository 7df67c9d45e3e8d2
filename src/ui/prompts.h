// The questions asked for what the settings leave open, after the database is
// open: the output destination, the root person's record number and the
// start year, each on the prompt line of row 22 and shown in its result box.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "chart/ancestor_stack.h"
#include "database/database_file.h"
#include "database/gedcom_source.h"
#include "platform/output_file.h"
#include "settings/settings.h"
#include "ui/console.h"

// Opens the chart output (asking when `out_file_name` is empty or cannot be
// written); `out_file_name` is a copy and is not changed.
void OpenOutput(Console& console, const Database& db, const Settings& settings,
                std::string out_file_name, OutputFile& out);

// Finds the root person by FirstPerson, or by FirstPersonXref on a GEDCOM
// database (asking when neither is given or the one given is not found; a
// GEDCOM database takes a cross-reference typed too), and pushes one root
// entry for every subject carrying that number, or for the one subject with
// that cross-reference (FirstPerson then holds his record number).
//
// A GEDCOM file too large for one image is indexed: the person is found by
// cross-reference or by the number in his own, and the database (with
// `source`) becomes the image of his ancestors.
void AskFirstPerson(Console& console, Database& db, GedcomSource& source, Settings& settings,
                    AncestorStack& stack, SubjectRecord& buffer, SubjectIndex& root_index);

// Shows the first person's whole name (a GEDCOM file's as it writes it, in
// the screen's code page 437 letters) and the year the chart places him at
// below the result boxes; returns that year (0: none). `buffer` is left
// holding his record. A GEDCOM file's dates give every year they hold.
int16_t ShowFirstPersonTaken(Console& console, const Database& db, const GedcomSource& gedcom,
                             SubjectRecord& buffer, SubjectIndex root_index);

// Asks for the start year when it is 0 (and not StartYearOffered), shows
// it, then rounds it toward zero to a multiple of YearsPerCol; returns it
// as it was before rounding. An `offered` year stands in the answer's
// field and is taken by Enter alone; what is typed wins.
int16_t AskStartYear(Console& console, Settings& settings,
                     std::optional<int16_t> offered = std::nullopt);
