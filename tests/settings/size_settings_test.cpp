// The settings that keep a chart to a size, from the command line and from
// KORVA.INS: the values they take, the defaults, and the faulty ones with
// their messages.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "settings/command_line.h"
#include "settings/installation_file.h"

namespace {

// The field order matters: the case tables fill this struct by position, as in {kRepeatUnset, 16,
// kMaxLinesUnset, kUndatedUnset}.
struct SizeFields {
  uint8_t Repeats;
  uint8_t Generations;
  int32_t MaxLines;
  uint8_t Undated;
};

SizeFields FieldsOf(const Settings& s) { return {s.Repeats, s.Generations, s.MaxLines, s.Undated}; }

// A failure is reported at these lines, not at the caller's, so the loops set a SCOPED_TRACE to
// tell which case it was.
void ExpectFields(const Settings& s, const SizeFields& expected) {
  EXPECT_EQ(s.Repeats, expected.Repeats);
  EXPECT_EQ(s.Generations, expected.Generations);
  EXPECT_EQ(s.MaxLines, expected.MaxLines);
  EXPECT_EQ(s.Undated, expected.Undated);
}

TEST(SizeSettingsTest, DefaultsDrawEverythingAsBefore) {
  Settings settings;
  LoadDefaults(settings);
  // Repeats and Undated wait for the kind of database.
  ExpectFields(settings, {kRepeatUnset, 0, kMaxLinesUnset, kUndatedUnset});
  // Unset, the destination decides: the printer 5,000 lines, others none.
  EXPECT_EQ(MaxLinesFor(settings, true), 5000);
  EXPECT_EQ(MaxLinesFor(settings, false), 0);
  // Zero is a value a user can choose, so "unset" needs a value of its own: unset gives the
  // printer 5000 lines, while 0 lifts that limit.
  settings.MaxLines = 0;  // set: no limit, for the printer too
  EXPECT_EQ(MaxLinesFor(settings, true), 0);
  settings.MaxLines = 12;
  EXPECT_EQ(MaxLinesFor(settings, false), 12);
}

// What nobody set, the kind of database decides; what was set stays.
TEST(SizeSettingsTest, TheKindOfDatabaseDecidesOnlyWhatNobodySet) {
  // The parameters and the file's lines are applied to the same Settings; the last two fields are
  // what must stand once the kind of database has been taken into account.
  struct Case {
    std::vector<std::string> parameters;
    std::string lines;
    bool gedcom;
    uint8_t repeats, undated;
  };
  const std::vector<Case> cases = {
      {{}, "", false, kRepeatAll, kUndatedApart},
      {{}, "", true, kRepeatOnce, kUndatedJoined},
      {{"u=N", "r=A"}, "", true, kRepeatAll, kUndatedApart},
      {{}, "UNDATED=N\r\nREPEATS=A\r\n", true, kRepeatAll, kUndatedApart},
      {{"r=A"}, "UNDATED=N\r\n", true, kRepeatAll, kUndatedApart},
      {{"u=N"}, "", true, kRepeatOnce, kUndatedApart},
      {{}, "REPEATS=A\r\n", true, kRepeatAll, kUndatedJoined},
      {{"u=C", "r=O"}, "", false, kRepeatOnce, kUndatedJoined},
      {{}, "UNDATED=C\r\nREPEATS=O\r\n", false, kRepeatOnce, kUndatedJoined},
      // The command line wins over the file, also against the kind.
      {{"r=O"}, "REPEATS=A\r\n", false, kRepeatOnce, kUndatedApart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.parameters) + " " + c.lines +
                 (c.gedcom ? " GEDCOM" : " .EDB"));
    Settings settings;
    LoadDefaults(settings);
    // The order carries the test: defaults, file, command line, and the kind of database last,
    // since it may fill only what is still unset. With UNDATED=N in the file and r=A as parameter,
    // a GEDCOM database changes neither, though alone it would give kUndatedJoined and
    // kRepeatOnce.
    if (!c.lines.empty()) {
      EXPECT_FALSE(ApplyInstallationText(settings, c.lines));
    }
    // An empty parameter list counts as applied too, as several cases need.
    EXPECT_EQ(ParseCommandLine(settings, c.parameters).kind, CommandLineOutcome::kApplied);
    SettleDatabaseDefaults(settings, c.gedcom);
    EXPECT_EQ(settings.Repeats, c.repeats);
    EXPECT_EQ(settings.Undated, c.undated);
  }
}

