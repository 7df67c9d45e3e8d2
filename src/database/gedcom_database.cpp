#include "database/gedcom_database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>
#include <vector>

#include "database/gedcom_ancestors.h"
#include "database/gedcom_import.h"
#include "database/gedcom_index.h"
#include "database/gedcom_record_count.h"
#include "database/gedcom_utf16.h"
#include "database/record_layout.h"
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
// False when it cannot be mapped whole. It is read in by the import (or the
// index) as it goes.
bool MapWholeFile(Database& db) {
  const int fd = open(db.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  bool mapped = false;
  if (fstat(fd, &info) == 0 && db.mapping.data() != nullptr) {
    const auto size = static_cast<uint64_t>(info.st_size);
    mapped = size == db.mapping.size() ||
             db.mapping.Map(fd, static_cast<size_t>(size), /*read_in=*/false);
    // A mapping that failed has given up the one made on opening too.
    if (!mapped) db.contents = {};
  }
  close(fd);
  if (mapped) db.contents = {db.mapping.data(), db.mapping.size()};
  return mapped;
}

constexpr size_t kMostRecords = 0xFFFF;

// A file that changed since it was opened ends the program.
void CheckFileKept(const MappedFile& mapping) {
  if (mapping.FileChanged()) DiskReadError();
}

// True when the file holds no more individuals and no more families than
// an image holds: counted a megabyte at a time (a mapped file's pages read
// in ahead), and no further than the first record too many. A Ctrl-C
// meanwhile ends the program, and a file changed meanwhile is the disk read
// error.
bool FewEnoughRecords(std::string_view file, const MappedFile* mapping) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
  GedcomRecordCounts counts;
  for (size_t at = 0; at < file.size(); at += kReadPart) {
    const size_t to = std::min(file.size(), at + kReadPart);
    if (mapping != nullptr) {
      if (mapping->FileChanged()) DiskReadError();
      MappedFile::ReadIn(bytes + at, bytes + to);
    }
    CheckInterrupt();
    CountGedcomRecords(file, at, to, counts);
    if (counts.individuals > kMostRecords || counts.families > kMostRecords) return false;
  }
  return true;
}

// The file indexed instead of imported; the contents a header of no records.
void HoldIndex(Database& db, GedcomSource& source, std::unique_ptr<GedcomIndex> index) {
  CheckFileKept(index->mapping);
  HoldImage(db, ImageBytes(kHeaderSize, 0));
  source = GedcomSource();
  source.gedcom = true;
  source.header = ReadGedcomHeader(index->file, index->charset);
  source.lines_passed_over = index->lines_passed_over;
  source.individuals = index->individuals.size();
  source.families = index->families.size();
  source.index = std::move(index);
}

// What the image holds beside its bytes, from `import` into `source`.
void TakeImported(GedcomImport& import, GedcomSource& source) {
  source.cross_references = std::move(import.xrefs);
  source.names = std::move(import.names);
  source.events = std::move(import.events);
  source.marriages = std::move(import.marriages);
  source.texts = std::move(import.texts);
}

}  // namespace

