// The folded names the page carries for its find box: a name of ASCII alone
// is folded by its own short way, which must give what the general folding
// of the find gives; names beyond ASCII take the general folding.
#include <gtest/gtest.h>

#include <string>

#include "chart/html_chart_writer.h"
#include "platform/search_fold.h"
#include "platform/utf8.h"

namespace {

std::string GeneralFold(std::string_view utf8) {
  std::string out;
  for (const char32_t c : FoldedUtf8(utf8)) AppendUtf8(out, c);
  return out;
}

TEST(NameFold, EveryNameFoldsAsTheFindFoldsIt) {
  std::string every_ascii;
  for (int c = 0; c < 0x80; ++c) every_ascii += static_cast<char>(c);
  const std::string names[] = {
      "John Albert SMITH", "anna lindqvist", "O'BRIEN-McDONALD, Jr.", "X \"Q\" <&> 12 Mar 1750",
      "", every_ascii, "Brita H\xC3\xA5kansson", "BRONT\xC3\x8B", "Wa\xC5\x82\xC4\x99sa",
      "\xD0\x98\xD0\x92\xD0\x90\xD0\x9D", "Stra\xC3\x9F" "e", "Per\xC2\xA0" "Olof",
      "not UTF-8 \x8E\x84",
  };
  std::string folded = "left over from before";
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    FoldNameUtf8(name, folded);
    EXPECT_EQ(folded, GeneralFold(name));
  }
  FoldNameUtf8("John SMITH", folded);
  EXPECT_EQ(folded, "john smith");
}

}  // namespace
