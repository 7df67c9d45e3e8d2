// A person's ancestors in a GEDCOM file too large for one database image,
// generation by generation from the person through the FAMC links, and the
// records of as many whole generations as one image holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "database/gedcom_index.h"

// Generation 1 is the person alone; generation g + 1 the parents of
// generation g not met before, with the families that join them to it. Each
// person and family comes once, at the nearest generation it is reached in,
// so that a person who is his own ancestor ends the search.
struct AncestorGenerations {
  std::vector<std::vector<uint32_t>> individuals;
  std::vector<std::vector<uint32_t>> families;
};

AncestorGenerations FindAncestorGenerations(const GedcomIndex& index, uint32_t root);

// How many of the nearest generations, taken whole, hold at most
// `most_individuals` persons and `most_families` families.
size_t GenerationsThatFit(const AncestorGenerations& generations, size_t most_individuals,
                          size_t most_families);

// The offsets of the records of the first `count` generations, in file
// order, and where the root stands among their individuals.
std::vector<uint64_t> RecordsOfGenerations(const GedcomIndex& index,
                                           const AncestorGenerations& generations, size_t count,
                                           uint32_t& root_position);
