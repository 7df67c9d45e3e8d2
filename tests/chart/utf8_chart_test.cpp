// The text chart in UTF-8 (c=UTF8 or CHARSET=UTF8): the code page 437 chart
// of the same settings converted line for line, every code as its glyph,
// each line ending in a line feed alone. The print spooler gets the same
// conversion with the DOS line ends: control codes in a GRAPHICS set reach
// it as their glyphs, not as raw control bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "chart/chart_families.h"
#include "platform/cp437.h"
#include "support/sample_family.h"

namespace chart_test {
namespace {

// Every code of a line as its glyph, written out one by one.
std::string Glyphs(const std::string& cp437) {
  std::string utf8;
  for (char c : cp437) AppendGlyphUtf8(utf8, static_cast<uint8_t>(c));
  return utf8;
}

std::string ConvertedLineForLine(const ChartRun& chart) {
  std::string expected;
  for (const std::string& line : chart.lines) expected += Glyphs(line) + "\n";
  return expected;
}

// A GRAPHICS set of control codes (in a code page 437 file): ☺ ☻ ♥ ♦ ♣.
const std::string kControlGraphics = "GRAPHICS=\x01\x02\x03\x04\x05\r\n";

TEST(Utf8Chart, IsTheCp437ChartConvertedLineForLine) {
  struct Case {
    EdbDatabase db;
    std::vector<std::string> args;
    std::string ins;
  };
  const Case cases[] = {
      {SampleFamily(), {"f=1", "s=2000"}, ""},
      {SampleFamily(), {"f=1", "s=1700", "m=R", "a=Y"}, ""},
      {SmithFamily(), kArgs1960, ""},
      {SmithFamily(), kArgs1960, kControlGraphics},
      {SmithFamily(), {"f=1", "s=1940", "y=2", "p=60"}, "PRINTERINIT=^[E\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args) + c.ins);
    ChartRun text = RunChart(c.db, c.args, c.ins);
    ASSERT_EQ(text.run.exit_status, 0) << text.run.screen;
    ASSERT_TRUE(text.ends_with_line_end);
    std::vector<std::string> utf8_args = c.args;
    utf8_args.push_back("c=UTF8");
    ChartRun utf8 = RunChart(c.db, utf8_args, c.ins);
    ASSERT_EQ(utf8.run.exit_status, 0) << utf8.run.screen;
    std::string expected = ConvertedLineForLine(text);
    // The printer's own bytes stay as they are.
    if (!c.ins.empty() && c.ins.rfind("PRINTERINIT", 0) == 0) {
      ASSERT_EQ(text.lines[0].substr(0, 2), "\x1B" "E");
      expected = "\x1B" "E" + expected.substr(Glyphs("\x1B" "E").size());
    }
    EXPECT_EQ(utf8.chart, expected);
    EXPECT_TRUE(IsValidUtf8(utf8.chart));
    EXPECT_EQ(utf8.chart.find('\r'), std::string::npos);
    // The same from the installation file; c=437 is the default.
    EXPECT_EQ(RunChart(c.db, c.args, c.ins + "CHARSET=UTF8\r\n").chart, utf8.chart);
    std::vector<std::string> cp437_args = c.args;
    cp437_args.push_back("c=437");
    EXPECT_EQ(RunChart(c.db, cp437_args, c.ins + "CHARSET=UTF8\r\n").chart, text.chart);
  }
}

TEST(Utf8Chart, TheSpoolerGetsControlCodesAsTheirGlyphs) {
  if (access("/bin/sh", X_OK) != 0) GTEST_SKIP() << "no /bin/sh for the stand-in lp";
  const std::string dir = MakeTempDir("utf8-lp");
  WriteEdb(dir + "/FAMILY.EDB", SmithFamily());
  WriteFile(dir + "/KORVA.INS", kControlGraphics);
  const std::string bin = dir + "/bin";
  mkdir(bin.c_str(), 0755);
  WriteFile(bin + "/lp", "#!/bin/sh\ncat > \"$LP_RECORD/stdin\"\n");
  chmod((bin + "/lp").c_str(), 0755);
  KorvaOptions options;
  options.directory = dir;
  const char* path = std::getenv("PATH");
  options.env = {{"PATH", bin + ":" + (path ? path : "/usr/bin:/bin")}, {"LP_RECORD", dir}};
  options.args = {"d=FAMILY", "o=PRN"};
  options.args.insert(options.args.end(), kArgs1960.begin(), kArgs1960.end());
  KorvaRun run = RunKorva(options);
  ASSERT_EQ(run.exit_status, 0) << run.screen;
  const std::string printed = ReadFile(dir + "/stdin");
  ChartRun text = RunChart(SmithFamily(), kArgs1960, kControlGraphics);
  std::string expected;
  for (const std::string& line : text.lines) expected += Glyphs(line) + "\r\n";
  EXPECT_EQ(printed, expected);
  EXPECT_NE(printed.find("John\xE2\x99\xA3"), std::string::npos);  // John♣
  for (char control = 1; control < 32; ++control) {
    if (control == '\r' || control == '\n') continue;
    EXPECT_EQ(printed.find(control), std::string::npos);
  }
}

}  // namespace
}  // namespace chart_test
