// UTF-16 files turned into UTF-8 as they are opened: both byte orders, with
// and without the byte-order mark, characters beyond the first plane, broken
// surrogates and a last odd byte; files of one byte a character left alone;
// a signal ends the turning of a large file.
#include "database/gedcom_utf16.h"

#include <gtest/gtest.h>

#include <csignal>

#include <string>
#include <vector>

#include "platform/interrupt.h"
#include "platform/program_end.h"

namespace {

// The units as a file writes them.
std::string Units(const std::vector<uint16_t>& units, bool big) {
  std::string out;
  for (const uint16_t unit : units) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    out += big ? high : low;
    out += big ? low : high;
  }
  return out;
}

TEST(GedcomUtf16, EveryUnitBecomesItsCharacterInUtf8) {
  struct Case {
    const char* what;
    std::vector<uint16_t> units;
    std::string utf8;  // after the UTF-8 byte-order mark
  };
  const std::vector<Case> cases = {
      {"ASCII and every line end", {'0', ' ', 'H', '\r', '\n', '1', '\r', '2', '\n', '\n', '\r'},
       "0 H\r\n1\r2\n\n\r"},
      {"Latin and CJK", {'0', ' ', 0xE5, 0x4E2D}, "0 \xC3\xA5\xE4\xB8\xAD"},
      {"a pair of surrogates", {'0', ' ', 0xD83D, 0xDE00, 'x'}, "0 \xF0\x9F\x98\x80x"},
      {"a lone high surrogate", {'0', ' ', 0xD83D, 'x'}, "0 \xEF\xBF\xBDx"},
      {"a lone low surrogate", {'0', ' ', 0xDE00, 0xDE00}, "0 \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"a high surrogate last", {'0', ' ', 0xD83D}, "0 \xEF\xBF\xBD"},
      {"a zero unit", {'0', ' ', 0, 'x'}, std::string("0 \0x", 4)},
  };
  for (const Case& c : cases) {
    for (const bool big : {false, true}) {
      for (const bool mark : {false, true}) {
        SCOPED_TRACE(std::string(c.what) + (big ? " big" : " little") + (mark ? " marked" : ""));
        std::vector<uint16_t> units = c.units;
        if (mark) units.insert(units.begin(), 0xFEFF);
        std::string utf8;
        ASSERT_TRUE(Utf16GedcomAsUtf8(Units(units, big), utf8));
        EXPECT_EQ(utf8, "\xEF\xBB\xBF" + c.utf8);
        // A last odd byte is no character.
        ASSERT_TRUE(Utf16GedcomAsUtf8(Units(units, big) + 'y', utf8));
        EXPECT_EQ(utf8, "\xEF\xBB\xBF" + c.utf8);
      }
    }
  }
}

TEST(GedcomUtf16, OtherFilesAreReadAsTheyStand) {
  for (const std::string file : {"0 HEAD\n", "\xEF\xBB\xBF" "0 HEAD\n", "0", ""}) {
    SCOPED_TRACE(file);
    std::string utf8 = "left";
    EXPECT_FALSE(Utf16GedcomAsUtf8(file, utf8));
    EXPECT_EQ(GedcomBytes(file, utf8).data(), file.data());
  }
}

// A Ctrl-C ends the program while a large file is turned, as while it is
// read.
TEST(GedcomUtf16, ASignalEndsTheTurning) {
  const std::string file = Units(std::vector<uint16_t>(3'000'000, 'x'), false);
  InstallInterruptHandlers();
  std::raise(SIGTERM);
  int status = 0;
  std::string utf8;
  try {
    Utf16GedcomAsUtf8(file, utf8);
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  ClearInterrupt();
  std::signal(SIGTERM, SIG_DFL);
  EXPECT_EQ(status, 128 + SIGTERM);
}

}  // namespace
