// Upper-casing: a to z fold, and nothing else, not the neighbours of the
// letters in ASCII nor the bytes of other code pages.
#include "platform/ascii_case.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AsciiCaseTest, OnlyTheLettersAToZFold) {
  EXPECT_EQ(AsciiUpperCased("korva.ins"), "KORVA.INS");
  EXPECT_EQ(AsciiUpperCased("az AZ 09"), "AZ AZ 09");
  // Next to the letters: @ [ ` { stay.
  EXPECT_EQ(AsciiUpperCased("@[`{"), "@[`{");
  // CP437 a-umlaut and the UTF-8 bytes of an a-umlaut stay as they are.
  EXPECT_EQ(AsciiUpperCased("\x84\xC3\xA4x"), "\x84\xC3\xA4X");
  EXPECT_EQ(AsciiUpperCased(std::string("a\0b", 3)), std::string("A\0B", 3));
  EXPECT_EQ(AsciiUpperCased(""), "");
}

}  // namespace
