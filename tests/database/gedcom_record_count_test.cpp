// Counting a GEDCOM file's individuals and families from its bytes: every
// form of a line of level 0, at every place in the 64 and 16 bytes looked at
// together and near the file's end, counts as the line reader reads it, and
// a file counted in parts counts as the whole.
#include "database/gedcom_record_count.h"
#include "database/gedcom_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// The counts as the line reader gives them, every line read.
GedcomRecordCounts ReadCounts(std::string_view file) {
  GedcomRecordCounts counts;
  GedcomLineReader reader(file);
  GedcomLine line;
  while (reader.Next(line)) {
    if (line.level != 0) continue;
    counts.individuals += line.tag_key == GedcomTagKey("INDI");
    counts.families += line.tag_key == GedcomTagKey("FAM");
  }
  return counts;
}

GedcomRecordCounts Counted(std::string_view file, size_t part = 0) {
  GedcomRecordCounts counts;
  if (part == 0) part = file.size() + 1;
  for (size_t at = 0; at < file.size(); at += part)
    CountGedcomRecords(file, at, at + part, counts);
  return counts;
}

struct LineForm {
  const char* line;  // without its end
  int individuals, families;
};

constexpr LineForm kForms[] = {
    {"0 @I1@ INDI", 1, 0},
    {"0 @F1@ FAM", 0, 1},
    {"0 INDI", 1, 0},                      // no cross-reference
    {"0 FAM", 0, 1},
    {"0 @I12345678901234567@ INDI", 1, 0},  // a long cross-reference
    {"0 @I1@ INDI a value", 1, 0},
    {"0 @F1@ FAM\t", 0, 1},
    {"0  @I1@   INDI", 1, 0},              // blanks between the fields
    {"0 @I1@  INDI", 1, 0},
    {"0 @F1@\tFAM", 0, 1},
    {"  0 @I1@ INDI", 1, 0},               // blanks before the level
    {"\t0 @F1@ FAM", 0, 1},
    {"\t\t0 @I1@ INDI", 1, 0},             // tabs and blanks mixed before the level
    {"\t 0 @I1@ INDI", 1, 0},
    {" \t0 @F1@ FAM", 0, 1},
    {"\t \t  \t0 @I1@ INDI", 1, 0},
    {"\t \t \t", 0, 0},                    // blanks and tabs alone
    {"1 NOTE a\t0 @I1@ INDI", 0, 0},       // a tab before '0' within a line
    {"1 NOTE a\t \t 0 @I1@ INDI", 0, 0},
    {"1 NOTE a\r0 @I1@ INDI", 1, 0},       // a CR ends a line
    {"00 @I1@ INDI", 1, 0},                // a level of two digits
    {"0 @I\x01@ INDI", 1, 0},              // a control byte in the cross-reference
    {"0 @I 1@ INDI", 0, 0},                // a blank in it: no GEDCOM line
    {"0 @@ INDI", 0, 0},
    {"0 @I1@INDI", 0, 0},
    {"0 @I1@ INDIX", 0, 0},
    {"0 @I1@ IND", 0, 0},
    {"0 @I1@ indi", 0, 0},
    {"0 @F1@ FAMS", 0, 0},
    {"0 @F1@ FAM#", 0, 0},
    {"0 @I1@ INDI#", 0, 0},
    {"0 @N1@ NOTE INDI", 0, 0},            // INDI as a value
    {"0 @S1@ SUBM", 0, 0},
    {"1 @I1@ INDI", 0, 0},                 // not of level 0
    {"000 @I1@ INDI", 0, 0},               // a level of three digits
    {"0", 0, 0},
    {"   ", 0, 0},
    {"", 0, 0},
    {"1 NAME /0 @I1@ INDI/", 0, 0},
};

constexpr const char* kLineEnds[] = {"\n", "\r\n", "\r", "\n\r"};

TEST(GedcomRecordCount, EachFormOfLineCountsAsTheReaderReadsIt) {
  for (const LineForm& form : kForms) {
    for (const char* end : kLineEnds) {
      // Led by lines of every length, so that the line falls at each place
      // in the bytes looked at together, and last in the file too.
      for (size_t lead = 0; lead < 140; ++lead) {
        std::string file = "0 HEAD\n1 NOTE " + std::string(lead, 'x') + end;
        file += form.line;
        const std::string note = std::string(end) + "1 NOTE " + std::string(150, 'y') + end;
        for (const std::string& after : {note, std::string(), std::string(end)}) {
          const std::string whole = file + after;
          SCOPED_TRACE(testing::Message() << '"' << form.line << "\" lead " << lead);
          const GedcomRecordCounts counts = Counted(whole);
          EXPECT_EQ(counts.individuals, static_cast<size_t>(form.individuals));
          EXPECT_EQ(counts.families, static_cast<size_t>(form.families));
          const GedcomRecordCounts read = ReadCounts(whole);
          EXPECT_EQ(counts.individuals, read.individuals);
          EXPECT_EQ(counts.families, read.families);
        }
      }
    }
  }
}

TEST(GedcomRecordCount, TheFirstLineAndAByteOrderMark) {
  for (const std::string& start : {std::string(), std::string("\xEF\xBB\xBF")}) {
    for (const char* lead : {"", "\t", " ", "\t \t", " \t "}) {
      const std::string file =
          start + std::string(lead) + "0 @I1@ INDI\n1 NAME a /b/\n0 @F1@ FAM\n";
      SCOPED_TRACE(testing::Message() << '"' << lead << '"');
      for (size_t part : {size_t{0}, size_t{1}, size_t{2}, size_t{5}}) {
        const GedcomRecordCounts counts = Counted(file, part);
        EXPECT_EQ(counts.individuals, 1u);
        EXPECT_EQ(counts.families, 1u);
      }
    }
  }
}

TEST(GedcomRecordCount, AFileCountedInPartsCountsAsTheWhole) {
  std::string file = "0 HEAD\r\n";
  for (int i = 0; i < 40; ++i) {
    const LineForm& form = kForms[i % std::size(kForms)];
    file += form.line;
    file += kLineEnds[i % std::size(kLineEnds)];
    file += "1 NAME Given" + std::to_string(i) + " /Sur/\n";
  }
  const GedcomRecordCounts whole = Counted(file);
  const GedcomRecordCounts read = ReadCounts(file);
  EXPECT_EQ(whole.individuals, read.individuals);
  EXPECT_EQ(whole.families, read.families);
  for (size_t part = 1; part < 130; ++part) {
    const GedcomRecordCounts counts = Counted(file, part);
    EXPECT_EQ(counts.individuals, whole.individuals) << part;
    EXPECT_EQ(counts.families, whole.families) << part;
  }
}

}  // namespace
