// The marriage index and the marriage year of a couple: the Wife of every
// marriage record, held in memory, searched for the mother; the first record
// in marriage-number order naming both parents gives the year.
#pragma once

#include <cstdint>

#include "chart/chart_state.h"
#include "database/database_file.h"

void CollectMarriages(ChartState& state, const Database& db);

// Starts fetching what FindMarriageYear will read for `mother` (her first
// marriage and what is remembered of it), to be asked for a little later.
void PrefetchMarriageOf(const ChartState& state, const Database& db, SubjectNumber mother);

// The year of the marriage of `father` and `mother`, 0 when there is none;
// a marriage date without a year number gives `child_year`.
int16_t FindMarriageYear(ChartState& state, const Database& db, SubjectNumber father,
                         SubjectNumber mother, int16_t child_year);
