// The prompt line and the result boxes cell by cell: places and colours,
// with the keyboard reading typed lines from a pipe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/database_file.h"
#include "ui/console.h"
#include "platform/program_end.h"
#include "ui/prompts.h"
#include "settings/small_family.h"
#include "support/piped_input.h"

namespace {

// In a text attribute the low four bits are the foreground and the high four the background: 0x1F
// is white (15) on blue (1).
constexpr uint8_t kWhiteOnBlue = 0x1F;
constexpr uint8_t kBlackOnGrey = 0x70;

// A console whose keyboard reads `typed` from a pipe.
using TypedConsole = ConsoleWithInput;

// Reads `length` cells of row y from column x rightwards. Trailing blanks are kept, so an expected
// string must be padded to the full length.
std::string Text(const Console& console, int x, int y, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(CellAt(console.screen, x + i, y).ch);
  return text;
}

TEST(PromptScreenTest, DestinationPromptFieldAndBox) {
  TypedConsole typed("nul\n");
  Console& console = typed.console;
  Database db;
  Settings settings;
  OutputFile out;
  // The empty path is what makes OpenOutput ask; the answer then comes from the pipe.
  OpenOutput(console, db, settings, "", out);
  EXPECT_EQ(out.kind, OutputFile::Kind::kDiscard);

  const std::string prompt = "Please enter output destination:(PRN or file name) ";
  EXPECT_EQ(Text(console, 15, 22, static_cast<int>(prompt.size())), prompt);
  for (int x = 15; x < 15 + static_cast<int>(prompt.size()); ++x)
    EXPECT_EQ(CellAt(console.screen, x, 22).attr, kWhiteOnBlue) << x;
  // The 14-blank field starts right after the prompt; the answer is echoed
  // in it, in the field's colours.
  const int field = 15 + static_cast<int>(prompt.size());
  // The prompt has 51 characters, so the field runs from column 66 to 79 and column 80 lies
  // outside it.
  EXPECT_EQ(Text(console, field, 22, 14), "nul           ");
  for (int x = field; x < field + 14; ++x)
    EXPECT_EQ(CellAt(console.screen, x, 22).attr, kBlackOnGrey) << x;
  // Left of the prompt line nothing was touched.
  EXPECT_EQ(CellAt(console.screen, 14, 22).ch, ' ');
  EXPECT_EQ(CellAt(console.screen, 14, 22).attr, 0x07 & 0x0F);

  EXPECT_EQ(Text(console, 60, 9, 20), "Output to nul       ");
  EXPECT_EQ(Text(console, 59, 9, 1), " ");
  // The box has a second row, which a short destination leaves blank.
  EXPECT_EQ(Text(console, 60, 10, 20), std::string(20, ' '));
  // The full-screen window is current again.
  EXPECT_EQ(console.screen.win_left, 1);
  EXPECT_EQ(console.screen.win_top, 1);
  EXPECT_EQ(console.screen.win_right, 80);
  EXPECT_EQ(console.screen.win_bottom, 25);
}

// A destination longer than the box wraps and scrolls inside columns 60 to
// 79 of rows 9 and 10 and touches nothing around it.
TEST(PromptScreenTest, LongDestinationStaysInsideItsBox) {
  // Even without the directory the text has 10 + 1 + 41 + 4 = 56 characters, more than the 40
  // cells of the box, so it has to scroll however short the temporary path is.
  const std::string path = MakeTempDir("long-box") + "/" + std::string(41, 'c') + ".txt";
  TypedConsole typed("");
  Console& console = typed.console;
  Database db;
  Settings settings;
  OutputFile out;
  // With a path given nothing is asked, so the empty pipe is enough.
  OpenOutput(console, db, settings, path, out);
  EXPECT_EQ(out.kind, OutputFile::Kind::kFile);
  CloseOutput(out);
  const Cell untouched{' ', 0x07};
  // Rows 8 and 11 are the ones just above and below the box, so its corners are checked too.
  for (int y = 8; y <= 11; ++y) {
    EXPECT_EQ(CellAt(console.screen, 59, y), untouched) << y;
    EXPECT_EQ(CellAt(console.screen, 80, y), untouched) << y;
  }
  for (int x = 60; x <= 79; ++x) {
    EXPECT_EQ(CellAt(console.screen, x, 8), untouched) << x;
    EXPECT_EQ(CellAt(console.screen, x, 11), untouched) << x;
  }
  // After scrolling, the bottom row must hold the tail of the text. How much of that row is filled
  // depends on the length of the temporary path, hence the trimming before the comparison.
  const std::string text = "Output to " + path;
  std::string last_row = Text(console, 60, 10, 20);
  while (!last_row.empty() && last_row.back() == ' ') last_row.pop_back();
  // An empty string would match the tail of any text, so the next check would prove nothing.
  ASSERT_FALSE(last_row.empty());
  EXPECT_EQ(text.substr(text.size() - last_row.size()), last_row);
}

TEST(PromptScreenTest, NumberPromptsHaveFiveBlankFields) {
  EdbDatabase family = SmallFamily();
  Database db;
  OpenDatabaseImage(db, BuildEdb(family));
  // One line for each prompt, read in this order: the record number, then the year.
  TypedConsole typed("2\n1850\n");
  Console& console = typed.console;
  Settings settings;
  AncestorStack stack;
  SubjectRecord buffer;
  SubjectIndex root_index;
  GedcomSource source;
  AskFirstPerson(console, db, source, settings, stack, buffer, root_index);
  EXPECT_EQ(settings.FirstPerson, 2);
  // The root index is 1 while the stack entry below holds subject 2: the two values are not
  // interchangeable.
  EXPECT_EQ(root_index.value, 1);
  ASSERT_EQ(stack.count, 1);
  EXPECT_EQ(stack.entries[0].Subject.value, 2);
  EXPECT_EQ(stack.entries[0].ChildYear, 0);
  EXPECT_EQ(stack.entries[0].AhnentafelNumber, 1);
  const std::string record_prompt = "Please enter record number of initial individual: ";
  const int record_field = 15 + static_cast<int>(record_prompt.size());
  EXPECT_EQ(Text(console, 15, 22, static_cast<int>(record_prompt.size())), record_prompt);
  // Six cells are read for a field of five, columns 65 to 69, to show that nothing spills past it.
  EXPECT_EQ(Text(console, record_field, 22, 6), "2     ");
  EXPECT_EQ(CellAt(console.screen, record_field + 4, 22).attr, kBlackOnGrey);
  EXPECT_NE(CellAt(console.screen, record_field + 5, 22).attr, kBlackOnGrey);
  EXPECT_EQ(Text(console, 60, 14, 20), "First Person: 2     ");

  AskStartYear(console, settings);
  const std::string year_prompt = "Please enter year for left edge of chart: ";
  const int year_field = 15 + static_cast<int>(year_prompt.size());
  EXPECT_EQ(Text(console, 15, 22, static_cast<int>(year_prompt.size())), year_prompt);
  EXPECT_EQ(CellAt(console.screen, 15, 22).attr, kWhiteOnBlue);
  EXPECT_EQ(Text(console, year_field, 22, 5), "1850 ");
  EXPECT_EQ(CellAt(console.screen, year_field + 4, 22).attr, kBlackOnGrey);
  // The year prompt is shorter than the record number prompt: the rest of
  // the line was cleared in the prompt's colours.
  EXPECT_EQ(Text(console, year_field + 5, 22, 80 - year_field - 4), std::string(80 - year_field - 4, ' '));
  EXPECT_EQ(CellAt(console.screen, 80, 22).attr, kWhiteOnBlue);
  EXPECT_EQ(Text(console, 60, 16, 20), "Start Year: 1850    ");
  EXPECT_EQ(settings.StartYear, 1850);
}

// The year is cut toward zero to a multiple of the column width, while the box keeps the year as
// configured. For -1801 by 2 that gives -1800; rounding down would give -1802.
TEST(PromptScreenTest, ConfiguredStartYearIsShownThenRounded) {
  struct Case {
    int16_t year;
    uint8_t years_per_col;
    int16_t rounded;
  };
  // The extremes stay inside 16 bits: -32768 by 255 is 128 whole columns, so -32640. A year
  // smaller than one column, such as 7 by 10, becomes 0.
  const std::vector<Case> cases = {
      {1801, 2, 1800},   {-1801, 2, -1800},  {1803, 5, 1800},   {-1803, 5, -1800},
      {1800, 2, 1800},   {7, 10, 0},         {-7, 10, 0},       {32767, 2, 32766},
      {-32768, 255, -32640}, {1850, 1, 1850}, {200, 255, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + " by " + std::to_string(c.years_per_col));
    TypedConsole typed("");
    Settings settings;
    settings.StartYear = c.year;
    settings.YearsPerCol = c.years_per_col;
    AskStartYear(typed.console, settings);
    EXPECT_EQ(settings.StartYear, c.rounded);
    // Built from c.year because AskStartYear has already replaced settings.StartYear with the
    // rounded year.
    std::string box = "Start Year: " + std::to_string(c.year);
    box.resize(20, ' ');
    EXPECT_EQ(Text(typed.console, 60, 16, 20), box);
    EXPECT_EQ(Text(typed.console, 15, 22, 10), std::string(10, ' '));  // nothing asked
  }
}

}  // namespace
