// The command line as the program applies it: splitting the tail, every
// parameter letter with the field it sets or the message it gives on the
// error screen, and the help text.
#include "ui/setting_screens.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/program_end.h"
#include "settings/command_line.h"
#include "support/screen_rows.h"
#include "support/settings_run.h"
#include "ui/console.h"

namespace {

// Comparing without trailing blanks lets the expected texts stand unpadded, and an empty row
// equals "".
std::string Row(const Console& console, int y) { return TrimmedScreenRow(console.screen, y); }

using Parsed = SettingsRun;

// Each call starts from fresh defaults and a fresh console, so no case depends on the one before.
// When a parameter ends the program, the settings applied up to then can still be examined.
Parsed Parse(const std::vector<std::string>& parameters) {
  return RunOnDefaults([&](Console& console, Settings& settings) {
    ApplyCommandLine(console, settings, parameters);
  });
}

// Each argument is one parameter, blanks inside it too (a value quoted in
// the shell); blanks and control codes at its ends are dropped, and an
// argument of nothing else is passed over.
TEST(SplitCommandTailTest, EveryArgumentIsOneParameter) {
  // Eight arguments go in and five parameters come out: the program name, the lone tab and the
  // empty string drop out. The \x01 stands inside its value and stays, while the blanks around a=y
  // go. The literal is split after \x01 because the b would otherwise be read as another hex
  // digit.
  std::vector<std::string> args = {"korva", "m=r", "d=my family.ged", "\t", "o=a\x01" "b", "", "  a=y  ",
                                   "s=1800 o=x"};
  // The pointers lead into the strings of `args`, so that vector must not change while `argv` is
  // in use.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  EXPECT_EQ(SplitCommandTail(static_cast<int>(argv.size()), argv.data()),
            (std::vector<std::string>{"m=r", "d=my family.ged", "o=a\x01" "b", "a=y", "s=1800 o=x"}));
  // Characters above 127 are no separators.
  std::string program = "korva", wide = "o=ch\xC3\xA4rt";
  char* two[] = {program.data(), wide.data()};
  EXPECT_EQ(SplitCommandTail(2, two), (std::vector<std::string>{"o=ch\xC3\xA4rt"}));
}

