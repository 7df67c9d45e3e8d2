#include "database/open_database.h"

#include <string_view>
#include <utility>
#include <vector>

#include "database/gedcom_database.h"
#include "database/gedcom_import.h"
#include "platform/dos_files.h"
#include "settings/settings.h"

namespace {

constexpr char kDefaultExtension[] = ".EDB";
// Tried when there is no .EDB file.
constexpr char kGedcomExtension[] = ".GED";

}  // namespace

std::string WithDefaultExtension(std::string name) {
  if (name.find('.') == std::string::npos) {
    name += kDefaultExtension;
    if (name.size() > kMaxTextLength) name.resize(kMaxTextLength);
  }
  return name;
}

std::string DatabaseFileName(const std::string& name) {
  std::string edb = WithDefaultExtension(name);
  if (edb != name + kDefaultExtension || ResolveExistingPath(edb)) return edb;
  std::string gedcom = name + kGedcomExtension;
  if (gedcom.size() <= kMaxTextLength && ResolveExistingPath(gedcom)) return gedcom;
  return edb;
}

DatabaseOpening OpenDatabaseFile(const std::string& file_name, Database& db) {
  DatabaseOpening opening;
  if (!MapDatabaseFile(file_name, db)) return opening;
  db.gedcom = false;
  db.cross_references = {};
  db.lines_passed_over = 0;
  db.gedcom_index.reset();
  db.generations_left_out = 0;
  db.gedcom_individuals = db.gedcom_families = 0;
  const std::string_view start(reinterpret_cast<const char*>(db.contents.data()),
                               db.contents.size());
  if (IsGedcomDatabase(file_name, start)) {
    if (!ConvertGedcomDatabase(db, opening.problem)) return opening;
  }
  ReadHeaderAndAreas(db);
  opening.opened = true;
  return opening;
}
