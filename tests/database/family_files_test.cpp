// What a file is taken for when it is opened as a database: a chart, a
// picture or a page that this program wrote never is one, however large.
#include "database/family_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string ProblemOf(std::string_view start, uint64_t file_size) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(start.data());
  return DatabaseLayoutProblem(std::span<const uint8_t>(bytes, start.size()), file_size);
}

TEST(DatabaseLayoutProblemTest, ChartsAndPicturesAreNoDatabases) {
  const std::string text_chart =
      "  KORVA 1.2    FAM.EDB    Starting with Eve ROOT\r\n" + std::string(400, ' ');
  const std::string picture =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"" +
      std::string(400, ' ');
  const std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n" + std::string(400, ' ');
  // Files far larger than any header could ask for.
  for (const std::string& start : {text_chart, picture, page}) {
    SCOPED_TRACE(start.substr(0, 20));
    EXPECT_EQ(ProblemOf(start, uint64_t{1} << 40), "it is a chart, not a database");
  }
  // A header of zero counts lays out nothing beyond itself: a database.
  EXPECT_EQ(ProblemOf(std::string(272, '\0'), 272), "");
}

}  // namespace
