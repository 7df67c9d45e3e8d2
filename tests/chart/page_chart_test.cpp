// The chart as a page, through the built program: a name ending in .HTML
// (any case, from the command line or KORVA.INS) gets one self-contained
// page whose policy lets it load nothing, with the chart's data in it; any
// text of a name stays data, never markup or script. (The page in a
// browser is tested by page_browser_test.py.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/chart_families.h"
#include "database/gedcom_fixture.h"
#include "support/run_korva.h"

namespace chart_test {
namespace {

size_t Count(const std::string& text, const std::string& piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

// Charts the worked family with `args` in a fresh folder (holding
// `installation` as KORVA.INS where given) and returns the file `written`.
std::string Chart(const std::vector<std::string>& args, const std::string& written,
                  const std::string& installation = "") {
  const std::string dir = MakeTempDir("page");
  WriteEdb(dir + "/FAMILY.EDB", SmithFamily());
  if (!installation.empty()) WriteFile(dir + "/KORVA.INS", installation);
  KorvaOptions options;
  options.directory = dir;
  options.args = {"d=FAMILY", "f=1", "s=1960", "y=2", "p=60"};
  options.args.insert(options.args.end(), args.begin(), args.end());
  const KorvaRun run = RunKorva(options);
  EXPECT_EQ(run.exit_status, 0) << run.screen;
  return ReadFile(dir + "/" + written);
}

TEST(PageChart, NamesEndingInHtmlGetThePage) {
  struct Case {
    std::vector<std::string> args;
    std::string installation, written;
  };
  const Case cases[] = {
      {{"o=CHART.HTML"}, "", "CHART.HTML"},
      {{"o=chart.html"}, "", "chart.html"},
      {{"o=Chart.Html"}, "", "Chart.Html"},
      {{}, "OUTFILENAME=Page.html\n", "Page.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    const std::string page = Chart(c.args, c.written, c.installation);
    EXPECT_EQ(page.substr(0, 16), "<!DOCTYPE html>\n");
    EXPECT_NE(page.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none';"),
              std::string::npos);
    EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
    // The five persons of the family are in its data, John first.
    EXPECT_NE(page.find("\"John Albert SMITH\""), std::string::npos);
    EXPECT_EQ(Count(page, "\"Henry JONES\""), 1u);
    EXPECT_EQ(Count(page, "<script"), 2u);
  }
  // Other endings stay text.
  for (const char* name : {"CHART.HTM", "CHART.HTMLX"}) {
    const std::string chart = Chart({std::string("o=") + name}, name);
    EXPECT_EQ(chart.substr(0, 7), "  KORVA") << name;
  }
}

// A name's and a place's text (a place may hold any character, a slash
// too) stay data, however much they look like markup.
TEST(PageChart, TheTextOfANameStaysData) {
  const std::string gedcom = gedcom_test::Gedcom(
      "0 @I1@ INDI\n1 NAME A<b>&\"\\ /<!--S/\n1 SEX F\n1 BIRT\n2 DATE 1950\n"
      "2 PLAC </script><script>alert(1)</script>\n");
  const std::string dir = MakeTempDir("page");
  WriteFile(dir + "/FAMILY.GED", gedcom);
  KorvaOptions options;
  options.directory = dir;
  options.args = {"d=FAMILY.GED", "o=CHART.HTML", "f=1", "s=1960", "y=2", "p=60"};
  const KorvaRun run = RunKorva(options);
  ASSERT_EQ(run.exit_status, 0) << run.screen;
  const std::string page = ReadFile(dir + "/CHART.HTML");
  // The page's own two scripts end where they should, and nowhere else.
  EXPECT_EQ(Count(page, "</script"), 2u);
  EXPECT_EQ(Count(page, "<!--"), 0u);
  EXPECT_NE(page.find("\"A\\u003cb\\u003e\\u0026\\\"\\\\ \\u003c!--S\""), std::string::npos);
  EXPECT_NE(page.find("\"\\u003c/script\\u003e\\u003cscript\\u003ealert(1)\\u003c/script\\u003e\""),
            std::string::npos);
}

}  // namespace
}  // namespace chart_test
