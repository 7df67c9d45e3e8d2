// KORVA.INS contents as the program applies them: every key with the field
// it sets or the message it gives on the error screen, line ends, Ctrl-Z,
// long lines, UTF-8 and CP437 files, and the caret notation of PRINTERINIT.
#include "ui/setting_screens.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/program_end.h"
#include "settings/installation_file.h"
#include "support/screen_rows.h"
#include "support/settings_run.h"
#include "ui/console.h"

namespace {

std::string Row(const Console& console, int y) { return TrimmedScreenRow(console.screen, y); }

// The whole row, trailing blanks included.
std::string FullRow(const Console& console, int y) { return WholeScreenRow(console.screen, y); }

std::string Padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

using Applied = SettingsRun;

Applied Apply(const std::string& contents) {
  return RunOnDefaults([&](Console& console, Settings& settings) {
    if (std::optional<InstallationFault> fault = ApplyInstallationText(settings, contents))
      ShowInstallationFileError(console, *fault);
  });
}

std::string CharsOf(const LineChars& chars) {
  return {static_cast<char>(chars.VerticalChar), static_cast<char>(chars.BranchChar),
          static_cast<char>(chars.ReverseCornerChar), static_cast<char>(chars.NormalCornerChar),
          static_cast<char>(chars.HorizontalChar)};
}

// The default set in GRAPHICS order: vertical, branch, reverse corner, normal
// corner, horizontal.
const std::string kDefaultGraphics = "\xB3\xC2\xD9\xC0\xC4";

TEST(InstallationFileTest, AcceptedLinesSetTheirField) {
  struct Case {
    std::string contents;
    std::function<void(const Settings&)> check;
  };
  const std::vector<Case> cases = {
      {"mode=r", [](const Settings& s) { EXPECT_EQ(s.Mode, kReverse); }},
      {"MODE=R\r\nMode=F\r\n", [](const Settings& s) { EXPECT_EQ(s.Mode, kNormal); }},
      {"MODE=R\r\nmode=n", [](const Settings& s) { EXPECT_EQ(s.Mode, kNormal); }},
      {"STARTYEAR=1800", [](const Settings& s) { EXPECT_EQ(s.StartYear, 1800); }},
      {"startyear=-$10", [](const Settings& s) { EXPECT_EQ(s.StartYear, -16); }},
      {"STARTYEAR=1800\r\nSTARTYEAR=0", [](const Settings& s) { EXPECT_EQ(s.StartYear, 0); }},
      // File names keep their case.
      {"outfilename=chart.txt", [](const Settings& s) { EXPECT_EQ(s.OutFileName, "chart.txt"); }},
      {"OUTFILENAME= my chart", [](const Settings& s) { EXPECT_EQ(s.OutFileName, " my chart"); }},
      {"DatabaseName=c:\\roots3\\fam\\fam",
       [](const Settings& s) { EXPECT_EQ(s.DatabaseName, "c:\\roots3\\fam\\fam"); }},
      {"DATABASENAME=", [](const Settings& s) { EXPECT_EQ(s.DatabaseName, ""); }},
      {"FIRSTPERSON=65535", [](const Settings& s) { EXPECT_EQ(s.FirstPerson, 65535); }},
      {"YEARSPERCOL=3\r\nYEARSPERCOL=4", [](const Settings& s) { EXPECT_EQ(s.YearsPerCol, 4); }},
      {"MAXCOLS=255", [](const Settings& s) { EXPECT_EQ(s.MaxCols, 255); }},
      {"MAXCOLS=0", [](const Settings& s) { EXPECT_EQ(s.MaxCols, 0); }},
      {"AHNENTAFEL=YES", [](const Settings& s) { EXPECT_TRUE(s.Ahnentafel); }},
      {"AHNENTAFEL=y\r\nAHNENTAFEL=NO", [](const Settings& s) { EXPECT_FALSE(s.Ahnentafel); }},
      {"PRINTERINIT=^[E", [](const Settings& s) { EXPECT_EQ(s.PrinterInit, "\x1b" "E"); }},
      {"PrinterInit=abc^m", [](const Settings& s) { EXPECT_EQ(s.PrinterInit, "abc-"); }},
      {"PRINTERINIT=a=b", [](const Settings& s) { EXPECT_EQ(s.PrinterInit, "a=b"); }},
      {"GRAPHICS=|+++-", [](const Settings& s) { EXPECT_EQ(CharsOf(s.Chars), "|+++-"); }},
      {"graphics=abcdefg", [](const Settings& s) { EXPECT_EQ(CharsOf(s.Chars), "ABCDE"); }},
      {"GRAPHICS=" + kDefaultGraphics,
       [](const Settings& s) {
         EXPECT_EQ(s.Chars.VerticalChar, 179);
         EXPECT_EQ(s.Chars.BranchChar, 194);
         EXPECT_EQ(s.Chars.ReverseCornerChar, 217);
         EXPECT_EQ(s.Chars.NormalCornerChar, 192);
         EXPECT_EQ(s.Chars.HorizontalChar, 196);
       }},
      // Line ends: CR LF, a lone CR, a lone LF, and a last line without one.
      {"MODE=R\r\nYEARSPERCOL=3\rMAXCOLS=100\nAHNENTAFEL=Y",
       [](const Settings& s) {
         EXPECT_EQ(s.Mode, kReverse);
         EXPECT_EQ(s.YearsPerCol, 3);
         EXPECT_EQ(s.MaxCols, 100);
         EXPECT_TRUE(s.Ahnentafel);
       }},
      // Ctrl-Z ends the file: what follows is not read, not even a bad line.
      {"MODE=R\r\n\x1aGARBAGE\r\n\r\n", [](const Settings& s) { EXPECT_EQ(s.Mode, kReverse); }},
      {"YEARSPERCOL=5\x1a", [](const Settings& s) { EXPECT_EQ(s.YearsPerCol, 5); }},
      {"", [](const Settings& s) { EXPECT_EQ(s.YearsPerCol, 2); }},
      // Only the first 255 characters of a line count, but for a file name,
      // which is never cut.
      {"OUTFILENAME=" + std::string(300, 'a') + "\r\nMODE=R",
       [](const Settings& s) {
         EXPECT_EQ(s.OutFileName, std::string(300, 'a'));
         EXPECT_EQ(s.Mode, kReverse);
       }},
      {"PRINTERINIT=" + std::string(300, 'a'),
       [](const Settings& s) { EXPECT_EQ(s.PrinterInit, std::string(255 - 12, 'a')); }},
      // The settings the file does not name keep their defaults.
      {"MODE=R",
       [](const Settings& s) {
         EXPECT_EQ(s.YearsPerCol, 2);
         EXPECT_EQ(s.MaxCols, 170);
         EXPECT_EQ(CharsOf(s.Chars), kDefaultGraphics);
         EXPECT_TRUE(s.PrinterInit.empty());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.contents));
    Applied applied = Apply(c.contents);
    EXPECT_FALSE(applied.ended);
    c.check(applied.settings);
  }
}

TEST(InstallationFileTest, FaultyLinesGiveTheirMessage) {
  struct Case {
    std::string contents;
    std::string line;          // as read: its own case, untrimmed
    std::string message_line;  // the message, the line appended
  };
  const std::vector<Case> cases = {
      {"MODE = R", "MODE = R", "Unrecognized parameter: MODE = R"},
      {"MODE=X", "MODE=X", "Unrecognizable mode: MODE=X"},
      {"mode=reverse", "mode=reverse", "Unrecognizable mode: mode=reverse"},
      {"MODE=R\r\n\r\nYEARSPERCOL=3", "", "unrecoginzable; no equals sign."},
      {"just words", "just words", "unrecoginzable; no equals sign."},
      {"STARTYEAR=1800 ", "STARTYEAR=1800 ", "Non-numeric Start year STARTYEAR=1800 "},
      {"StartYear=40000", "StartYear=40000", "Start year must be -32768 to 32767: StartYear=40000"},
      {"FIRSTPERSON=abc", "FIRSTPERSON=abc", "Non-numeric First Person: FIRSTPERSON=abc"},
      {"FIRSTPERSON=70000", "FIRSTPERSON=70000",
       "First Person must be 0 to 65535: FIRSTPERSON=70000"},
      {"YEARSPERCOL=x", "YEARSPERCOL=x", "Non-numeric Years Per Column: YEARSPERCOL=x"},
      {"YEARSPERCOL=0", "YEARSPERCOL=0", "Years Per Column must be 1 to 255: YEARSPERCOL=0"},
      {"MAXCOLS=wide", "MAXCOLS=wide", "Non-numeric Max Cols: MAXCOLS=wide"},
      {"MAXCOLS=256", "MAXCOLS=256", "MaxCols must be less than 256: MAXCOLS=256"},
      {"MAXCOLS=-1", "MAXCOLS=-1", "MaxCols must be 0 to 255: MAXCOLS=-1"},
      {"AHNENTAFEL=X", "AHNENTAFEL=X", "AHNENTAFEL must be followed by =Y: AHNENTAFEL=X"},
      {"AHNENTAFEL=", "AHNENTAFEL=", "AHNENTAFEL must be followed by =Y: AHNENTAFEL="},
      {"GRAPHICS=|+-", "GRAPHICS=|+-", "GRAPHICS must have five characters: GRAPHICS=|+-"},
      {"FOO=1", "FOO=1", "Unrecognized parameter: FOO=1"},
      {"=1", "=1", "Unrecognized parameter: =1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.contents));
    Applied applied = Apply(c.contents);
    EXPECT_TRUE(applied.ended);
    EXPECT_EQ(applied.status, kStatusBadSetting);
    EXPECT_EQ(Row(applied.console, 15), "");
    EXPECT_EQ(Row(applied.console, 16), "Invalid line in Installation file:");
    EXPECT_EQ(FullRow(applied.console, 17), Padded(c.line));
    EXPECT_EQ(FullRow(applied.console, 18), Padded(c.message_line));
    EXPECT_EQ(Row(applied.console, 19), "Edit Installation file and re-run.");
  }
}

TEST(InstallationFileTest, LinesBeforeAFaultyOneAreAppliedLaterOnesNot) {
  Applied applied = Apply("YEARSPERCOL=4\r\nBAD\r\nMODE=R\r\n");
  EXPECT_EQ(applied.status, kStatusBadSetting);
  EXPECT_EQ(applied.settings.YearsPerCol, 4);
  EXPECT_EQ(applied.settings.Mode, kNormal);
}

// A file written in a Linux editor is UTF-8; any other is CP437 bytes.
TEST(InstallationFileTest, Utf8FilesBecomeCp437) {
  struct Case {
    std::string contents;
    std::string graphics;     // the five LineChars in GRAPHICS order
    std::string out_file;
  };
  const std::vector<Case> cases = {
      {"GRAPHICS=│┬┘└─", kDefaultGraphics, ""},
      {"\xEF\xBB\xBFGRAPHICS=│┬┘└─\r\n", kDefaultGraphics, ""},
      {"\xEF\xBB\xBFMODE=R", kDefaultGraphics, ""},  // a BOM alone in an ASCII file
      // A name is held as the file system names files: in UTF-8.
      {"GRAPHICS=|+++-\nOUTFILENAME=chärt.txt", "|+++-", "chärt.txt"},
      {"OUTFILENAME=Ögon.txt", kDefaultGraphics, "Ögon.txt"},
      {"GRAPHICS=║╦╝╚═", "\xBA\xCB\xBC\xC8\xCD", ""},
      // Not valid UTF-8: the bytes are CP437 codes as they stand.
      {"GRAPHICS=" + kDefaultGraphics + "\r\nOUTFILENAME=ch\x84rt", kDefaultGraphics,
       "chärt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.contents));
    Applied applied = Apply(c.contents);
    ASSERT_FALSE(applied.ended) << Row(applied.console, 18);
    EXPECT_EQ(CharsOf(applied.settings.Chars), c.graphics);
    EXPECT_EQ(applied.settings.OutFileName, c.out_file);
  }
}

TEST(InstallationFileTest, Utf8FileWithAFaultyLineShowsItInCp437) {
  Applied applied = Apply("GRAPHICS=│┬┘└─\r\nOUTFILE=chärt\r\n");
  EXPECT_EQ(applied.status, kStatusBadSetting);
  EXPECT_EQ(Row(applied.console, 17), "OUTFILE=ch\x84rt");
}

// Glyphs that stand for CP437 control codes (♪ is 13, ◙ is 10, → is 26) are
// characters of the line, not line ends or the end of the file.
TEST(InstallationFileTest, Utf8GlyphsOfControlCodesStayInTheLine) {
  Applied applied = Apply("PRINTERINIT=♪◙→x\r\nMODE=R");
  ASSERT_FALSE(applied.ended) << Row(applied.console, 18);
  EXPECT_EQ(applied.settings.PrinterInit, "\r\n\x1a" "x");
  EXPECT_EQ(applied.settings.Mode, kReverse);
}

TEST(CaretNotationTest, Table) {
  struct Case {
    std::string value;
    std::string decoded;
  };
  const std::vector<Case> cases = {
      {"^[E", "\x1b" "E"},
      {"^^", "\x1e"},
      {"^^^", "\x1e^"},   // the third caret is last once the first two are one
      {"abc^", "abc^"},   // a caret in the last position stays
      {"^", "^"},
      {"", ""},
      {"^m", "-"},        // lower case is not folded: 109 - 64 = 45
      {"^M^J", "\r\n"},
      {"^@", std::string(1, '\0')},
      {"^!", "\xE1"},     // 33 - 64 taken modulo 256
      {"x^[y^", "x\x1by^"},
      {"^a^", "!^"},
      {"plain", "plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.value));
    EXPECT_EQ(DecodeCaretNotation(c.value), c.decoded);
  }
}

}  // namespace
