// KORVA.DOC against the program: its lines suit a plain-text reader, its
// example charts are the charts the built program draws, and the help text
// and the messages it quotes are the program's own words.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_families.h"
#include "driver/linux_help.h"
#include "platform/cp437.h"
#include "settings/command_line.h"
#include "support/sample_family.h"
#include "support/collapse_family.h"

namespace {

using chart_test::ChartRun;
using chart_test::RunChart;
using chart_test::SmithFamily;

// Splits the document at each '\n' and drops that byte only: a '\r' stays in its line, where
// LinesSuitAPlainTextReader can find it. A blank line comes back as an empty string, so an index
// here is the line's number in the file less one.
std::vector<std::string> DocumentLines() {
  const std::string text = ReadFile(std::string(KORVA_SOURCE_DIR) + "/KORVA.DOC");
  std::vector<std::string> lines;
  size_t start = 0;
  // A line end that closes the file adds no empty line after it: "a\nb\n" gives "a" and "b", as
  // start is then 4, the size of the text. An empty document gives no lines.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line end runs to the end of the text; start then becomes size + 1,
    // which ends the loop too.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The document in one piece, for quotations that run over several lines or need the line ends
// around them, which DocumentLines() has cut away.
std::string Document() { return ReadFile(std::string(KORVA_SOURCE_DIR) + "/KORVA.DOC"); }

// Takes off blanks only. A tab or '\r' at the end stays, and text of nothing but blanks becomes
// empty.
std::string RightTrimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Counts the bytes that do not continue a character (those not of the form 10xxxxxx). "é" is C3
// A9: C3 counts and A9 does not, so it is one character though size() is 2. The count means
// something only for valid UTF-8.
size_t CodePoints(std::string_view utf8) {
  size_t count = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

// The example charts of the document: runs of lines that begin with "    |",
// the bar marking the chart's left edge; each without the bar.
std::vector<std::vector<std::string>> ExampleCharts() {
  constexpr std::string_view kEdge = "    |";
  std::vector<std::vector<std::string>> charts;
  bool in_chart = false;
  for (const std::string& line : DocumentLines()) {
    // compare() cuts its range to the line's length, so a line shorter than the five characters of
    // the edge is simply unequal and needs no check of its own.
    const bool chart_line = line.compare(0, kEdge.size(), kEdge) == 0;
    if (chart_line) {
      // A chart begins at an edge line that follows a line without one. Two examples need at least
      // one other line between them in the document, or they come back as one chart and the later
      // indices shift.
      if (!in_chart) charts.emplace_back();
      charts.back().push_back(line.substr(kEdge.size()));
    }
    in_chart = chart_line;
  }
  return charts;
}

// The chart file as the document shows it: UTF-8, trailing blanks removed,
// the database called SMITH.EDB.
std::vector<std::string> AsDocumented(const ChartRun& chart) {
  std::vector<std::string> lines;
  for (const std::string& line : chart.lines) {
    // Converted before it is trimmed, and the name is then replaced in the UTF-8 text; the
    // document holds UTF-8 while the chart's lines are in code page 437.
    std::string shown = RightTrimmed(Cp437ToUtf8Text(line));
    const size_t name = shown.find("FAMILY.EDB");
    // 10 is the length of "FAMILY.EDB". "SMITH.EDB" is one shorter, so whatever follows the name
    // on that line moves one column left, and the document must show it so. Only the first name on
    // a line is replaced.
    if (name != std::string::npos) shown.replace(name, 10, "SMITH.EDB");
    lines.push_back(shown);
  }
  return lines;
}

// Holds every line of the document to one set of rules. The trace names the line by its number,
// counted from 1 as an editor does, since a failure in the loop would not otherwise say where it
// is.
TEST(Documentation, LinesSuitAPlainTextReader) {
  const std::string text = Document();
  // Must stop the test here: back() below is undefined on an empty string.
  ASSERT_FALSE(text.empty());
  EXPECT_TRUE(IsValidUtf8(text));
  EXPECT_EQ(text.back(), '\n');
  int number = 0;
  for (const std::string& line : DocumentLines()) {
    ++number;
    SCOPED_TRACE("line " + std::to_string(number) + ": " + line);
    // The limit is in characters, not bytes: the line-drawing characters of the example charts
    // take three bytes each in UTF-8.
    EXPECT_LE(CodePoints(line), 78u);
    EXPECT_EQ(line.find('\t'), std::string::npos);
    EXPECT_EQ(line.find('\r'), std::string::npos);
    EXPECT_EQ(line, RightTrimmed(line));
  }
}

// Draws each example anew and compares it line by line. The examples are matched by position, so
// their order in the document must be the order of the blocks here.
TEST(Documentation, ExampleChartsAreWhatKorvaDraws) {
  const std::vector<std::vector<std::string>> charts = ExampleCharts();
  // The count is asserted because charts[0] to charts[2] are indexed below.
  ASSERT_EQ(charts.size(), 3u);
  {
    SCOPED_TRACE("Normal mode, start year 1960");
    ChartRun chart = RunChart(SmithFamily(), {"f=1", "s=1960", "p=60"});
    ASSERT_EQ(chart.run.exit_status, 0) << chart.run.screen;
    EXPECT_EQ(charts[0], AsDocumented(chart));
  }
  {
    SCOPED_TRACE("Reverse mode, start year 1870");
    ChartRun chart = RunChart(SmithFamily(), {"f=1", "s=1870", "p=60", "m=R"});
    ASSERT_EQ(chart.run.exit_status, 0) << chart.run.screen;
    EXPECT_EQ(charts[1], AsDocumented(chart));
  }
  {
    SCOPED_TRACE("Ahnentafel numbers, 72 columns");
    // The widest example: 72 columns behind the five characters of "    |" make 77, still within
    // the 78 that LinesSuitAPlainTextReader allows.
    ChartRun chart = RunChart(SmithFamily(), {"f=1", "s=1960", "p=72", "a=Y"});
    ASSERT_EQ(chart.run.exit_status, 0) << chart.run.screen;
    const std::vector<std::string> lines = AsDocumented(chart);
    ASSERT_EQ(lines.size(), 11u);
    // The document shows only an extract of this chart, its sixth and seventh lines (indices 5 and
    // 6; the end, 7, is not included). A line added at the head of the chart would move the
    // extract. The size asserted above keeps both iterators in range.
    EXPECT_EQ(charts[2], std::vector<std::string>(lines.begin() + 5, lines.begin() + 7));
  }
}

// Finds the first help line in the document, indented by two blanks, and expects the rest to
// follow it without a gap.
TEST(Documentation, QuotesTheHelpTextWhole) {
  const std::vector<std::string> lines = DocumentLines();
  size_t first = 0;
  while (first < lines.size() && lines[first] != std::string("  ") + HelpText[0]) ++first;
  // Fails if the first line was not found, as first is then lines.size(). It also keeps
  // lines[first + i] in range, and being a strict comparison it wants at least one more line after
  // the quotation.
  ASSERT_LT(first + HelpText.size(), lines.size());
  // The expected line is trimmed after the indent is added: an empty help line would otherwise be
  // two blanks, which the document may not hold.
  for (size_t i = 0; i < HelpText.size(); ++i)
    EXPECT_EQ(lines[first + i], RightTrimmed(std::string("  ") + HelpText[i]));
}

// --help: the help text with the lines of the size settings after its
// parameter lines, as the document quotes them, and what Linux adds before
// its last line; the document names both the options it adds.
TEST(Documentation, QuotesWhatHelpAddsAndHelpWritesIt) {
  const std::vector<std::string> lines = DocumentLines();
  size_t first = 0;
  while (first < lines.size() && lines[first] != std::string("  ") + SizeHelpText[0]) ++first;
  // Same bound as for the main help text: it catches a first line that was not found and keeps the
  // indices below in range.
  ASSERT_LT(first + SizeHelpText.size(), lines.size());
  for (size_t i = 0; i < SizeHelpText.size(); ++i)
    EXPECT_EQ(lines[first + i], RightTrimmed(std::string("  ") + SizeHelpText[i]));

  KorvaOptions options;
  options.args = {"--help"};
  KorvaRun run = RunKorva(options);
  ASSERT_EQ(run.exit_status, 0);
  const std::vector<const char*> help = LinuxHelpText();
  EXPECT_EQ(run.lines, std::vector<std::string>(help.begin(), help.end()));
  // The sizes must add up exactly, so a block of help lines left out of LinuxHelpText() or put in
  // twice shows here, even though the program's output and that function agree.
  EXPECT_EQ(help.size(), HelpText.size() + SizeHelpText.size() + CharsetHelpText.size() +
                             kLinuxHelpLines.size());
  for (const std::string& line : run.lines) EXPECT_LE(line.size(), 79u) << line;
  const std::string document = Document();
  EXPECT_NE(document.find("korva --find TEXT d=DATABASE"), std::string::npos);
  EXPECT_NE(document.find("f=@I104@"), std::string::npos);
}

// The line of a chart whose years hold nobody, as the document shows it.
TEST(Documentation, NobodyInTheChartsYearsLineIsTheProgramsOwn) {
  KorvaOptions options;
  options.directory = MakeTempDir("doc-nobody");
  WriteFile(options.directory + "/FAMILY.EDB", ReadFile(SampleFamilyPath()));
  options.args = {"d=FAMILY", "o=CHART.TXT", "f=1", "s=1700", "p=60"};
  KorvaRun run = RunKorva(options);
  ASSERT_EQ(run.exit_status, 0) << run.screen;
  // Rows count from 1 and indices from 0: rows 23 and 24 are run.lines[22] and run.lines[23],
  // hence at least 24 lines.
  ASSERT_GE(run.lines.size(), 24u);
  // Row 23: row 24 says that a mother's line stands apart.
  for (int row : {23, 24}) {
    const std::string line = RightTrimmed(run.lines[row - 1]);
    // The line ends on both sides make this a match of a whole line with an indent of two blanks,
    // not of a part of a longer one.
    EXPECT_NE(Document().find("\n  " + line + "\n"), std::string::npos) << line;
  }
  EXPECT_EQ(run.lines[22].rfind("Nobody falls in the chart's years ", 0), 0u) << run.screen;
}

// The report of a chart too large, as the document shows it: a couple a
// generation over ten generations, 1,024 chart lines, with l=1000.
TEST(Documentation, TooLargeReportIsTheProgramsOwn) {
  const std::string dir = MakeTempDir("doc");
  WriteEdb(dir + "/FAMILY.EDB", CollapseFamily(10));
  KorvaOptions options;
  options.directory = dir;
  options.args = {"d=FAMILY", "o=CHART.TXT", "f=1", "s=2000", "l=1000"};
  KorvaRun run = RunKorva(options);
  EXPECT_EQ(run.exit_status, 1);
  std::string shown;
  for (const std::string& line : run.lines) {
    // Tested before the line is added, so the report ends at the first empty line after it began,
    // without that line. Empty lines before the report are passed over because shown is still
    // empty.
    if (!shown.empty() && line.empty()) break;
    if (!shown.empty() || line.rfind("The chart would need", 0) == 0) shown += "    " + line + "\n";
  }
  EXPECT_NE(Document().find(shown), std::string::npos) << shown;
}

TEST(Documentation, VersionLineIsTheProgramsOwn) {
  KorvaOptions options;
  options.args = {"--version"};
  KorvaRun run = RunKorva(options);
  ASSERT_EQ(run.exit_status, 0);
  ASSERT_FALSE(run.lines.empty());
  // Searched for with its quotation marks, so that a longer quoted text that merely contains the
  // version line does not match.
  EXPECT_NE(Document().find('"' + run.lines[0] + '"'), std::string::npos) << run.lines[0];
}

// A faulty setting and the message the document quotes for it: the program
// shows that message with the parameter or the line right after it, and
// ends with status 2.
struct FaultySetting {
  std::vector<std::string> args;  // on the command line
  // Empty means that no KORVA.INS is written for the case. Each case fills either this or args,
  // not both.
  std::string installation;       // KORVA.INS, without its line end
  // Blanks at the end count: they stand before the closing quotation mark in the document and
  // before the parameter on the screen.
  std::string message;            // as quoted in the document
  // A command line parameter is shown in capitals (m=reverse as M=REVERSE), a line of KORVA.INS as
  // it was written (STARTYEAR=1800x).
  std::string shown;              // what follows the message on the screen
};

// Checks each message twice, against the document and against a run of the program, so a change of
// wording must be made in the program, the document and this table together.
TEST(Documentation, MessagesOfFaultySettingsAreTheProgramsOwn) {
  const FaultySetting cases[] = {
      {{"chart"}, "", "unrecognizable parameter; no equals sign: ", "CHART"},
      {{"mode=r"}, "", "Unrecognized parameter: ", "MODE=R"},
      {{"m=reverse"}, "", "Unrecognizable mode: ", "M=REVERSE"},
      {{"s=1800x"}, "", "Non-numeric Start year:", "S=1800X"},
      {{"s=40000"}, "", "Start year must be -32768 to 32767: ", "S=40000"},
      {{"f=@x"}, "", "Non-numeric First Person:", "F=@X"},
      {{"f=70000"}, "", "First Person must be 0 to 65535: ", "F=70000"},
      {{"y=x"}, "", "Non-numeric Years Per Column: ", "Y=X"},
      {{"y=0"}, "", "Years Per Column must be 1 to 255: ", "Y=0"},
      {{"p=wide"}, "", "Non-numeric Max Cols: ", "P=WIDE"},
      {{"p=300"}, "", "MaxCols must be less than 256: ", "P=300"},
      {{"p=-1"}, "", "MaxCols must be 0 to 255: ", "P=-1"},
      {{"a=x"}, "", "Parameter A must = Y or N; you had ", "A=X"},
      {{"a="}, "", "Parameter A must = Y or N; you had ", "A="},
      {{"c=8"}, "", "Parameter C must = 437 or UTF8; you had ", "C=8"},
      {{}, "mode", "unrecoginzable; no equals sign.", ""},
      {{}, "MODE = R", "Unrecognized parameter: ", "MODE = R"},
      {{}, "MODE=X", "Unrecognizable mode: ", "MODE=X"},
      {{}, "STARTYEAR=1800x", "Non-numeric Start year ", "STARTYEAR=1800x"},
      {{}, "STARTYEAR=40000", "Start year must be -32768 to 32767: ", "STARTYEAR=40000"},
      {{}, "FIRSTPERSON=x", "Non-numeric First Person: ", "FIRSTPERSON=x"},
      {{}, "FIRSTPERSON=-1", "First Person must be 0 to 65535: ", "FIRSTPERSON=-1"},
      {{}, "YEARSPERCOL=x", "Non-numeric Years Per Column: ", "YEARSPERCOL=x"},
      {{}, "YEARSPERCOL=256", "Years Per Column must be 1 to 255: ", "YEARSPERCOL=256"},
      {{}, "MAXCOLS=x", "Non-numeric Max Cols: ", "MAXCOLS=x"},
      {{}, "MAXCOLS=256", "MaxCols must be less than 256: ", "MAXCOLS=256"},
      {{}, "MAXCOLS=-1", "MaxCols must be 0 to 255: ", "MAXCOLS=-1"},
      {{}, "AHNENTAFEL=", "AHNENTAFEL must be followed by =Y: ", "AHNENTAFEL="},
      {{}, "GRAPHICS=|+-", "GRAPHICS must have five characters: ", "GRAPHICS=|+-"},
      {{"r=x"}, "", "Parameter R must = A or O; you had ", "R=X"},
      {{"g=x"}, "", "Non-numeric Generations: ", "G=X"},
      {{"g=300"}, "", "Generations must be 0 to 255: ", "G=300"},
      {{"l=x"}, "", "Non-numeric Max Lines: ", "L=X"},
      {{"l=-5"}, "", "Max Lines must be 0 to 2147483647: ", "L=-5"},
      {{"u=x"}, "", "Parameter U must = C or N; you had ", "U=X"},
      {{}, "REPEATS=X", "REPEATS must be followed by =A or =O: ", "REPEATS=X"},
      {{}, "GENERATIONS=x", "Non-numeric Generations: ", "GENERATIONS=x"},
      {{}, "GENERATIONS=256", "Generations must be 0 to 255: ", "GENERATIONS=256"},
      {{}, "MAXLINES=x", "Non-numeric Max Lines: ", "MAXLINES=x"},
      {{}, "MAXLINES=-1", "Max Lines must be 0 to 2147483647: ", "MAXLINES=-1"},
      {{}, "UNDATED=X", "UNDATED must be followed by =C or =N: ", "UNDATED=X"},
      {{}, "CHARSET=8", "CHARSET must be followed by =437 or =UTF8: ", "CHARSET=8"},
  };
  const std::string document = Document();
  for (const FaultySetting& c : cases) {
    // args[0] is read only when there is no installation line; a case with both empty would index
    // an empty vector.
    SCOPED_TRACE(c.installation.empty() ? c.args[0] : c.installation);
    EXPECT_NE(document.find('"' + c.message + '"'), std::string::npos);
    KorvaOptions options;
    options.directory = MakeTempDir("doc");
    options.args = c.args;
    if (!c.installation.empty()) WriteFile(options.directory + "/KORVA.INS", c.installation + "\r\n");
    KorvaRun run = RunKorva(options);
    EXPECT_EQ(run.exit_status, 2);
    bool found = false;
    // The message and what follows it must make up a whole screen line: "Unrecognizable mode: "
    // and "M=REVERSE" give "Unrecognizable mode: M=REVERSE". Where on the screen the line stands
    // does not matter.
    for (const std::string& line : run.lines) found = found || line == RightTrimmed(c.message + c.shown);
    EXPECT_TRUE(found) << run.screen;
  }
}

// The two error screens the document shows, line for line.
TEST(Documentation, ErrorScreensAreTheProgramsOwn) {
  const std::string document = Document();
  {
    KorvaOptions options;
    options.directory = MakeTempDir("doc");
    options.args = {"p=wide"};
    KorvaRun run = RunKorva(options);
    // Collects from the heading to the line with "Reenter.", that line included, because the check
    // for it looks at what was collected before. Empty screen lines are skipped, so the document
    // shows the lines one after another, indented by four blanks.
    std::string shown;
    for (const std::string& line : run.lines)
      if (!line.empty() && shown.find("Reenter.") == std::string::npos) {
        if (!shown.empty() || line == "Invalid Parameter in command line:")
          shown += "    " + line + "\n";
      }
    EXPECT_NE(document.find(shown), std::string::npos) << shown;
  }
  {
    KorvaOptions options;
    options.directory = MakeTempDir("doc");
    WriteFile(options.directory + "/KORVA.INS", "STARTYEAR=1800x\r\n");
    KorvaRun run = RunKorva(options);
    // Here there is no closing line to look for: everything from the heading to the end of the
    // screen is taken, again without empty lines.
    std::string shown;
    for (const std::string& line : run.lines)
      if (!line.empty() && (!shown.empty() || line == "Invalid line in Installation file:"))
        shown += "    " + line + "\n";
    EXPECT_NE(document.find(shown), std::string::npos) << shown;
  }
}

}  // namespace
