// `korva --find TEXT d=DATABASE`: the persons whose whole name holds TEXT,
// one a line on standard output, for a user looking for the number (or the
// cross-reference) to chart. No screen is drawn; messages go to standard
// error.
#pragma once

#include <cstdio>
#include <string>

#include "database/database_file.h"

constexpr char kFindOption[] = "--find";

// The line of one subject: record number, tab, cross-reference (GEDCOM,
// else empty), tab, the whole name as the chart heading writes it, tab, the
// year the chart places him at as its first person (empty when none). UTF-8,
// so that it reads on a Linux terminal and matches what is typed there.
std::string FoundPersonLine(const Database& db, SubjectIndex index);

// True when the whole name of the subject at `index` holds `text` (UTF-8),
// small and capital letters alike, accents ignored.
bool NameHolds(const Database& db, SubjectIndex index, const std::u32string& folded_text);

// Runs the program's arguments `korva --find TEXT parameters...`: the
// settings of KORVA.INS and the parameters give the database. Returns the
// exit status: 0 when anybody matched, 1 when nobody did, 2 for a faulty
// parameter or installation-file line or a database that cannot be opened,
// 100 for a read error, 101 when the output cannot be written.
int FindPersons(int argc, char** argv, std::FILE* out, std::FILE* err);
