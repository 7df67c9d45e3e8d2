// The chart as an SVG picture, through the built program: a name ending in
// .SVG (any case) gets the picture, which parses as XML and shows, on the
// grid of the text chart drawn with the same settings, one person element
// for each person the text chart draws, at the x of his column and the y of
// his line, with his tooltip; estimated years differ from dated ones; any
// bytes in a name give well-formed XML. In process: a repeat's link to the
// first drawing, and the height written once the chart's end is known.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/chart_families.h"
#include "chart/marriage_index.h"
#include "chart/svg_chart_writer.h"
#include "chart/traversal.h"
#include "chart/line_output.h"
#include "database/gedcom_fixture.h"
#include "driver/program_driver.h"
#include "platform/cp437.h"
#include "support/pedigree_databases.h"
#include "support/sample_family.h"
#include "support/svg_document.h"

namespace chart_test {
namespace {

struct PictureRun {
  KorvaRun run;
  std::string svg;
  SvgDocument doc;
  ChartRun text;  // the text chart of the same settings
};

// Charts `database_file` (written into a fresh folder by `write`) as
// `svg_name` and as CHART.TXT with the same arguments.
template <typename Write>
PictureRun ChartBoth(Write write, const std::string& database, const std::vector<std::string>& args,
                     const std::string& svg_name = "CHART.SVG") {
  const std::string dir = MakeTempDir("svg");
  write(dir);
  PictureRun result;
  for (const std::string& output : {svg_name, std::string("CHART.TXT")}) {
    KorvaOptions options;
    options.directory = dir;
    options.args = {"d=" + database, "o=" + output};
    options.args.insert(options.args.end(), args.begin(), args.end());
    KorvaRun run = RunKorva(options);
    if (output == svg_name) {
      result.run = run;
    } else {
      result.text.run = run;
    }
  }
  result.svg = ReadFile(dir + "/" + svg_name);
  result.doc = ParseSvg(result.svg);
  result.text.chart = ReadFile(dir + "/CHART.TXT");
  result.text.lines = SplitChartLines(result.text.chart, result.text.ends_with_line_end);
  return result;
}

PictureRun ChartEdb(const EdbDatabase& db, const std::vector<std::string>& args,
                    const std::string& svg_name = "CHART.SVG") {
  return ChartBoth([&](const std::string& dir) { WriteEdb(dir + "/FAMILY.EDB", db); }, "FAMILY",
                   args, svg_name);
}

std::string Utf8(std::string_view cp437) {
  std::string out;
  AppendChartTextUtf8(out, cp437);
  return out;
}

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// The name the text chart shows at `column` of `line`: its characters up to
// a blank, a dot or a line mark, or up to column `next`.
std::string ChartTextAt(const std::string& line, int column, int next) {
  size_t end = static_cast<size_t>(column - 1);
  while (end < line.size() && end < static_cast<size_t>(next - 1)) {
    const auto ch = static_cast<uint8_t>(line[end]);
    if (ch == ' ' || ch == '.' || (ch >= 0xB0 && ch <= 0xDF)) break;
    ++end;
  }
  return Utf8(line.substr(static_cast<size_t>(column - 1), end - (column - 1)));
}

// Each person element stands where the text chart has his text: at the
// column it starts in, on the line it is in (the rows of the picture are
// the lines of the text chart but for the scales drawn between them); and
// it shows at least what the text chart shows of his name (more where the
// text chart cut it at the next text or at the left edge), or the first
// letters of it and an ellipsis. One whose place the text chart gives to
// another's text ("under") is drawn all the same, at or beside his column.
// The text chart draws no one else (`drawn` persons in all).
void ExpectSameGrid(const PictureRun& chart, size_t drawn) {
  ASSERT_TRUE(chart.doc.parsed) << chart.doc.error;
  EXPECT_EQ(chart.run.exit_status, 0) << chart.run.screen;
  EXPECT_EQ(chart.doc.persons.size(), drawn);
  const std::vector<std::string>& lines = chart.text.lines;
  for (const SvgPerson& person : chart.doc.persons) {
    SCOPED_TRACE(person.text);
    ASSERT_FALSE(person.text.empty());
    const int row = static_cast<int>((person.y - kSvgMarginY) / kSvgRowHeight);
    EXPECT_EQ(person.y, SvgRowY(row));
    int line_number = 1;
    while (SvgLineRow(line_number) < row) ++line_number;
    ASSERT_EQ(SvgLineRow(line_number), row) << "a person on a scale row";
    const size_t at = static_cast<size_t>(line_number) + 4;  // the heading and the scale above
    ASSERT_LT(at, lines.size());
    const std::string& line = lines[at];
    if (person.classes.find("under") != std::string::npos) continue;
    const int column = static_cast<int>((person.x - kSvgMarginX) / kSvgColumnWidth) + 1;
    EXPECT_EQ(person.x, SvgColumnX(column));
    ASSERT_LE(static_cast<size_t>(column - 1), line.size());
    int next = INT32_MAX;  // the column of the next person on the line
    for (const SvgPerson& other : chart.doc.persons)
      if (other.y == person.y && other.x > person.x)
        next = std::min(next, static_cast<int>((other.x - kSvgMarginX) / kSvgColumnWidth) + 1);
    const std::string shown = ChartTextAt(line, column, next);
    const size_t ellipsis = person.text.find(kEllipsis);
    if (ellipsis == std::string::npos) {
      EXPECT_NE(person.text.find(shown), std::string::npos) << line;
    } else {
      const std::string head = person.text.substr(0, ellipsis);
      EXPECT_TRUE(shown.starts_with(head) || head.starts_with(shown)) << line;
    }
  }
}

const SvgPerson* Find(const SvgDocument& doc, const std::string& text) {
  for (const SvgPerson& person : doc.persons)
    if (person.text == text) return &person;
  return nullptr;
}

TEST(SvgChart, WorkedFamilyOnTheGridOfTheTextChart) {
  if (!CanParseSvg()) GTEST_SKIP() << "built without libxml2 (libxml2-dev): no XML parser";
  struct Case {
    std::vector<std::string> args;
    size_t drawn;
  };
  const Case cases[] = {
      {kArgs1960, 5},
      {{"f=1", "s=1870", "y=2", "p=60", "m=R"}, 5},
      {{"f=1", "s=1960", "y=2", "p=72", "a=Y"}, 5},
      // William's column lies beyond the chart: only John shows; Mary and
      // Henry leave no visible text.
      {{"f=1", "s=1960", "y=2", "p=30"}, 1},
      {{"f=1", "s=1990", "y=1", "p=170"}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    PictureRun chart = ChartEdb(SmithFamily(), c.args);
    ExpectSameGrid(chart, c.drawn);
    EXPECT_EQ(chart.doc.root, "svg");
    EXPECT_EQ(chart.doc.version, "1.1");
    EXPECT_EQ(chart.doc.title, Heading(kSmithRootName));
    EXPECT_EQ(chart.doc.scripts, 0);
    EXPECT_EQ(chart.doc.external_links, 0);
    // The height, written once the end was known: every line of the text
    // chart a row, then a blank row and the legend's two.
    EXPECT_EQ(chart.doc.height, SvgRowTop(static_cast<int>(chart.text.lines.size()) + 3) +
                                    kSvgMarginY);
  }
}

TEST(SvgChart, TooltipsAndWhatTheYearRestsOn) {
  if (!CanParseSvg()) GTEST_SKIP() << "built without libxml2 (libxml2-dev): no XML parser";
  PictureRun chart = ChartEdb(SmithFamily(), {"f=1", "s=1960", "y=2", "p=72", "a=Y"});
  ASSERT_TRUE(chart.doc.parsed) << chart.doc.error;
  struct Expected {
    const char* text;
    const char* title;
    const char* classes;
  };
  const Expected expected[] = {
      {"John", "John Albert SMITH\nborn 12 Mar 1950\nyear 1950\nAhnentafel number 1",
       "person dated"},
      {"William", "William SMITH\nborn 1910\nyear 1910\nAhnentafel number 2", "person dated"},
      {"*George", "George SMITH\nyear 1878, estimated from a child's year\nAhnentafel number 4",
       "person estimated"},
      {"Mary", "Mary Ann JONES\nborn circa 1915\nyear 1915\nAhnentafel number 3",
       "person dated"},
      {"Henry", "Henry JONES\nborn 4 Jul 1885\nyear 1885\nAhnentafel number 6", "person dated"},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.text);
    const SvgPerson* person = Find(chart.doc, e.text);
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->title, e.title);
    EXPECT_EQ(person->classes, e.classes);
    EXPECT_TRUE(person->link.empty());
  }
  // Circa draws another marker than a plain year; ids are unique.
  EXPECT_NE(Find(chart.doc, "Mary")->marker, Find(chart.doc, "Henry")->marker);
  EXPECT_EQ(Find(chart.doc, "John")->marker, Find(chart.doc, "Henry")->marker);
  std::vector<std::string> ids = chart.doc.ids;
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST(SvgChart, SampleFamilyOnTheGridOfTheTextChart) {
  if (!CanParseSvg()) GTEST_SKIP() << "built without libxml2 (libxml2-dev): no XML parser";
  for (const char* name : {"chart.svg", "Chart.Svg"}) {
    PictureRun chart = ChartEdb(SampleFamily(), {"f=1", "s=2000"}, name);
    // 19 persons; Per Lindqvist and Brita H\x86kansson with their five
    // ancestors drawn twice (the root's parents are cousins), Karin once.
    ExpectSameGrid(chart, 27);
    size_t estimated = 0;
    for (const SvgPerson& person : chart.doc.persons) {
      const bool starred = person.text[0] == '*';
      EXPECT_EQ(person.classes, starred ? "person estimated" : "person dated") << person.text;
      estimated += starred;
    }
    EXPECT_GT(estimated, 0u);
    const SvgPerson* asa = Find(chart.doc, "\xC3\x85sa");
    ASSERT_NE(asa, nullptr);
    EXPECT_EQ(asa->title.substr(0, asa->title.find('\n')), "\xC3\x85sa Ingrid Lindqvist");
  }
}

TEST(SvgChart, OtherNamesAndDevicesStayText) {
  for (const char* name : {"CHART.SVGX", "CHART.SV", "SVG"}) {
    PictureRun chart = ChartEdb(SmithFamily(), kArgs1960, name);
    EXPECT_EQ(chart.svg.substr(0, 20), Heading(kSmithRootName).substr(0, 20)) << name;
  }
}

// Names of any characters: &, <, ", > and letters beyond ASCII stay
// well-formed XML and come back as written, from GEDCOM (UTF-8) and from
// an .EDB file (code page 437, DEL included).
TEST(SvgChart, NamesOfAnyCharactersAreEscaped) {
  if (!CanParseSvg()) GTEST_SKIP() << "built without libxml2 (libxml2-dev): no XML parser";
  {
    EdbDatabase db;
    db.persons.push_back(Born(Person("A&<\"'>\x7F\x82\x94", "<&>\x8F", kWoman), 1950));
    PictureRun chart = ChartEdb(db, {"f=1", "s=1960", "y=2", "p=60"});
    ASSERT_TRUE(chart.doc.parsed) << chart.doc.error << "\n" << chart.svg;
    ASSERT_EQ(chart.doc.persons.size(), 1u);
    // DEL is drawn as its glyph, as everywhere the chart is UTF-8.
    const std::string given = "A&<\"'>\xE2\x8C\x82\xC3\xA9\xC3\xB6";
    EXPECT_EQ(chart.doc.persons[0].text, given);
    EXPECT_EQ(chart.doc.persons[0].title.substr(0, chart.doc.persons[0].title.find('\n')),
              given + " <&>\xC3\x85");
    ExpectSameGrid(chart, 1);
  }
  const std::string given = "Ann&<\"\xC3\xA9>";  // Ann&<"é>
  const std::string gedcom = gedcom_test::Gedcom(
      "0 @I1@ INDI\n1 NAME " + given + " /S\xC3\xB6\xC3\xB6&</\n1 SEX F\n"
      "1 BIRT\n2 DATE 1950\n");
  PictureRun chart = ChartBoth(
      [&](const std::string& dir) { WriteFile(dir + "/FAMILY.GED", gedcom); }, "FAMILY.GED",
      {"f=1", "s=1960", "y=2", "p=60"});
  ASSERT_TRUE(chart.doc.parsed) << chart.doc.error << "\n" << chart.svg;
  ASSERT_EQ(chart.doc.persons.size(), 1u);
  EXPECT_EQ(chart.doc.persons[0].text, given);
  EXPECT_EQ(chart.doc.persons[0].title.substr(0, chart.doc.persons[0].title.find('\n')),
            given + " S\xC3\xB6\xC3\xB6&<");
  ExpectSameGrid(chart, 1);
}

// A writer in between marks every person drawn a second time as a repeat
// of his first drawing, as the repeats-drawn-once setting does.
class RepeatMarking : public ChartWriter {
 public:
  explicit RepeatMarking(ChartWriter& inner) : inner_(inner) {}
  bool WantsDetails() const override { return inner_.WantsDetails(); }
  void Heading(const ChartHeading& heading) override { inner_.Heading(heading); }
  void YearScale(const ChartLayout& layout) override { inner_.YearScale(layout); }
  void Line(const ChartLayout& layout, ChartLineContent& line) override {
    for (PersonPlaced& person : line.persons) {
      if (first_.size() <= person.subject.value) first_.resize(person.subject.value + 1u, 0);
      uint32_t& first = first_[person.subject.value];
      if (first != 0) {
        person.first_drawing = first;
      } else if (person.length > 0) {
        first = person.drawing;
      }
    }
    inner_.Line(layout, line);
  }
  void End() override { inner_.End(); }