// Accepted parameters and the field they set, each from the defaults.
TEST(ParseCommandLineTest, AcceptedParametersSetTheirField) {
  struct Case {
    std::vector<std::string> parameters;
    std::function<void(const Settings&)> check;
  };
  const std::string long_name(300, 'x');
  const std::vector<Case> cases = {
      {{"m=r"}, [](const Settings& s) { EXPECT_EQ(s.Mode, kReverse); }},
      {{"m=r", "m=f"}, [](const Settings& s) { EXPECT_EQ(s.Mode, kNormal); }},
      {{"M=R", "m=n"}, [](const Settings& s) { EXPECT_EQ(s.Mode, kNormal); }},
      {{"s=-50"}, [](const Settings& s) { EXPECT_EQ(s.StartYear, -50); }},
      {{"s=$10"}, [](const Settings& s) { EXPECT_EQ(s.StartYear, 16); }},
      {{"s=1800", "s=0"}, [](const Settings& s) { EXPECT_EQ(s.StartYear, 0); }},
      {{"s=-32768"}, [](const Settings& s) { EXPECT_EQ(s.StartYear, -32768); }},
      {{"s=32767"}, [](const Settings& s) { EXPECT_EQ(s.StartYear, 32767); }},
      // File names keep their case, and are never cut.
      {{"o=chart.txt"}, [](const Settings& s) { EXPECT_EQ(s.OutFileName, "chart.txt"); }},
      {{"O=Chart.TXT"}, [](const Settings& s) { EXPECT_EQ(s.OutFileName, "Chart.TXT"); }},
      {{"o=" + long_name}, [&](const Settings& s) { EXPECT_EQ(s.OutFileName, long_name); }},
      {{"d=c:\\roots3\\fam\\fam"},
       [](const Settings& s) { EXPECT_EQ(s.DatabaseName, "c:\\roots3\\fam\\fam"); }},
      {{"d=a=b"}, [](const Settings& s) { EXPECT_EQ(s.DatabaseName, "a=b"); }},
      {{"o=ch\xC3\xA4rt"}, [](const Settings& s) { EXPECT_EQ(s.OutFileName, "ch\xC3\xA4rt"); }},
      {{"f=12"}, [](const Settings& s) { EXPECT_EQ(s.FirstPerson, 12); }},
      {{"f=65535"}, [](const Settings& s) { EXPECT_EQ(s.FirstPerson, 65535); }},
      {{"f=$ffff"}, [](const Settings& s) { EXPECT_EQ(s.FirstPerson, 65535); }},
      {{"y=5"}, [](const Settings& s) { EXPECT_EQ(s.YearsPerCol, 5); }},
      {{"y=1"}, [](const Settings& s) { EXPECT_EQ(s.YearsPerCol, 1); }},
      {{"y=255"}, [](const Settings& s) { EXPECT_EQ(s.YearsPerCol, 255); }},
      {{"y=3", "y=7"}, [](const Settings& s) { EXPECT_EQ(s.YearsPerCol, 7); }},
      {{"p=160"}, [](const Settings& s) { EXPECT_EQ(s.MaxCols, 160); }},
      {{"p=0"}, [](const Settings& s) { EXPECT_EQ(s.MaxCols, 0); }},
      {{"p=255"}, [](const Settings& s) { EXPECT_EQ(s.MaxCols, 255); }},
      {{"a=yes"}, [](const Settings& s) { EXPECT_TRUE(s.Ahnentafel); }},
      {{"a=y", "a=no"}, [](const Settings& s) { EXPECT_FALSE(s.Ahnentafel); }},
      // Nothing but what is named changes, and LabelWidth is no parameter.
      {{"m=r"},
       [](const Settings& s) {
         EXPECT_EQ(s.YearsPerCol, 2);
         EXPECT_EQ(s.MaxCols, 170);
         EXPECT_EQ(s.LabelWidth, 11);
         EXPECT_EQ(s.StartYear, 0);
         EXPECT_TRUE(s.OutFileName.empty());
       }},
      {{"a=y"}, [](const Settings& s) { EXPECT_EQ(s.LabelWidth, 11); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.parameters));
    Parsed parsed = Parse(c.parameters);
    EXPECT_FALSE(parsed.ended);
    c.check(parsed.settings);
  }
}

