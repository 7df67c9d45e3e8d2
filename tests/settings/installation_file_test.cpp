// KORVA.INS contents applied without a screen: the faulty line and its
// message come back, and the lines before it stay applied.
#include "settings/installation_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Each text is applied to fresh defaults and the returned fault is compared with the row. The
// parameter names are longer than on the command line, and some messages differ from those for the
// same mistake there.
TEST(InstallationFaultTest, FaultyLineComesBackWithItsMessage) {
  struct Case {
    std::string contents;
    // Needed besides the line, since an empty line is a fault of its own: in the row with a blank
    // line between two modes the fault is there although its line is "".
    bool faulty;
    std::string line;  // as read: its own case, in CP437
    std::string message;
  };
  // A last line without a line end is still read, as in mode=x. The blank after 1800 makes the
  // year non-numeric. In the last row the five box-drawing characters take several bytes each in
  // UTF-8 yet pass as five characters, and the ä of the faulty line comes back as the single byte
  // 84 hex.
  const std::vector<Case> cases = {
      {"", false, "", ""},
      {"MODE=R\r\nSTARTYEAR=1800\r\n", false, "", ""},
      {"MODE=R\r\n\r\nMODE=X", true, "", kNoEqualsSignMessage},
      {"just words", true, "just words", "unrecoginzable; no equals sign."},
      {"mode=x", true, "mode=x", "Unrecognizable mode: "},
      {"StartYear=1800 ", true, "StartYear=1800 ", "Non-numeric Start year "},
      {"STARTYEAR=40000", true, "STARTYEAR=40000", "Start year must be -32768 to 32767: "},
      {"FIRSTPERSON=x", true, "FIRSTPERSON=x", "Non-numeric First Person: "},
      {"FIRSTPERSON=-1", true, "FIRSTPERSON=-1", "First Person must be 0 to 65535: "},
      {"YEARSPERCOL=x", true, "YEARSPERCOL=x", "Non-numeric Years Per Column: "},
      {"YEARSPERCOL=256", true, "YEARSPERCOL=256", "Years Per Column must be 1 to 255: "},
      {"MAXCOLS=x", true, "MAXCOLS=x", "Non-numeric Max Cols: "},
      {"MAXCOLS=256", true, "MAXCOLS=256", "MaxCols must be less than 256: "},
      {"MAXCOLS=-1", true, "MAXCOLS=-1", "MaxCols must be 0 to 255: "},
      {"AHNENTAFEL=x", true, "AHNENTAFEL=x", "AHNENTAFEL must be followed by =Y: "},
      {"GRAPHICS=abcd", true, "GRAPHICS=abcd", "GRAPHICS must have five characters: "},
      {"FOO=1\r\nMODE=X", true, "FOO=1", "Unrecognized parameter: "},
      {"GRAPHICS=│┬┘└─\r\nOUTFILE=chärt\r\n", true, "OUTFILE=ch\x84rt",
       "Unrecognized parameter: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.contents));
    Settings settings;
    LoadDefaults(settings);
    const std::optional<InstallationFault> fault = ApplyInstallationText(settings, c.contents);
    // ASSERT ends the whole test on a mismatch, so the fault is not dereferenced below when it is
    // absent.
    ASSERT_EQ(fault.has_value(), c.faulty);
    if (!fault) continue;
    EXPECT_EQ(fault->line, c.line);
    EXPECT_EQ(fault->message, c.message);
  }
}

TEST(InstallationFaultTest, LinesBeforeTheFaultStayAppliedLaterOnesNot) {
  Settings settings;
  LoadDefaults(settings);
  // Only the presence of a fault is asked for here. BAD has no equals sign and stops the reading
  // between the two valid lines, so 4 is kept and MODE=R is not applied.
  ASSERT_TRUE(ApplyInstallationText(settings, "YEARSPERCOL=4\r\nBAD\r\nMODE=R\r\n"));
  EXPECT_EQ(settings.YearsPerCol, 4);
  EXPECT_EQ(settings.Mode, kNormal);
}

}  // namespace
