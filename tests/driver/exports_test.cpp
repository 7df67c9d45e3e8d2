// Files other programs exported, charted as a new user charts them: with
// the defaults a GEDCOM file gets, in a script without a terminal, into
// every kind of output. Every person of the first person's ancestry must be
// there under his whole name and year, no control byte may reach an
// output, and the run leaves nothing but the outputs behind. On a terminal,
// the screen names them in their letters too.
#include <dirent.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/export_corpus.h"
#include "support/run_korva.h"
#include "support/svg_document.h"
#include "support/tmux_session.h"

namespace {

std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = text.find(at, start)) != std::string::npos; start = end + 1)
    parts.push_back(text.substr(start, end - start));
  if (start < text.size()) parts.push_back(text.substr(start));
  return parts;
}

// The first control byte of `bytes` that is not one of `allowed`, as text
// for a failure message; "" when there is none.
std::string ControlByte(const std::string& bytes, const std::string& allowed) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if ((c < 0x20 || c == 0x7F) && allowed.find(static_cast<char>(c)) == std::string::npos)
      return "byte " + std::to_string(c) + " at " + std::to_string(i);
  }
  return "";
}

std::set<std::string> FilesIn(const std::string& dir) {
  std::set<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* entry = readdir(d)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    closedir(d);
  }
  return names;
}

bool HasText(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

class ExportsTest : public testing::TestWithParam<ExportFile> {};

TEST_P(ExportsTest, FindListsEveryAncestorWholeWithHisYear) {
  const ExportFile& file = GetParam();
  const std::string dir = MakeTempDir("exports-find");
  WriteFile(dir + "/" + file.name, file.bytes);
  const KorvaRun run = RunScripted(dir, {"--find", "", "d=" + file.name});
  ASSERT_EQ(run.exit_status, 0) << file.style << "\n" << run.errors;
  EXPECT_EQ(ControlByte(run.screen, "\t\n"), "") << file.style;
  std::vector<std::string> listed;  // name and year of each line
  for (const std::string& line : Split(run.screen, '\n')) {
    const std::vector<std::string> fields = Split(line + "\t", '\t');
    ASSERT_GE(fields.size(), 4u) << file.style << ": " << line;
    listed.push_back(fields[2] + "\t" + fields[3]);
  }
  for (const ExportPerson& person : file.ancestry)
    EXPECT_NE(std::find(listed.begin(), listed.end(), person.whole + "\t" + person.year), listed.end())
        << file.style << ": " << person.whole << " of " << person.year << " not in\n" << run.screen;
}

TEST_P(ExportsTest, EveryOutputHoldsEveryAncestor) {
  const ExportFile& file = GetParam();
  const std::string dir = MakeTempDir("exports-chart");
  WriteFile(dir + "/" + file.name, file.bytes);
  const std::vector<std::string> common = {"d=" + file.name, "f=" + file.root, "s=A"};
  auto chart = [&](const std::string& output, std::vector<std::string> more = {}) {
    std::vector<std::string> args = common;
    args.push_back("o=" + output);
    args.insert(args.end(), more.begin(), more.end());
    return RunScripted(dir, args);
  };
  const std::string heading = "Starting with " + file.ancestry.front().whole;

  // The UTF-8 chart: each person by his first given name, or named on the
  // screen as covered by another's.
  const KorvaRun text = chart("chart.txt", {"c=UTF8"});
  ASSERT_EQ(text.exit_status, 0) << file.style << "\n" << text.screen << text.errors;
  const std::string utf8 = ReadFile(dir + "/chart.txt");
  EXPECT_EQ(ControlByte(utf8, "\n"), "") << file.style;
  EXPECT_EQ(ControlByte(text.screen, "\n"), "") << file.style;
  // A name of more than one word, George_III, is held together by no-break
  // spaces in the chart.
  std::string spaced = utf8;
  for (size_t at; (at = spaced.find("\u00A0")) != std::string::npos;) spaced.replace(at, 2, " ");
  const std::vector<std::string> chart_lines = Split(spaced, '\n');
  ASSERT_FALSE(chart_lines.empty()) << file.style;
  EXPECT_NE(chart_lines[0].find(heading), std::string::npos) << file.style << ": " << chart_lines[0];
  const std::vector<std::string> body(chart_lines.begin() + 1, chart_lines.end());
  for (const ExportPerson& person : file.ancestry)
    EXPECT_TRUE(HasText(body, person.given) || HasText(text.lines, person.given + " under "))
        << file.style << ": " << person.given << " neither in the chart nor covered\n"
        << utf8 << text.screen;

  // By default every mother's line is joined, and the start year offered
  // brings everybody of these families within the chart.
  EXPECT_FALSE(HasText(text.lines, "u=C join")) << file.style << "\n" << text.screen;
  EXPECT_FALSE(HasText(text.lines, "fall outside")) << file.style << "\n" << text.screen;

  // The same chart on standard output, the screen on standard error.
  const KorvaRun piped = chart("-", {"c=UTF8"});
  EXPECT_EQ(piped.exit_status, 0) << file.style << "\n" << piped.errors;
  EXPECT_EQ(piped.screen, utf8) << file.style;
  EXPECT_EQ(ControlByte(piped.errors, "\n"), "") << file.style;

  // The code page 437 chart: DOS line ends and no other control byte.
  const KorvaRun cp437 = chart("chart437.txt");
  EXPECT_EQ(cp437.exit_status, 0) << file.style << "\n" << cp437.screen;
  EXPECT_EQ(ControlByte(ReadFile(dir + "/chart437.txt"), "\r\n"), "") << file.style;

  // The picture: a person element for each, his whole name heading its
  // tooltip.
  const KorvaRun svg = chart("chart.svg");
  ASSERT_EQ(svg.exit_status, 0) << file.style << "\n" << svg.screen;
  const std::string picture = ReadFile(dir + "/chart.svg");
  EXPECT_EQ(ControlByte(picture, "\n"), "") << file.style;
  if (CanParseSvg()) {
    const SvgDocument document = ParseSvg(picture);
    ASSERT_TRUE(document.parsed) << file.style << ": " << document.error;
    EXPECT_NE(document.title.find(heading), std::string::npos) << file.style << ": " << document.title;
    for (const ExportPerson& person : file.ancestry)
      EXPECT_TRUE(std::any_of(document.persons.begin(), document.persons.end(),
                              [&](const SvgPerson& drawn) {
                                return Split(drawn.title, '\n').front() == person.whole;
                              }))
          << file.style << ": " << person.whole << " not in the picture";
  }

  // The page: each whole name among its data.
  const KorvaRun html = chart("chart.html");
  ASSERT_EQ(html.exit_status, 0) << file.style << "\n" << html.screen;
  const std::string page = ReadFile(dir + "/chart.html");
  EXPECT_EQ(ControlByte(page, "\n"), "") << file.style;
  for (const ExportPerson& person : file.ancestry)
    EXPECT_NE(page.find("\"" + person.whole + "\""), std::string::npos)
        << file.style << ": " << person.whole << " not in the page's data";

  // Nothing but the file and the charts.
  EXPECT_EQ(FilesIn(dir), (std::set<std::string>{file.name, "chart.txt", "chart437.txt", "chart.svg",
                                                  "chart.html"}))
      << file.style;
}

// --find as a user types the text: small letters, no accents, any script.
TEST(ExportsFind, FindsWhatTheUserTypes) {
  struct Case {
    std::string file, text;
    std::vector<std::string> found;  // the whole names, in the file's order
  };
  const Case cases[] = {
      {"ancestry.ged", "walesa", {"Łucja Wałęsa", "Grzegorz Wałęsa", "Stanisław Wałęsa"}},
      {"ancestry.ged", "zolkiewska", {"Zofia Żółkiewska"}},
      {"paf.ged", "garcia", {"José GARCÍA"}},
      {"paf.ged", "lukasz muller", {"Łukasz Müller"}},
      {"utf16be.ged", "\u5218", {"\u5218 \u79E6"}},
      {"utf16le.ged", "kovacs janos", {"Kovács János"}},
      {"myheritage.ged", "yilmaz", {"Ayşe Yılmaz"}},
      {"myheritage.ged", "כהן", {"יוסף כהן"}},
      {"webtrees.ged", "ΕΛΕΝΗ", {"Ελένη Σμιθ"}},
      {"webtrees.ged", "παπαδοπουλος", {"Γεώργιος Παπαδόπουλος"}},
      {"familysearch.ged", "nemcova", {"Božena Němcová"}},
      {"geneanet.ged", "oeillet", {"Anne-Cécile Œillet"}},
      {"ahnenblatt.ged", "preussen", {"Friedrich Wilhelm von Preußen", "Wilhelm von Preußen"}},
      {"reunion.ged", "o briain", {"Seán Ó Briain", "Pádraig Ó Briain"}},
      {"names.ged", "george iii", {"George III Hanover"}},
      {"names.ged", "jose garcia", {"José García"}},
      {"names.ged", "jo@n", {"Jo@n Doe"}},
      {"tangles.ged", "рудольф", {"Рудольф Ланг"}},
      {"tangles.ged", "ЛАНГ", {"Рудольф Ланг", "Альберт Ланг"}},
  };
  const std::vector<ExportFile> corpus = ExportCorpus();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + ": " + c.text);
    const auto file = std::find_if(corpus.begin(), corpus.end(),
                                   [&](const ExportFile& f) { return f.name == c.file; });
    ASSERT_NE(file, corpus.end());
    const std::string dir = MakeTempDir("exports-find-text");
    WriteFile(dir + "/" + file->name, file->bytes);
    const KorvaRun run = RunScripted(dir, {"--find", c.text, "d=" + file->name});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    std::vector<std::string> found;
    for (const std::string& line : Split(run.screen, '\n')) found.push_back(Split(line, '\t').at(2));
    EXPECT_EQ(found, c.found) << run.screen;
  }
}