// Faulty parameters: the message line with the upper-cased parameter, status 2.
TEST(ParseCommandLineTest, FaultyParametersGiveTheirMessage) {
  struct Case {
    std::vector<std::string> parameters;
    std::string parameter_line;  // the faulty parameter, upper-cased
    std::string message_line;
  };
  const std::vector<Case> cases = {
      {{"m=reverse"}, "M=REVERSE", "Unrecognizable mode: M=REVERSE"},
      {{"m="}, "M=", "Unrecognizable mode: M="},
      {{"mode=r"}, "MODE=R", "Unrecognized parameter: MODE=R"},
      {{"=5"}, "=5", "Unrecognized parameter: =5"},
      {{"x=1"}, "X=1", "Unrecognized parameter: X=1"},
      {{"chart"}, "CHART", "unrecognizable parameter; no equals sign: CHART"},
      {{"s=1800x"}, "S=1800X", "Non-numeric Start year:S=1800X"},
      {{"s="}, "S=", "Non-numeric Start year:S="},
      {{"s=32768"}, "S=32768", "Start year must be -32768 to 32767: S=32768"},
      {{"s=-32769"}, "S=-32769", "Start year must be -32768 to 32767: S=-32769"},
      {{"f=o@ne"}, "F=O@NE", "Non-numeric First Person:F=O@NE"},
      {{"f=65536"}, "F=65536", "First Person must be 0 to 65535: F=65536"},
      {{"f=-1"}, "F=-1", "First Person must be 0 to 65535: F=-1"},
      {{"y=two"}, "Y=TWO", "Non-numeric Years Per Column: Y=TWO"},
      {{"y=0"}, "Y=0", "Years Per Column must be 1 to 255: Y=0"},
      {{"y=256"}, "Y=256", "Years Per Column must be 1 to 255: Y=256"},
      {{"p=wide"}, "P=WIDE", "Non-numeric Max Cols: P=WIDE"},
      {{"p=256"}, "P=256", "MaxCols must be less than 256: P=256"},
      {{"p=99999"}, "P=99999", "MaxCols must be less than 256: P=99999"},
      {{"p=-1"}, "P=-1", "MaxCols must be 0 to 255: P=-1"},
      {{"a=x"}, "A=X", "Parameter A must = Y or N; you had A=X"},
      {{"a="}, "A=", "Parameter A must = Y or N; you had A="},
      // A /? after a faulty parameter is never looked at.
      {{"m=x", "/?"}, "M=X", "Unrecognizable mode: M=X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.parameters));
    Parsed parsed = Parse(c.parameters);
    EXPECT_TRUE(parsed.ended);
    EXPECT_EQ(parsed.status, kStatusBadSetting);
    // Rows 8 to 11 hold the report, scrolled up by the twelve help lines
    // and the line after them.
    EXPECT_EQ(Row(parsed.console, 8), "Invalid Parameter in command line:");
    EXPECT_EQ(Row(parsed.console, 9), c.parameter_line);
    EXPECT_EQ(Row(parsed.console, 10), c.message_line);
    EXPECT_EQ(Row(parsed.console, 11), "Reenter.");
  }
}

TEST(ParseCommandLineTest, ParametersBeforeAFaultyOneAreAppliedLaterOnesNot) {
  // y=4 is applied, p=wide ends the run, and y=9 and m=r are never reached. So the years stay at 4
  // rather than 9, and the mode is still the default.
  Parsed parsed = Parse({"y=4", "p=wide", "y=9", "m=r"});
  EXPECT_EQ(parsed.status, kStatusBadSetting);
  EXPECT_EQ(parsed.settings.YearsPerCol, 4);
  EXPECT_EQ(parsed.settings.Mode, kNormal);
}

TEST(ParseCommandLineTest, ErrorScreenScrollsTheReportAboveTheHelpText) {
  Parsed parsed = Parse({"p=wide"});
  ASSERT_TRUE(parsed.ended);
  EXPECT_EQ(Row(parsed.console, 7), "");
  EXPECT_EQ(Row(parsed.console, 8), "Invalid Parameter in command line:");
  EXPECT_EQ(Row(parsed.console, 9), "P=WIDE");
  EXPECT_EQ(Row(parsed.console, 10), "Non-numeric Max Cols: P=WIDE");
  EXPECT_EQ(Row(parsed.console, 11), "Reenter.");
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Row(parsed.console, 12 + i), HelpText[i]) << i;
  // The help text ends with where the rest of it is.
  EXPECT_EQ(Row(parsed.console, 24), kMoreHelpLine);
  EXPECT_EQ(Row(parsed.console, 25), "");
}

TEST(ParseCommandLineTest, QuestionMarkShowsTheHelpAndEndsWithZero) {
  // In the second list m=r is accepted and /? ends the run before "chart" is looked at. That word
  // has no equals sign and would have given an error status, so a 0 also shows that reading
  // stopped there.
  for (const std::vector<std::string>& parameters :
       {std::vector<std::string>{"/?"}, std::vector<std::string>{"m=r", "/?", "chart"}}) {
    SCOPED_TRACE(testing::PrintToString(parameters));
    Parsed parsed = Parse(parameters);
    // Asking for help ends the program by the same ProgramEnd as a fault does; only the status
    // tells them apart.
    EXPECT_TRUE(parsed.ended);
    EXPECT_EQ(parsed.status, 0);
    // The help stands on the same rows as below an error report, which is why row 12 has to be
    // empty here.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Row(parsed.console, 13 + i), HelpText[i]) << i;
    EXPECT_EQ(Row(parsed.console, 12), "");  // no error report above it
  }
}

}  // namespace
