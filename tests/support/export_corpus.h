// Small GEDCOM files written the way other genealogy programs export them:
// each one's header and habits (custom tags, line ends, character sets and
// encodings, name and date forms), and a family whose ancestry is known, so
// that a test can run the built program on each and check what a new user
// would look for.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// One ancestor of the file's first person, as the program should show him.
struct ExportPerson {
  std::string whole;  // the whole name in UTF-8, as --find and the page show it
  std::string given;  // the first given name the chart writes, as in the picture
  std::string year;   // the year --find gives ("" for none)
};

struct ExportFile {
  std::string name;   // the file name
  std::string style;  // what it imitates, for the test's messages
  std::string bytes;  // the file as the program exported it
  std::string root;   // the first person, as f= takes it
  std::vector<ExportPerson> ancestry;  // the first person and all his ancestors
};

std::vector<ExportFile> ExportCorpus();

// How a test names a file of the corpus in its messages.
void PrintTo(const ExportFile& file, std::ostream* out);

// `utf8` as UTF-16, little- or big-endian, with or without a byte order mark.
std::string Utf16(const std::string& utf8, bool big_endian, bool bom);
