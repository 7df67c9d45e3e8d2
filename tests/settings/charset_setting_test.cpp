// The characters of a text chart, c= on the command line and CHARSET in
// KORVA.INS: 437 (the default) or UTF8, in any case; anything else is a
// faulty parameter or line; the command line wins over the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/command_line.h"
#include "settings/installation_file.h"

namespace {

TEST(CharsetSettingTest, CommandLineAndInstallationFile) {
  struct Case {
    std::string ins;                     // KORVA.INS contents
    std::vector<std::string> parameters;
    uint8_t charset;
    std::string fault;  // the message, the parameter or line following it; "" none
  };
  const std::vector<Case> cases = {
      {"", {}, kCharset437, ""},
      {"", {"c=UTF8"}, kCharsetUtf8, ""},
      {"", {"c=utf-8"}, kCharsetUtf8, ""},
      {"", {"c=utf8", "c=437"}, kCharset437, ""},
      {"CHARSET=utf8\r\n", {}, kCharsetUtf8, ""},
      {"charset=UTF-8\r\n", {"c=437"}, kCharset437, ""},
      {"", {"c=8"}, kCharset437, "Parameter C must = 437 or UTF8; you had C=8"},
      {"", {"c="}, kCharset437, "Parameter C must = 437 or UTF8; you had C="},
      {"", {"charset=utf8"}, kCharset437, "Unrecognized parameter: CHARSET=UTF8"},
      {"CHARSET=UTF 8\r\n", {}, kCharset437, "CHARSET must be followed by =437 or =UTF8: CHARSET=UTF 8"},
      {"CHARSET=\r\n", {}, kCharset437, "CHARSET must be followed by =437 or =UTF8: CHARSET="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ins + testing::PrintToString(c.parameters));
    Settings settings;
    LoadDefaults(settings);
    std::string fault;
    if (auto line = ApplyInstallationText(settings, c.ins)) fault = line->message + line->line;
    if (fault.empty()) {
      CommandLineOutcome outcome = ParseCommandLine(settings, c.parameters);
      if (outcome.kind == CommandLineOutcome::kFaultyParameter)
        fault = outcome.message + outcome.parameter;
    }
    EXPECT_EQ(fault, c.fault);
    EXPECT_EQ(settings.Charset, c.charset);
  }
}

}  // namespace
