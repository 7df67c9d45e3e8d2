#include "database/gedcom_database.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "database/gedcom_import.h"

namespace {

constexpr char kUnreadable[] = "it cannot be read";

// The whole file: the copy made on opening stops where database reads end,
// and a GEDCOM file may be longer than any database.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

bool ConvertGedcomFile(const std::string& path, std::vector<uint8_t>& image, std::string& problem) {
  std::string file;
  if (!ReadWholeFile(path, file)) {
    problem = kUnreadable;
    return false;
  }
  return ImportGedcom(file, image, problem);
}