// On a real terminal, the line after the run names a covered person in his
// own letters, as the chart and the first person's box do.
TEST(ExportsOnATerminal, TheCoveredPersonIsNamedInHisLetters) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed: no real terminal to run in";
  const std::vector<ExportFile> corpus = ExportCorpus();
  const auto file = std::find_if(corpus.begin(), corpus.end(),
                                 [](const ExportFile& f) { return f.name == "tangles.ged"; });
  ASSERT_NE(file, corpus.end());
  const std::string dir = MakeTempDir("exports-terminal");
  WriteFile(dir + "/" + file->name, file->bytes);
  TmuxSession pane(dir, 80, 25, KorvaCommandLine("d=tangles.ged f=1 s=A o=chart.txt"));
  ASSERT_EQ(pane.WaitForExit(), 0) << PaneText(pane.Capture());
  const PaneRows rows = pane.Capture();
  EXPECT_NE(PaneText(rows).find(file->ancestry[0].given + " under " + file->ancestry[1].given +
                                ", line"),
            std::string::npos)
      << PaneText(rows);
  EXPECT_NE(PaneText(rows).find(file->ancestry[0].whole), std::string::npos) << PaneText(rows);
}

std::string CaseName(const testing::TestParamInfo<ExportFile>& info) {
  std::string name;
  for (char c : info.param.name.substr(0, info.param.name.rfind('.')))
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, ExportsTest, testing::ValuesIn(ExportCorpus()), CaseName);

}  // namespace
