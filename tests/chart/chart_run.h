// Charting a database written by the test writer with the built program, the
// way a user would, and reading back the chart file; plus the CP437 bytes of
// chart lines written down with their box-drawing glyphs.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/edb_writer.h"
#include "support/run_korva.h"

namespace chart_test {

constexpr bool kMan = false;
constexpr bool kWoman = true;

inline EdbPerson Person(const std::string& given, const std::string& surname, bool female,
                        uint16_t father = 0, uint16_t mother = 0) {
  return NamedPerson(given, surname, female, father, mother);
}

inline EdbPerson Born(EdbPerson person, int year) {
  person.Birth(PackMarkedYear(year, DateMarker::kYearAlone));
  return person;
}

inline EdbMarriage Marriage(uint16_t husband, uint16_t wife, int year) {
  EdbMarriage marriage;
  marriage.husband = husband;
  marriage.wife = wife;
  marriage.Married(PackMarkedYear(year, DateMarker::kYearAlone));
  return marriage;
}

// The UTF-8 glyphs the expected lines are written with, and their codes.
struct GlyphCode {
  std::string_view utf8;
  char code;
};
constexpr GlyphCode kGlyphCodes[] = {
    {"\u2500", '\xC4'},  // ─ HorizontalChar
    {"\u2502", '\xB3'},  // │ VerticalChar
    {"\u252C", '\xC2'},  // ┬ BranchChar
    {"\u2514", '\xC0'},  // └ NormalCornerChar
    {"\u2518", '\xD9'},  // ┘ ReverseCornerChar
    {"\u00AB", '\xAE'},  // « OffChartMark
};

// A chart line as CP437 bytes: ASCII stays, the glyphs above become codes.
inline std::string Cp437(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      out += utf8[i++];
      continue;
    }
    bool found = false;
    for (const GlyphCode& glyph : kGlyphCodes) {
      if (utf8.substr(i, glyph.utf8.size()) == glyph.utf8) {
        out += glyph.code;
        i += glyph.utf8.size();
        found = true;
        break;
      }
    }
    if (!found) throw std::invalid_argument("no CP437 code for a glyph in the expected line");
  }
  return out;
}

struct ChartRun {
  KorvaRun run;
  std::string chart;               // the chart file's bytes
  std::vector<std::string> lines;  // split at CR LF, without them
  bool ends_with_line_end = false;
};

inline std::vector<std::string> SplitChartLines(const std::string& chart, bool& ends_with_line_end) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t end = chart.find("\r\n", start);
    if (end == std::string::npos) break;
    lines.push_back(chart.substr(start, end - start));
    start = end + 2;
  }
  ends_with_line_end = start == chart.size();
  if (!ends_with_line_end) lines.push_back(chart.substr(start));
  return lines;
}

// Writes FAMILY.EDB (and KORVA.INS when given) into a fresh directory and
// runs `korva d=FAMILY o=CHART.TXT` with `args` and empty input there.
inline ChartRun RunChart(const EdbDatabase& db, const std::vector<std::string>& args,
                         const std::string& installation_file = "") {
  const std::string dir = MakeTempDir("chart");
  WriteEdb(dir + "/FAMILY.EDB", db);
  if (!installation_file.empty()) WriteFile(dir + "/KORVA.INS", installation_file);
  KorvaOptions options;
  options.directory = dir;
  options.args = {"d=FAMILY", "o=CHART.TXT"};
  options.args.insert(options.args.end(), args.begin(), args.end());
  ChartRun result;
  result.run = RunKorva(options);
  result.chart = ReadFile(dir + "/CHART.TXT");
  result.lines = SplitChartLines(result.chart, result.ends_with_line_end);
  return result;
}

// The chart heading with an empty PrinterInit.
inline std::string Heading(const std::string& root_name) {
  return "  KORVA 1.2    FAMILY.EDB    Starting with " + root_name;
}

// The chart lines between the top and the bottom scale of a finished chart.
inline std::vector<std::string> ChartBody(const ChartRun& chart) {
  if (chart.lines.size() < 9) return {};
  return {chart.lines.begin() + 5, chart.lines.end() - 4};
}

inline std::vector<std::string> Cp437Lines(const std::vector<std::string>& utf8_lines) {
  std::vector<std::string> lines;
  for (const std::string& line : utf8_lines) lines.push_back(Cp437(line));
  return lines;
}

// A finished chart: status 0, every line ends with CR LF, the heading, the
// same scale above and below.
inline void ExpectFinishedChart(const ChartRun& chart, const std::string& root_name) {
  EXPECT_EQ(chart.run.exit_status, 0) << chart.run.screen;
  EXPECT_TRUE(chart.ends_with_line_end);
  ASSERT_GE(chart.lines.size(), 9u);
  EXPECT_EQ(chart.lines[0], Heading(root_name));
  std::vector<std::string> top(chart.lines.begin() + 1, chart.lines.begin() + 5);
  std::vector<std::string> bottom(chart.lines.end() - 4, chart.lines.end());
  EXPECT_EQ(top, bottom);
}

}  // namespace chart_test
