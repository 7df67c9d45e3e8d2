#include "database/open_database.h"

#include <string_view>
#include <utility>
#include <vector>

#include "database/gedcom_database.h"
#include "database/gedcom_import.h"
#include "settings/settings.h"

namespace {

constexpr char kDefaultExtension[] = ".EDB";

}  // namespace

std::string WithDefaultExtension(std::string name) {
  if (name.find('.') == std::string::npos) {
    name += kDefaultExtension;
    if (name.size() > kMaxTextLength) name.resize(kMaxTextLength);
  }
  return name;
}

DatabaseOpening OpenDatabaseFile(const std::string& file_name, Database& db) {
  DatabaseOpening opening;
  if (!MapDatabaseFile(file_name, db)) return opening;
  const std::string_view start(reinterpret_cast<const char*>(db.contents.data()),
                               db.contents.size());
  if (IsGedcomDatabase(file_name, start)) {
    if (!ConvertGedcomDatabase(db, opening.problem)) return opening;
  }
  ReadHeaderAndAreas(db);
  opening.opened = true;
  return opening;
}
