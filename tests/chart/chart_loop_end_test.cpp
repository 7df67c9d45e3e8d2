// How the chart loop ends, in process: it returns that the stack ran empty
// or was full, and leaves showing the message and ending the program to its
// caller; nothing is thrown, nothing is written to the screen.
#include "chart/traversal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chart/marriage_index.h"
#include "chart/text_chart_writer.h"
#include "platform/output_file.h"
#include "platform/program_end.h"
#include "support/edb_writer.h"

namespace {

struct LoopRun {
  ChartLoopEnd end = ChartLoopEnd::kStackEmpty;
  int lines = 0;          // chart lines written
  bool threw = false;     // the loop ended the program instead of returning
  uint8_t stack_count = 0;
};

// Runs the chart loop from the root, subject 1, as the driver does after
// the year scale.
LoopRun RunLoop(const EdbDatabase& edb) {
  Database db;
  OpenDatabaseImage(db, BuildEdb(edb));
  Settings settings;
  LoadDefaults(settings);
  settings.StartYear = 1960;
  settings.MaxCols = 60;
  auto state = std::make_unique<ChartState>();
  ResetChart(*state);
  PushAncestor(state->stack, StackEntry{SubjectNumber{1}, 0, 1});
  CollectMarriages(*state, db);
  std::string chart;
  OutputFile out;
  OpenMemoryOutput(out, &chart);
  LoopRun run;
  try {
    TextChartWriter writer(out);
    run.end = RunChartLoop(*state, db, settings, writer);
  } catch (const ProgramEnd&) {
    run.threw = true;
  }
  SalvageOutput(out);
  run.stack_count = state->stack.count;
  for (char c : chart) run.lines += c == '\n';
  return run;
}

TEST(ChartLoopEnd, EveryAncestorDrawnLeavesTheStackEmpty) {
  EdbDatabase edb;
  EdbPerson john;
  john.name_parts = {"John", "SMITH"};
  john.father = 2;
  EdbPerson william;
  william.name_parts = {"William", "SMITH"};
  edb.persons = {john, william};
  const LoopRun run = RunLoop(edb);
  EXPECT_FALSE(run.threw);
  EXPECT_EQ(run.end, ChartLoopEnd::kStackEmpty);
  EXPECT_EQ(run.stack_count, 0);
  EXPECT_EQ(run.lines, 1);  // William's missing father ends the one line
}

// Henry is his own father: every pass adds an entry until the stack is full.
TEST(ChartLoopEnd, AFullStackIsReturned) {
  EdbDatabase edb;
  EdbPerson henry;
  henry.name_parts = {"Henry", "JONES"};
  henry.father = 1;
  edb.persons = {henry};
  const LoopRun run = RunLoop(edb);
  EXPECT_FALSE(run.threw);
  EXPECT_EQ(run.end, ChartLoopEnd::kStackFull);
  EXPECT_EQ(run.stack_count, AncestorStack::kCapacity);
  EXPECT_EQ(run.lines, 0);  // the line being built is not written
}

// Mary is her own mother: the stack never fills, but a line of descent
// longer than there are subject numbers stops the loop the same way.
TEST(ChartLoopEnd, ACircleThroughMothersIsReturnedAsAFullStack) {
  EdbDatabase edb;
  EdbPerson mary;
  mary.name_parts = {"Mary", "JONES"};
  mary.female = true;
  mary.mother = 1;
  edb.persons = {mary};
  const LoopRun run = RunLoop(edb);
  EXPECT_FALSE(run.threw);
  EXPECT_EQ(run.end, ChartLoopEnd::kStackFull);
  EXPECT_EQ(run.lines, 65535);
}

}  // namespace