 private:
  ChartWriter& inner_;
  std::vector<uint32_t> first_;
};

TEST(SvgChart, ARepeatLinksToTheFirstDrawing) {
  if (!CanParseSvg()) GTEST_SKIP() << "built without libxml2 (libxml2-dev): no XML parser";
  Database db;
  OpenDatabaseImage(db, BuildEdb(SampleFamily()));
  Settings settings;
  LoadDefaults(settings);
  settings.StartYear = kSampleStartYear;
  settings.DatabaseName = "FAMILY.EDB";
  auto state = std::make_unique<ChartState>();
  ResetChart(*state);
  PushAncestor(state->stack, StackEntry{SubjectNumber{1}, 0, 1});
  CollectMarriages(*state, db);
  std::string svg;
  OutputFile out;
  OpenMemoryOutput(out, &svg);
  const GedcomSource no_source;
  SvgChartWriter picture(out, db, no_source, settings);
  RepeatMarking writer(picture);
  ReadSubject(db, state->subject, SubjectIndex{0});
  WriteChartHeading(writer, settings, db, GedcomSource(), SubjectIndex{0}, state->subject);
  WriteYearScale(*state, settings, writer);
  ASSERT_EQ(RunChartLoop(*state, db, settings, writer), ChartLoopEnd::kStackEmpty);
  FlushLine(*state, settings, writer);
  WriteYearScale(*state, settings, writer);
  writer.End();
  CloseOutput(out);

  SvgDocument doc = ParseSvg(svg);
  ASSERT_TRUE(doc.parsed) << doc.error;
  size_t repeats = 0;
  for (const SvgPerson& person : doc.persons) {
    if (person.link.empty()) continue;
    ++repeats;
    SCOPED_TRACE(person.text);
    EXPECT_NE(person.classes.find("repeat"), std::string::npos);
    ASSERT_EQ(person.link[0], '#');
    const std::string target = person.link.substr(1);
    EXPECT_NE(target, person.id);
    bool found = false;
    for (const SvgPerson& first : doc.persons) {
      if (first.id != target) continue;
      found = true;
      EXPECT_EQ(first.text, person.text);
      // The same person: the same name (his year may be estimated from
      // another child's).
      EXPECT_EQ(first.title.substr(0, first.title.find('\n')),
                person.title.substr(0, person.title.find('\n')));
    }
    EXPECT_TRUE(found) << target;
  }
  // Per Lindqvist, Brita Håkansson and their six ancestors are met twice.
  EXPECT_EQ(repeats, 8u);
  EXPECT_EQ(doc.persons.size(), 27u);
}

// The texts of persons drawn lately are kept, each person in a place of his
// own by his subject number; persons 1024 apart share one. Two of them on
// one line, and a third on the next, each keep their own name and dates:
// Root and his father Far, then Root's mother Mia and her father Old.
TEST(SvgChart, PersonsSharingAKeptPlaceEachShowTheirOwnTexts) {
  if (!CanParseSvg()) GTEST_SKIP() << "built without libxml2 (libxml2-dev): no XML parser";
  EdbDatabase db;
  for (int i = 0; i < 3073; ++i) db.persons.push_back(Person("Filler", "NOBODY", kMan));
  db.persons[0] = Born(Person("Root", "SMITH", kMan, 1025, 2049), 1950);
  db.persons[1024] = Born(Person("Far", "SMITH", kMan), 1920);
  db.persons[2048] = Born(Person("Mia", "BROWN", kWoman, 3073), 1925);
  db.persons[3072] = Born(Person("Old", "BROWN", kMan), 1895);
  PictureRun chart = ChartEdb(db, kArgs1960);
  ExpectSameGrid(chart, 4);
  const struct {
    const char* text;
    const char* title;
  } expected[] = {{"Root", "Root SMITH\nborn 1950"},
                  {"Far", "Far SMITH\nborn 1920"},
                  {"Mia", "Mia BROWN\nborn 1925"},
                  {"Old", "Old BROWN\nborn 1895"}};
  for (const auto& one : expected) {
    SCOPED_TRACE(one.text);
    const SvgPerson* person = Find(chart.doc, one.text);
    ASSERT_NE(person, nullptr);
    EXPECT_TRUE(person->title.starts_with(one.title)) << person->title;
  }
}

// Where a later text covers a person's place (his father shares his column,
// or was born after him), the text chart shows the father alone; the
// picture draws both, each with his marker and tooltip, the covered one at
// or beside his column.
TEST(SvgChart, EveryPersonDrawnIsShown) {
  if (!CanParseSvg()) GTEST_SKIP() << "built without libxml2 (libxml2-dev): no XML parser";
  struct Case {
    const char* what;
    int father_born;
  };
  const Case cases[] = {{"father born after his son", 1955}, {"father in his son's column", 1950}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EdbDatabase db;
    db.persons.push_back(Born(Person("John", "SMITH", kMan, 2), 1950));
    db.persons.push_back(Born(Person("William", "SMITH", kMan), c.father_born));
    PictureRun chart = ChartEdb(db, kArgs1960);
    ExpectSameGrid(chart, 2);
    ASSERT_EQ(chart.doc.persons.size(), 2u);
    // The text chart shows William alone.
    ASSERT_GE(chart.text.lines.size(), 6u);
    EXPECT_EQ(chart.text.lines[5].find("John"), std::string::npos) << chart.text.lines[5];
    std::vector<std::string> ids;
    for (const SvgPerson& person : chart.doc.persons) ids.push_back(person.id);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"d1", "d2"}));
    const SvgPerson* john = nullptr;
    const SvgPerson* william = nullptr;
    for (const SvgPerson& person : chart.doc.persons)
      (person.title.starts_with("John SMITH\n") ? john : william) = &person;
    ASSERT_NE(john, nullptr);
    ASSERT_NE(william, nullptr);
    EXPECT_EQ(john->text, "John");
    EXPECT_TRUE(william->title.starts_with("William SMITH\n")) << william->title;
    EXPECT_NE(john->classes.find("under"), std::string::npos);
    EXPECT_NE(john->x, william->x);
    EXPECT_GE(john->x, SvgColumnX(17));  // his column, or beside the one who took it
  }
}

