#include "database/open_database.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "database/family_files.h"
#include "database/gedcom_database.h"
#include "database/gedcom_import.h"
#include "database/gedcom_signature.h"
#include "platform/ascii_case.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/interrupt.h"
#include "settings/settings.h"

namespace {

constexpr char kDefaultExtension[] = ".EDB";
// Tried when there is no .EDB file.
constexpr char kGedcomExtension[] = ".GED";

}  // namespace

std::string WithDefaultExtension(std::string name) {
  if (name.find('.') == std::string::npos) name += kDefaultExtension;
  return name;
}

std::string DatabaseFileName(const std::string& name) {
  std::string edb = WithDefaultExtension(name);
  if (edb != name + kDefaultExtension || ResolveExistingPath(edb)) return edb;
  std::string gedcom = name + kGedcomExtension;
  if (ResolveExistingPath(gedcom)) return gedcom;
  return edb;
}

DatabaseOpening OpenDatabaseFile(const std::string& file_name, Database& db, GedcomSource& source) {
  DatabaseOpening opening;
  // A name is never cut short: the file it would name is another one.
  if (file_name.find('\0') != std::string::npos) {
    opening.problem = "the name holds a NUL character";
    return opening;
  }
  // A name that matches more than one file ignoring case, or that no file
  // system takes, is refused with what is wrong with it.
  const FoundPath found = FindExistingPath(file_name);
  if (!found.path) {
    opening.problem = found.problem;
    return opening;
  }
  source = GedcomSource();
  if (!MapDatabaseFile(file_name, db)) return opening;
  const std::string_view start(reinterpret_cast<const char*>(db.contents.data()),
                               db.contents.size());
  if (IsGedcomDatabase(file_name, start)) {
    // A Ctrl-C during the conversion ends the program before anything else.
    CheckInterrupt();
    const bool converted = ConvertGedcomDatabase(db, source, opening.problem);
    CheckInterrupt();
    if (!converted) return opening;
  } else {
    // The header is not trusted: the areas its counts lay out must be there.
    const size_t looked_at = std::min<size_t>(db.contents.size(), 1024);
    opening.problem = DatabaseLayoutProblem(db.contents.first(looked_at), db.file_size);
    if (!opening.problem.empty()) return opening;
  }
  ReadHeaderAndAreas(db);
  opening.opened = true;
  return opening;
}
