/*
 * Walks up from one person a generation at a time, then turns the nearest generations into a
 * sorted list of record offsets. The walk's two lists stay equally long, so the single count found
 * by testing running totals against the limits cuts persons and families alike. Both are held as
 * numbers into the index until the last step looks up their offsets.
 */
#include "database/gedcom_ancestors.h"

#include <algorithm>

AncestorGenerations FindAncestorGenerations(const GedcomIndex& index, uint32_t root) {
  AncestorGenerations found;
  std::vector<bool> seen_individual(index.individuals.size(), false);
  std::vector<bool> seen_family(index.families.size(), false);
  seen_individual[root] = true;
  found.individuals.push_back({root});
  found.families.emplace_back();
  for (;;) {
    std::vector<uint32_t> parents, families;
    for (const uint32_t child : found.individuals.back()) {
      const uint32_t family = IndexedFamilyOfChild(index, child);
      if (family == kNoRecord || seen_family[family]) continue;
      seen_family[family] = true;
      families.push_back(family);
      uint32_t husband = kNoRecord, wife = kNoRecord;
      IndexedSpouses(index, family, husband, wife);
      for (const uint32_t parent : {husband, wife}) {
        if (parent == kNoRecord || seen_individual[parent]) continue;
        // Marked when queued, so a parent in two families of this generation comes once.
        seen_individual[parent] = true;
        parents.push_back(parent);
      }
    }
    if (parents.empty() && families.empty()) break;
    if (parents.empty()) {
      // Families of parents met already (or of none): they belong with the
      // generation that links to them, and no generation follows.
      std::vector<uint32_t>& last = found.families.back();
      last.insert(last.end(), families.begin(), families.end());
      break;
    }
    // Added only after the loop, which reads the last generation in place: growing the outer list
    // could move it.
    found.individuals.push_back(std::move(parents));
    found.families.push_back(std::move(families));
  }
  return found;
}

size_t GenerationsThatFit(const AncestorGenerations& generations, size_t most_individuals,
                          size_t most_families) {
  size_t individuals = 0, families = 0, count = 0;
  for (; count < generations.individuals.size(); ++count) {
    individuals += generations.individuals[count].size();
    families += generations.families[count].size();
    // Totals include the nearer generations: sizes 1, 2 and 4 against a limit of 5 give 1, 3 and
    // 7, so the count is 2.
    if (individuals > most_individuals || families > most_families) break;
  }
  return count;
}

std::vector<uint64_t> RecordsOfGenerations(const GedcomIndex& index,
                                           const AncestorGenerations& generations, size_t count,
                                           uint32_t& root_position) {
  std::vector<uint32_t> individuals;
  std::vector<uint64_t> records;
  for (size_t g = 0; g < count && g < generations.individuals.size(); ++g) {
    individuals.insert(individuals.end(), generations.individuals[g].begin(),
                       generations.individuals[g].end());
    for (const uint32_t family : generations.families[g]) records.push_back(index.families[family]);
  }
  std::sort(individuals.begin(), individuals.end());
  const uint32_t root = generations.individuals[0][0];
  // Counted among individuals alone, before families' offsets mix in: root 7 with parents 2 and 9
  // sorts to 2, 7, 9 and stands at 1.
  root_position = static_cast<uint32_t>(
      std::lower_bound(individuals.begin(), individuals.end(), root) - individuals.begin());
  for (const uint32_t individual : individuals) records.push_back(index.individuals[individual]);
  std::sort(records.begin(), records.end());
  return records;
}
