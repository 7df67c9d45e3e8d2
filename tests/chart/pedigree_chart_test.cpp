// Whole charts of small pedigrees of the two benchmark shapes, compared byte
// for byte with files in tests/chart/expected/: the work that makes large
// charts fast must leave every byte of them as it was. A chart that differs
// is kept in the test's temporary folder, named in the failure, to compare.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/chart_run.h"
#include "support/pedigree_databases.h"

namespace chart_test {
namespace {

struct PedigreeCase {
  const char* expected_file;
  EdbDatabase db;
  std::vector<std::string> args;
};

// The same pedigree with slot tables that differ from person to person and
// from marriage to marriage: each birth date moved to a christening in slot
// 3 or 4, with a date a century earlier in the other slot that the person's
// own table names no christening; every other marriage with its date as the
// banns instead of the wedding. A person or a marriage read through a table
// not his own shows at another column.
EdbDatabase WithVariedSlotTables(EdbDatabase db) {
  for (size_t i = 0; i < db.persons.size(); ++i) {
    EdbPerson& person = db.persons[i];
    const EdbEvent birth = *person.slots[0];
    EdbEvent decoy = birth;
    decoy.date[0] = static_cast<uint8_t>(decoy.date[0] - 10);  // 100 years earlier
    person.slots[0].reset();
    const bool in_slot_3 = i % 2 == 0;
    person.slots[2] = in_slot_3 ? birth : decoy;
    person.slots[3] = in_slot_3 ? decoy : birth;
    person.slot3_code = in_slot_3 ? 0 : 1;  // christening, or event type 5
    person.slot4_code = in_slot_3 ? 6 : 2;  // no event, or christening
  }
  for (size_t m = 0; m < db.marriages.size(); ++m)
    db.marriages[m].slot1_is_type26 = m % 2 == 1;
  return db;
}

std::string ExpectedChart(const std::string& name) {
  return ReadFile(std::string(KORVA_SOURCE_DIR) + "/tests/chart/expected/" + name);
}

TEST(PedigreeChart, SmallPedigreesMatchTheirExpectedCharts) {
  const std::vector<std::string> normal = {"f=1", "s=2000"};
  const std::vector<PedigreeCase> cases = {
      // 63 persons on 32 lines: every line ends at the top generation.
      {"FULL6.TXT", FullPedigree(6), normal},
      // 63 persons drawn from 11 records: the same couples again and again,
      // connections still open across lines.
      {"COLLAPSE5.TXT", CollapsedPedigree(5), normal},
      // The numbers move the chart 12 to the right and climb to 63.
      {"FULL6-AHNENTAFEL.TXT", FullPedigree(6), {"f=1", "s=2000", "a=Y"}},
      // Reverse mode from 1880, one year a column: mothers' runs to corners.
      {"COLLAPSE5-REVERSE.TXT", CollapsedPedigree(5), {"f=1", "s=1880", "m=R", "y=1"}},
      // Narrow and coarse: texts cut by later ones and off the chart's left.
      {"FULL6-NARROW.TXT", FullPedigree(6), {"f=1", "s=1990", "p=60", "y=5"}},
      // Every person and couple drawn again and again, each through a slot
      // table of a kind other than the one drawn before.
      {"COLLAPSE5-SLOTS.TXT", WithVariedSlotTables(CollapsedPedigree(5)), normal},
  };
  for (const PedigreeCase& c : cases) {
    SCOPED_TRACE(c.expected_file);
    ChartRun chart = RunChart(c.db, c.args);
    EXPECT_EQ(chart.run.exit_status, 0) << chart.run.screen;
    EXPECT_TRUE(chart.ends_with_line_end);
    if (chart.chart != ExpectedChart(c.expected_file)) {
      const std::string kept = MakeTempDir("pedigree") + "/" + c.expected_file;
      WriteFile(kept, chart.chart);
      ADD_FAILURE() << "the chart differs from its expected file; it is kept as " << kept;
    }
  }
}

}  // namespace
}  // namespace chart_test