// The first given name is shown whole where the room up to the next
// person's marker allows, else its first letters and an ellipsis; a text the
// text chart cuts at the left edge is shown whole from there.
TEST(SvgChart, FirstGivenNameWholeOrShortenedWithAnEllipsis) {
  if (!CanParseSvg()) GTEST_SKIP() << "built without libxml2 (libxml2-dev): no XML parser";
  struct Case {
    const char* what;
    int born, father_born;  // father_born 0: no father
    int start_year;
    const char* chart_shows;  // what the text chart shows of him
    const char* picture_shows;
  };
  const Case cases[] = {
      {"room for the whole name", 1950, 1926, 1960, "Christophoru", "Christophorus"},
      {"too little room", 1950, 1940, 1960, "Chris", "Chr\xE2\x80\xA6"},
      {"cut at the left edge", 1950, 0, 1946, "orus", "Christophorus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EdbDatabase db;
    db.persons.push_back(Born(Person("Christophorus Maria", "SMITH", kMan, c.father_born ? 2 : 0),
                              c.born));
    if (c.father_born != 0) db.persons.push_back(Born(Person("Ed", "SMITH", kMan), c.father_born));
    PictureRun chart = ChartEdb(db, {"f=1", "s=" + std::to_string(c.start_year), "y=2", "p=60"});
    ExpectSameGrid(chart, c.father_born ? 2 : 1);
    ASSERT_GE(chart.text.lines.size(), 6u);
    EXPECT_NE(chart.text.lines[5].find(std::string(c.chart_shows) + (c.father_born ? "Ed" : " ")),
              std::string::npos)
        << chart.text.lines[5];
    ASSERT_FALSE(chart.doc.persons.empty());
    EXPECT_EQ(chart.doc.persons[0].text, c.picture_shows);
  }
}

// With repeats drawn once, a repeat shows the line its first drawing stands
// on, names it in its tooltip, and links to that drawing, which stands on
// that line.
TEST(SvgChart, ARepeatNamesTheLineOfItsFirstDrawing) {
  if (!CanParseSvg()) GTEST_SKIP() << "built without libxml2 (libxml2-dev): no XML parser";
  PictureRun chart = ChartEdb(SampleFamily(), {"f=1", "s=2000", "r=O"});
  ASSERT_TRUE(chart.doc.parsed) << chart.doc.error;
  size_t repeats = 0;
  for (const SvgPerson& person : chart.doc.persons) {
    if (person.link.empty()) continue;
    ++repeats;
    SCOPED_TRACE(person.text);
    const size_t sign = person.text.find('=');
    ASSERT_NE(sign, std::string::npos);
    const std::string line = person.text.substr(sign + 1);
    EXPECT_NE(person.title.find("\ndrawn before on line " + line), std::string::npos)
        << person.title;
    const SvgPerson* first = nullptr;
    for (const SvgPerson& p : chart.doc.persons)
      if ("#" + p.id == person.link) first = &p;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->y, SvgRowY(SvgLineRow(std::stoi(line))));
  }
  EXPECT_GT(repeats, 0u);
}

