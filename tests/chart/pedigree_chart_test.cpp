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
