// `korva --find TEXT d=DATABASE`: the persons whose whole name holds TEXT,
// one a line on standard output, for a user looking for the number (or the
// cross-reference) to chart. No screen is drawn; messages go to standard
// error.
#pragma once

#include <cstdio>

constexpr char kFindOption[] = "--find";

// Runs the program's arguments `korva --find TEXT parameters...`: the
// settings of KORVA.INS and the parameters give the database. Returns the
// exit status: 0 when anybody matched, 1 when nobody did, 2 for a faulty
// parameter or installation-file line or a database that cannot be opened,
// 100 for a read error, 101 when the output cannot be written.
int FindPersons(int argc, char** argv, std::FILE* out, std::FILE* err);
