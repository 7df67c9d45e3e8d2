// The command line parsed without a screen: how parsing ends (applied, help
// asked, a faulty parameter with its message) and which parameters stay
// applied.
#include "settings/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ParseCommandLine changes the settings in place and reports how it ended in a separate outcome,
// so both are kept together: a test can check the message of a stop and also what had been applied
// before it.
struct Parsed {
  Settings settings;
  CommandLineOutcome outcome;
};

Parsed Parse(const std::vector<std::string>& parameters) {
  Parsed parsed;
  // The defaults go in before parsing, so a setting that no parameter reached has a known value:
  // kNormal for Mode and 2 for YearsPerCol are what the tests below expect to find untouched.
  LoadDefaults(parsed.settings);
  parsed.outcome = ParseCommandLine(parsed.settings, parameters);
  return parsed;
}

TEST(CommandLineOutcomeTest, FaultyParameterComesBackWithItsMessage) {
  struct Case {
    std::vector<std::string> parameters;
    // The kind is checked apart from the texts because kApplied and kHelpAsked both come with an
    // empty parameter and an empty message.
    CommandLineOutcome::Kind kind;
    std::string parameter;  // upper-cased
    std::string message;
  };
  // Order decides when several parameters could stop the parsing: with m=x before /? the fault
  // wins, with /? before chart the help wins. Range rows sit just outside the limits, such as
  // -32769, 256 and 0. Max columns has separate messages for too large and for negative. Messages
  // are compared exactly, so a blank at the end counts; the one for a non-numeric start year has
  // none.
  const std::vector<Case> cases = {
      {{}, CommandLineOutcome::kApplied, "", ""},
      {{"m=r", "s=1800", "a=y"}, CommandLineOutcome::kApplied, "", ""},
      {{"/?"}, CommandLineOutcome::kHelpAsked, "", ""},
      {{"m=r", "/?", "chart"}, CommandLineOutcome::kHelpAsked, "", ""},
      {{"m=x", "/?"}, CommandLineOutcome::kFaultyParameter, "M=X", "Unrecognizable mode: "},
      {{"chart"}, CommandLineOutcome::kFaultyParameter, "CHART",
       "unrecognizable parameter; no equals sign: "},
      {{"mode=r"}, CommandLineOutcome::kFaultyParameter, "MODE=R", "Unrecognized parameter: "},
      {{"s=x"}, CommandLineOutcome::kFaultyParameter, "S=X", "Non-numeric Start year:"},
      {{"s=-32769"}, CommandLineOutcome::kFaultyParameter, "S=-32769",
       "Start year must be -32768 to 32767: "},
      // Neither a number nor a cross-reference (whose @ signs come in pairs).
      {{"f=@x"}, CommandLineOutcome::kFaultyParameter, "F=@X", "Non-numeric First Person:"},
      {{"f=-1"}, CommandLineOutcome::kFaultyParameter, "F=-1",
       "First Person must be 0 to 65535: "},
      {{"y=x"}, CommandLineOutcome::kFaultyParameter, "Y=X", "Non-numeric Years Per Column: "},
      {{"y=0"}, CommandLineOutcome::kFaultyParameter, "Y=0",
       "Years Per Column must be 1 to 255: "},
      {{"p=x"}, CommandLineOutcome::kFaultyParameter, "P=X", "Non-numeric Max Cols: "},
      {{"p=256"}, CommandLineOutcome::kFaultyParameter, "P=256", "MaxCols must be less than 256: "},
      {{"p=-1"}, CommandLineOutcome::kFaultyParameter, "P=-1", "MaxCols must be 0 to 255: "},
      {{"a=x"}, CommandLineOutcome::kFaultyParameter, "A=X",
       "Parameter A must = Y or N; you had "},
      {{"y=3", "x=1", "m=x"}, CommandLineOutcome::kFaultyParameter, "X=1",
       "Unrecognized parameter: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.parameters));
    const Parsed parsed = Parse(c.parameters);
    EXPECT_EQ(parsed.outcome.kind, c.kind);
    EXPECT_EQ(parsed.outcome.parameter, c.parameter);
    EXPECT_EQ(parsed.outcome.message, c.message);
  }
}

// Parsing stops at the fault or at /?: what came before stays applied, what
// comes after is never applied.
TEST(CommandLineOutcomeTest, ParametersUpToTheStopStayApplied) {
  // y=4 is applied, p=wide stops the parsing, and neither y=9 nor m=r is reached: the years stay 4
  // instead of 9 and the mode stays at its default.
  const Parsed faulty = Parse({"y=4", "p=wide", "y=9", "m=r"});
  EXPECT_EQ(faulty.settings.YearsPerCol, 4);
  EXPECT_EQ(faulty.settings.Mode, kNormal);
  // Help stops in the same way: m=r before it holds, y=9 after it does not, which leaves the
  // default of 2.
  const Parsed help = Parse({"m=r", "/?", "y=9"});
  EXPECT_EQ(help.settings.Mode, kReverse);
  EXPECT_EQ(help.settings.YearsPerCol, 2);
}

}  // namespace