// A chart of more than 40 lines has the year scale again above every 40th
// line; the persons below it stay on the rows of their lines.
TEST(SvgChart, TheYearScaleAgainEveryFortyLines) {
  if (!CanParseSvg()) GTEST_SKIP() << "built without libxml2 (libxml2-dev): no XML parser";
  PictureRun chart = ChartEdb(FullPedigree(8), {"f=1", "s=2000", "y=2", "p=100"});
  const size_t chart_lines = chart.text.lines.size() - 9;  // the heading and two scales
  ASSERT_EQ(chart_lines, 128u);
  ExpectSameGrid(chart, 255);
  // The top scale, then the same again three times between and at the
  // bottom, each 44 rows below the one before, the last below the last line.
  EXPECT_EQ(chart.doc.ids.front(), "scale");
  std::vector<int> again;
  for (size_t at = chart.svg.find("<use xlink:href=\"#scale\" href=\"#scale\" y=\"");
       at != std::string::npos; at = chart.svg.find("<use ", at + 1))
    again.push_back(std::stoi(chart.svg.substr(chart.svg.find("y=\"", at) + 3)));
  const int every = (kSvgLinesBetweenScales + kSvgScaleRows) * kSvgRowHeight;
  EXPECT_EQ(again, (std::vector<int>{every, 2 * every, 3 * every,
                                     SvgRowTop(SvgLineRow(128) + 1) - SvgRowTop(1)}));
}

