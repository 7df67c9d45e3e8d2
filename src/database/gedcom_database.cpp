#include "database/gedcom_database.h"

#include <fstream>
#include <iterator>
#include <string_view>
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

bool ConvertGedcomDatabase(const std::string& database_name, Database& db, std::string& problem) {
  const std::string_view start(reinterpret_cast<const char*>(db.contents.data()),
                               db.contents.size());
  if (!IsGedcomDatabase(database_name, start)) return true;
  std::string file;
  if (!ReadWholeFile(db.path, file)) {
    problem = kUnreadable;
    return false;
  }
  std::vector<uint8_t> image;
  if (!ImportGedcom(file, image, problem)) return false;
  HoldImage(db, std::move(image));
  db.gedcom = true;
  return true;
}
