#include "database/gedcom_database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>
#include <vector>

#include "database/gedcom_import.h"
#include "platform/interrupt.h"

namespace {

constexpr char kUnreadable[] = "it cannot be read";

// A GEDCOM file is read a part at a time, so that a Ctrl-C ends even the
// reading of a file of hundreds of megabytes at once.
constexpr size_t kReadPart = 1 << 20;

// The whole file: the copy made on opening stops where database reads end,
// and a GEDCOM file may be longer than any database.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  bytes.clear();
  bool ok = true;
  for (;;) {
    if (PendingInterrupt() != 0) {
      close(fd);
      CheckInterrupt();
    }
    const size_t had = bytes.size();
    bytes.resize(had + kReadPart);
    const ssize_t n = read(fd, bytes.data() + had, kReadPart);
    bytes.resize(had + (n > 0 ? static_cast<size_t>(n) : 0));
    if (n > 0) continue;
    if (n < 0 && errno == EINTR) continue;
    ok = n == 0;
    break;
  }
  close(fd);
  return ok;
}

// Maps the whole file when the mapping made on opening holds only its start.
// False when it cannot be mapped whole.
bool MapWholeFile(Database& db) {
  const int fd = open(db.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  bool mapped = false;
  if (fstat(fd, &info) == 0 && db.mapping.data() != nullptr) {
    const auto size = static_cast<uint64_t>(info.st_size);
    mapped = size == db.mapping.size() || db.mapping.Map(fd, static_cast<size_t>(size));
    // A mapping that failed has given up the one made on opening too.
    if (!mapped) db.contents = {};
  }
  close(fd);
  if (mapped) db.contents = {db.mapping.data(), db.mapping.size()};
  return mapped;
}

}  // namespace

bool ConvertGedcomDatabase(Database& db, std::string& problem) {
  GedcomImport import;
  if (MapWholeFile(db)) {
    // Read in place; a file cut short meanwhile is the disk read error.
    const std::string_view file(reinterpret_cast<const char*>(db.contents.data()),
                                db.contents.size());
    const bool read = ReadGedcomImport(file, import);
    CheckPagesKept(db);
    if (!read) {
      problem = std::move(import.error);
      return false;
    }
  } else {
    std::string file;
    if (!ReadWholeFile(db.path, file)) {
      problem = kUnreadable;
      return false;
    }
    if (!ReadGedcomImport(file, import)) {
      problem = std::move(import.error);
      return false;
    }
  }
  HoldImage(db, std::move(import.image));
  db.gedcom = true;
  db.cross_references = std::move(import.xrefs);
  db.lines_passed_over = import.lines_passed_over;
  return true;
}
