// The sample family's picture in a real browser: headless Chromium renders
// the SVG the program wrote to a PNG, which is not blank, and each person's
// marker is drawn where the layout puts it: filled for a dated year, white
// inside for an estimated one.
#include <gtest/gtest.h>

#include <string>

#include "chart/svg_chart_writer.h"
#include "support/browser_render.h"
#include "support/edb_writer.h"
#include "support/run_korva.h"
#include "support/sample_family.h"
#include "support/svg_document.h"

namespace {

bool IsMarkerBlue(const uint8_t* pixel) {
  return pixel[2] > 110 && pixel[0] < 90 && pixel[2] > pixel[0] + 60;
}
bool IsWhite(const uint8_t* pixel) { return pixel[0] > 235 && pixel[1] > 235 && pixel[2] > 235; }

TEST(SvgInBrowser, SampleFamilyRendersWithEveryMarkerInPlace) {
  if (!CanParseSvg()) GTEST_SKIP() << "built without libxml2 (libxml2-dev): no XML parser";
  const std::string why = WhyNoBrowserRender();
  if (!why.empty()) GTEST_SKIP() << why;
  const std::string dir = MakeTempDir("browser");
  WriteEdb(dir + "/FAMILY.EDB", SampleFamily());
  KorvaOptions options;
  options.directory = dir;
  options.args = {"d=FAMILY", "o=FAMILY.SVG", "f=1", "s=2000"};
  KorvaRun run = RunKorva(options);
  ASSERT_EQ(run.exit_status, 0) << run.screen;
  const SvgDocument doc = ParseSvg(ReadFile(dir + "/FAMILY.SVG"));
  ASSERT_TRUE(doc.parsed) << doc.error;
  ASSERT_FALSE(doc.persons.empty());

  RenderedImage image;
  std::string error;
  ASSERT_TRUE(RenderSvg(dir + "/FAMILY.SVG", static_cast<int>(doc.width),
                        static_cast<int>(doc.height), dir + "/FAMILY.PNG", image, error))
      << error;
  ASSERT_EQ(image.width, static_cast<int>(doc.width));
  ASSERT_EQ(image.height, static_cast<int>(doc.height));

  size_t inked = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) inked += !IsWhite(image.At(x, y));
  EXPECT_GT(inked, static_cast<size_t>(image.width) * image.height / 100) << "a blank picture";

  for (const SvgPerson& person : doc.persons) {
    SCOPED_TRACE(person.text + " at " + std::to_string(person.x) + "," + std::to_string(person.y));
    const int x = static_cast<int>(person.x), y = static_cast<int>(person.y);
    ASSERT_TRUE(x >= 4 && y >= 4 && x + 4 < image.width && y + 4 < image.height);
    // The marker's ring, a few pixels from its centre, is blue either way.
    bool ring = false;
    for (int dx = -4; dx <= 4; ++dx) ring = ring || IsMarkerBlue(image.At(x + dx, y));
    EXPECT_TRUE(ring);
    // Its inside tells a dated year from an estimated one.
    if (person.classes == "person estimated") {
      EXPECT_TRUE(IsWhite(image.At(x, y)));
    } else {
      EXPECT_TRUE(IsMarkerBlue(image.At(x, y)));
    }
  }
}

}  // namespace