// A GEDCOM file's names and events as the file writes them, in any script:
// the first given name beside the marker, the surname in the label, the
// whole name, the dates and the places in the tooltip.
TEST(SvgChart, WholeNamesAndEventsOfAGedcomFile) {
  if (!CanParseSvg()) GTEST_SKIP() << "built without libxml2 (libxml2-dev): no XML parser";
  struct Case {
    const char* name;  // the NAME line's value
    const char* text;
    const char* label;
    const char* whole;
  };
  const Case cases[] = {
      {"Hans Peter /M\xC3\xBCller/", "Hans", "M\xC3\xBCller", "Hans Peter M\xC3\xBCller"},
      {"\xC5\x81ucja /Wa\xC5\x82\xC4\x99sa/", "\xC5\x81ucja", "Wa\xC5\x82\xC4\x99sa",
       "\xC5\x81ucja Wa\xC5\x82\xC4\x99sa"},
      {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD /\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2/",
       "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", "\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2",
       "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.whole);
    const std::string gedcom = gedcom_test::Gedcom(
        std::string("0 @I1@ INDI\n1 NAME ") + c.name +
        "\n1 SEX M\n1 BIRT\n2 DATE 3 APR 1905\n2 PLAC Gda\xC5\x84sk\n"
        "1 DEAT\n2 DATE ABT 1980\n2 PLAC Krak\xC3\xB3w\n");
    PictureRun chart = ChartBoth(
        [&](const std::string& dir) { WriteFile(dir + "/FAMILY.GED", gedcom); }, "FAMILY.GED",
        {"f=1", "s=1960", "y=2", "p=60"});
    ASSERT_TRUE(chart.doc.parsed) << chart.doc.error << "\n" << chart.svg;
    ASSERT_EQ(chart.doc.persons.size(), 1u);
    EXPECT_EQ(chart.doc.persons[0].text, c.text);
    EXPECT_EQ(chart.doc.persons[0].title,
              std::string(c.whole) +
                  "\nborn 3 APR 1905, Gda\xC5\x84sk\ndied ABT 1980, Krak\xC3\xB3w\nyear 1905\nAhnentafel number 1");
    EXPECT_NE(chart.svg.find(std::string("<text class=\"label\" x=\"6\" y=\"96\">") + c.label +
                             "</text>"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace chart_test