// The same values, given as parameters and as KORVA.INS lines.
TEST(SizeSettingsTest, ValuesFromTheCommandLineAndTheInstallationFile) {
  struct Case {
    std::string parameter, line;
    SizeFields fields;
  };
  // The limits are included: 255 is the most a uint8_t holds and 2147483647 the most an int32_t
  // holds. A dollar sign marks a hexadecimal number, so $10 is 16. Each case also checks that the
  // three fields it does not name keep their defaults.
  const std::vector<Case> cases = {
      {"r=o", "repeats=o", {kRepeatOnce, 0, kMaxLinesUnset, kUndatedUnset}},
      {"R=A", "REPEATS=A", {kRepeatAll, 0, kMaxLinesUnset, kUndatedUnset}},
      {"g=1", "GENERATIONS=1", {kRepeatUnset, 1, kMaxLinesUnset, kUndatedUnset}},
      {"g=255", "GENERATIONS=255", {kRepeatUnset, 255, kMaxLinesUnset, kUndatedUnset}},
      {"g=$10", "GENERATIONS=$10", {kRepeatUnset, 16, kMaxLinesUnset, kUndatedUnset}},
      {"l=0", "MAXLINES=0", {kRepeatUnset, 0, 0, kUndatedUnset}},
      {"l=2147483647", "maxlines=2147483647", {kRepeatUnset, 0, 2147483647, kUndatedUnset}},
      {"u=c", "UNDATED=C", {kRepeatUnset, 0, kMaxLinesUnset, kUndatedJoined}},
      {"u=N", "undated=n", {kRepeatUnset, 0, kMaxLinesUnset, kUndatedApart}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    Settings from_command_line;
    LoadDefaults(from_command_line);
    EXPECT_EQ(ParseCommandLine(from_command_line, {c.parameter}).kind,
              CommandLineOutcome::kApplied);
    ExpectFields(from_command_line, c.fields);
    // A second Settings starts from the defaults again, so that a value left by the parameter
    // cannot hide a line that had no effect.
    Settings from_file;
    LoadDefaults(from_file);
    // The result is an optional fault, so false means that the text was accepted.
    EXPECT_FALSE(ApplyInstallationText(from_file, c.line + "\r\n"));
    ExpectFields(from_file, c.fields);
  }
}

TEST(SizeSettingsTest, FaultyValuesAreRefusedWithTheirMessages) {
  struct Case {
    std::string parameter, parameter_message, line, line_message;
  };
  // The two kinds of message part by whether the number can be read. 256 and -1 are read and then
  // found out of range, but 2147483648 is past the int32_t limit and is called non-numeric, like
  // an empty value. The expected messages end before the faulty text, which is not part of them.
  const std::vector<Case> cases = {
      {"r=x", "Parameter R must = A or O; you had ", "REPEATS=X",
       "REPEATS must be followed by =A or =O: "},
      {"r=once", "Parameter R must = A or O; you had ", "REPEATS=ONCE",
       "REPEATS must be followed by =A or =O: "},
      {"r=", "Parameter R must = A or O; you had ", "REPEATS=",
       "REPEATS must be followed by =A or =O: "},
      {"g=x", "Non-numeric Generations: ", "GENERATIONS=x", "Non-numeric Generations: "},
      {"g=256", "Generations must be 0 to 255: ", "GENERATIONS=256",
       "Generations must be 0 to 255: "},
      {"g=-1", "Generations must be 0 to 255: ", "GENERATIONS=-1",
       "Generations must be 0 to 255: "},
      {"l=", "Non-numeric Max Lines: ", "MAXLINES=", "Non-numeric Max Lines: "},
      {"l=-1", "Max Lines must be 0 to 2147483647: ", "MAXLINES=-1",
       "Max Lines must be 0 to 2147483647: "},
      {"l=2147483648", "Non-numeric Max Lines: ", "MAXLINES=2147483648",
       "Non-numeric Max Lines: "},
      {"u=y", "Parameter U must = C or N; you had ", "UNDATED=Y",
       "UNDATED must be followed by =C or =N: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    Settings settings;
    LoadDefaults(settings);
    // Taken before both attempts, because a refused value must leave the settings as they were.
    // The file's line is then tried on the same object and held against the same snapshot.
    const SizeFields before = FieldsOf(settings);
    const CommandLineOutcome outcome = ParseCommandLine(settings, {c.parameter});
    EXPECT_EQ(outcome.kind, CommandLineOutcome::kFaultyParameter);
    EXPECT_EQ(outcome.message, c.parameter_message);
    ExpectFields(settings, before);
    const std::optional<InstallationFault> fault = ApplyInstallationText(settings, c.line + "\r\n");
    // Ends the test when there is no fault, since the next lines dereference it.
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->message, c.line_message);
    // The line comes back in its own letter case and without its CR LF.
    EXPECT_EQ(fault->line, c.line);
    ExpectFields(settings, before);
  }
}

}  // namespace
