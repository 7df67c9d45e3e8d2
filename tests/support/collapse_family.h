// A deep pedigree collapse for long charts: one couple a generation over
// `generations` generations, every person's father and mother being the next
// generation's couple, everybody born (year alone) so that a chart starting
// in 2000 shows them. Subject 1 is the root, "Root COLLAPSE" (record number
// 1); the chart has 2^generations lines from 2 x generations + 1 records.
#pragma once

#include "support/edb_writer.h"

EdbDatabase CollapseFamily(int generations);