bool ConvertGedcomDatabase(Database& db, GedcomSource& source, std::string& problem) {
  // The file is read once: imported, or where it turns out too large for an
  // image, indexed from there on. Read in place where it can be mapped (its
  // pages given back behind the import; a file cut short or changed
  // meanwhile is the disk read error), else read whole.
  auto index = std::make_unique<GedcomIndex>();
  const bool mapped = MapWholeFile(db);
  if (!mapped && !ReadWholeFile(db.path, index->copy)) {
    problem = kUnreadable;
    return false;
  }
  std::string_view file =
      mapped ? std::string_view(reinterpret_cast<const char*>(db.contents.data()),
                                db.contents.size())
             : std::string_view(index->copy);
  const MappedFile* mapping = mapped ? &db.mapping : nullptr;
  // A UTF-16 file is read as UTF-8 from here on: turned so once, and held
  // (its mapping is then only looked at for a change).
  std::string utf8;
  if (Utf16GedcomAsUtf8(file, utf8)) {
    if (mapped) MappedFile::GiveBack(db.contents.data(), db.contents.data() + db.contents.size());
    index->copy = std::move(utf8);
    file = index->copy;
    mapping = nullptr;
  }
  // A file of more records than an image holds is indexed; any other is
  // imported, and indexed from where its names, found too many, stop it.
  if (!FewEnoughRecords(file, mapping)) {
    index->file = file;
    BuildGedcomIndex(*index, mapping);
    if (mapped) index->mapping = std::move(db.mapping);
    HoldIndex(db, source, std::move(index));
    return true;
  }
  GedcomImport import;
  const bool read = ReadGedcomImport(file, import, std::nullopt, mapping);
  CheckFileKept(db.mapping);
  if (!read && import.too_large) {
    index->file = file;
    ContinueGedcomIndex(*index, import.record_starts, import.stopped_at, import.lines_passed_over,
                        mapping);
    if (mapped) index->mapping = std::move(db.mapping);
    HoldIndex(db, source, std::move(index));
    return true;
  }
  if (!read) {
    problem = std::move(import.error);
    return false;
  }
  // The names and texts kept in place are the file's bytes: its mapping
  // (or copy) is kept with them.
  MappedFile file_mapping = mapping != nullptr ? std::move(db.mapping) : MappedFile();
  HoldImage(db, std::move(import.image));
  source = GedcomSource();
  source.file_mapping = std::move(file_mapping);
  if (mapping == nullptr) source.file_copy = std::move(index->copy);
  source.gedcom = true;
  source.header = std::move(import.header);
  source.lines_passed_over = import.lines_passed_over;
  source.individuals = import.xrefs.size();
  source.families = import.marriages.size();
  TakeImported(import, source);
  return true;
}

SubjectIndex NarrowGedcomDatabase(Database& db, GedcomSource& source, uint32_t root,
                                  size_t most_generations) {
  const std::unique_ptr<GedcomIndex> index = std::move(source.index);
  const AncestorGenerations generations =
      FindAncestorGenerations(*index, root, most_generations, kMostRecords, kMostRecords);
  size_t kept = generations.individuals.size();
  GedcomImport import;
  uint32_t root_position = 0;
  // The names of so many persons may pass what the name area holds: a
  // generation fewer then, down to the first person alone.
  for (;; --kept) {
    const std::vector<uint64_t> records =
        RecordsOfGenerations(*index, generations, kept, root_position);
    if (ReadGedcomRecords(index->file, index->charset, records, import, &index->mapping,
                          /*in_place=*/true) ||
        kept == 1)
      break;
  }
  CheckFileKept(index->mapping);
  if (import.image.empty()) DiskReadError();  // the root's own record is gone
  HoldImage(db, std::move(import.image));
  ReadHeaderAndAreas(db);
  TakeImported(import, source);
  // The names and texts kept in place are the file's bytes: its mapping or
  // its copy (a UTF-16 file's UTF-8 form, which the mapping is not) is kept
  // with them.
  if (index->file.data() == index->copy.data()) {
    source.file_copy = std::move(index->copy);
  } else {
    source.file_mapping = std::move(index->mapping);
  }
  // At least: the search ended at the first generation that found no room.
  source.generations_left_out =
      generations.individuals.size() - kept + (generations.stopped_for_room ? 1 : 0);
  return SubjectIndex{static_cast<uint16_t>(root_position)};
}

bool ReadIndexedIndividuals(const GedcomSource& source, size_t first, size_t count,
                            Database& batch, GedcomSource& batch_source) {
  const GedcomIndex& index = *source.index;
  const std::vector<uint64_t> records(index.individuals.begin() + static_cast<ptrdiff_t>(first),
                                      index.individuals.begin() +
                                          static_cast<ptrdiff_t>(first + count));
  GedcomImport import;
  const bool read = ReadGedcomRecords(index.file, index.charset, records, import, &index.mapping);
  CheckFileKept(index.mapping);
  if (!read) return false;
  OpenDatabaseImage(batch, std::move(import.image));
  batch_source = GedcomSource();
  batch_source.gedcom = true;
  TakeImported(import, batch_source);
  return true;
}
