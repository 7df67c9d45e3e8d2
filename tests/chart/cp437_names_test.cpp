// The letters of names beyond ASCII, kept for a chart that meets them again:
// the same as turning each into letters afresh, for names met once, met
// again among others, and met after the most that are kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/cp437_names.h"
#include "platform/cp437.h"

namespace {

TEST(Cp437Names, KeptLettersAreTheLettersOfEachName) {
  const std::vector<std::string> names = {"M\xC3\xBCller", "Nov\xC3\xA1k", "M\xC3\xBCller",
                                          "\xC5\x81ukasz", "Nov\xC3\xA1k", "M\xC3\xBCllers"};
  Cp437Names known;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(std::string(Cp437LettersOf(known, name)), Cp437Letters(name));
  }
  // Many more names than are kept: the ones beyond are still right, and so
  // are the ones kept at the start.
  for (int n = 0; n < 5000; ++n) {
    const std::string name = "\xC3\x85" + std::to_string(n);
    ASSERT_EQ(std::string(Cp437LettersOf(known, name)), Cp437Letters(name)) << name;
  }
  for (const std::string& name : names)
    EXPECT_EQ(std::string(Cp437LettersOf(known, name)), Cp437Letters(name)) << name;
}

}  // namespace
