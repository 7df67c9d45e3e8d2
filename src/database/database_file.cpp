#include "database/database_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "database/record_layout.h"
#include "platform/dos_files.h"
#include "platform/program_end.h"

namespace {

constexpr char kDiskReadError[] = "Disk read error";

constexpr uint32_t kPlaceRecordSize = 16;
constexpr uint32_t kTextUnitSize = 8;

// No read can reach beyond this offset, whatever the header says: the last
// marriage record behind the largest possible subject, name and place areas
// (names end earlier: at most 16 bytes from the last unit). Only this much of
// a file is kept in memory, so that a huge file costs no more than a large
// database.
constexpr uint32_t kMaxCount = 0xFFFF;
constexpr uint32_t kLargestReadEnd =
    kHeaderSize + kMaxCount * (SubjectRecordSize + kNameUnitSize + kPlaceRecordSize) +
    (kMaxCount + 1) * MarriageRecordSize;

uint16_t LittleEndianAt(const uint8_t* bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Opens the file a DOS name stands for, for reading only. Only a regular file
// will do: a directory cannot be read as a database, and a device or a pipe
// could block the open or never end.
int OpenForReading(const std::string& name, struct stat& info, std::string& path) {
  std::optional<std::string> resolved = ResolveExistingPath(name);
  if (!resolved) return -1;
  int fd = open(resolved->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return -1;
  }
  path = std::move(*resolved);
  return fd;
}

}  // namespace

DatabaseHeader DecodeHeader(const uint8_t* bytes) {
  DatabaseHeader header;
  header.DataVersion = LittleEndianAt(bytes, kDataVersionAt);
  header.DoubleDateYear = LittleEndianAt(bytes, kDoubleDateYearAt);
  header.SubjectCount = LittleEndianAt(bytes, kSubjectCountAt);
  header.NameCount = LittleEndianAt(bytes, kNameCountAt);
  header.PlaceCount = LittleEndianAt(bytes, kPlaceCountAt);
  header.MarriageCount = LittleEndianAt(bytes, kMarriageCountAt);
  header.TextCount = LittleEndianAt(bytes, kTextCountAt);
  header.FootnoteCount = LittleEndianAt(bytes, kFootnoteCountAt);
  return header;
}

AreaStarts ComputeAreas(const DatabaseHeader& header) {
  AreaStarts areas;
  areas.SubjectArea = kHeaderSize;
  areas.NameArea = areas.SubjectArea + uint32_t{header.SubjectCount} * SubjectRecordSize;
  areas.PlaceArea = areas.NameArea + uint32_t{header.NameCount} * kNameUnitSize;
  areas.MarriageArea = areas.PlaceArea + uint32_t{header.PlaceCount} * kPlaceRecordSize;
  areas.TextArea = areas.MarriageArea + uint32_t{header.MarriageCount} * MarriageRecordSize;
  areas.FootnoteArea = areas.TextArea + uint32_t{header.TextCount} * kTextUnitSize;
  return areas;
}

size_t ReadAt(int fd, uint8_t* out, size_t count, uint64_t offset) {
  size_t got = 0;
  while (got < count) {
    ssize_t n = pread(fd, out + got, count - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got;
}

bool MapDatabaseFile(const std::string& name, Database& db) {
  struct stat info;
  std::string path;
  int fd = OpenForReading(name, info, path);
  if (fd < 0) return false;
  const size_t size =
      static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(info.st_size), kLargestReadEnd));
  // Of a file longer than any database only the start is looked at before
  // it is mapped whole as a GEDCOM file: it is not read in twice.
  if (db.mapping.Map(fd, size, size == static_cast<uint64_t>(info.st_size))) {
    db.image.clear();
    db.contents = {db.mapping.data(), db.mapping.size()};
  } else {
    ImageBytes bytes(size);
    bytes.resize(ReadAt(fd, bytes.data(), bytes.size(), 0));
    HoldImage(db, std::move(bytes));
  }
  close(fd);
  db.path = std::move(path);
  db.device = static_cast<uint64_t>(info.st_dev);
  db.inode = static_cast<uint64_t>(info.st_ino);
  db.file_size = static_cast<uint64_t>(info.st_size);
  return true;
}

void ReadHeaderAndAreas(Database& db) {
  std::array<uint8_t, kHeaderSize> bytes;
  ReadBytes(db, 0, kHeaderSize, bytes.data());
  db.header = DecodeHeader(bytes.data());
  db.areas = ComputeAreas(db.header);
}

void HoldImage(Database& db, ImageBytes bytes) {
  db.mapping = MappedFile();
  db.image = std::move(bytes);
  db.contents = db.image;
}

void OpenDatabaseImage(Database& db, ImageBytes bytes) {
  db.path.clear();
  db.device = db.inode = 0;
  db.file_size = bytes.size();
  HoldImage(db, std::move(bytes));
  ReadHeaderAndAreas(db);
}

void OpenDatabaseImage(Database& db, const std::vector<uint8_t>& bytes) {
  OpenDatabaseImage(db, ImageBytes(bytes.begin(), bytes.end()));
}

void DiskReadError() { RuntimeError(kStatusDiskReadError, kDiskReadError); }

void ReadBytes(const Database& db, uint32_t offset, uint32_t count, uint8_t* out) {
  if (uint64_t{offset} + count > db.contents.size()) DiskReadError();
  std::copy_n(db.contents.begin() + offset, count, out);
  CheckPagesKept(db);
}

uint8_t ReadByte(const Database& db, uint32_t offset) {
  uint8_t byte;
  ReadBytes(db, offset, 1, &byte);
  return byte;
}

namespace {

// A record copied sixteen bytes at a time (the last sixteen overlapping):
// with the size known here these are a few moves, where the compiler would
// otherwise choose a string instruction that costs more for so few bytes.
// The chart reads one or two records for every person and looks at a few
// words of each at once; sixteen-byte moves leave each of those words
// inside the last move that wrote it (a marriage's husband and wife, a
// person's father and mother), so that its load is served from that store
// instead of waiting for both halves to reach the cache.
inline void CopyRecord(uint8_t* to, const uint8_t* from, uint32_t size) {
  static_assert(SubjectRecordSize >= 16 && MarriageRecordSize >= 16);
  constexpr uint32_t kMove = 16;
  uint8_t chunk[kMove];
  uint32_t at = 0;
  for (; at + kMove <= size; at += kMove) {
    std::memcpy(chunk, from + at, kMove);
    std::memcpy(to + at, chunk, kMove);
  }
  if (at < size) {
    std::memcpy(chunk, from + size - kMove, kMove);
    std::memcpy(to + size - kMove, chunk, kMove);
  }
}

}  // namespace

// The records are read with their size known here, so that the copy is a
// few moves instead of a call: the chart reads one or two for every person.
void ReadSubject(const Database& db, SubjectRecord& record, SubjectIndex index) {
  const uint32_t offset = db.areas.SubjectArea + uint32_t{index.value} * SubjectRecordSize;
  if (uint64_t{offset} + SubjectRecordSize > db.contents.size()) DiskReadError();
  CopyRecord(record.bytes.data(), db.contents.data() + offset, SubjectRecordSize);
  CheckPagesKept(db);
}

void ReadMarriage(const Database& db, MarriageRecord& record, uint16_t index) {
  const uint32_t offset = db.areas.MarriageArea + uint32_t{index} * MarriageRecordSize;
  if (uint64_t{offset} + MarriageRecordSize > db.contents.size()) DiskReadError();
  CopyRecord(record.bytes.data(), db.contents.data() + offset, MarriageRecordSize);
  CheckPagesKept(db);
}

bool ReadMarriageJoining(const Database& db, MarriageRecord& record, uint16_t index,
                         SubjectNumber husband, SubjectNumber wife) {
  const uint32_t offset = db.areas.MarriageArea + uint32_t{index} * MarriageRecordSize;
  if (uint64_t{offset} + MarriageRecordSize > db.contents.size()) DiskReadError();
  const uint8_t* from = db.contents.data() + offset;
  CopyRecord(record.bytes.data(), from, MarriageRecordSize);
  const bool joins = (from[kHusbandAt] << 8 | from[kHusbandAt + 1]) == husband.value &&
                     (from[kWifeAt] << 8 | from[kWifeAt + 1]) == wife.value;
  CheckPagesKept(db);
  return joins;
}

namespace {

// A record spans at most two cache lines.
void PrefetchRecord(const Database& db, uint32_t offset, uint32_t size) {
  if (uint64_t{offset} + size > db.contents.size()) return;
  const uint8_t* record = db.contents.data() + offset;
  __builtin_prefetch(record);
  __builtin_prefetch(record + size - 1);
}

}  // namespace

void PrefetchSubject(const Database& db, SubjectIndex index) {
  PrefetchRecord(db, db.areas.SubjectArea + uint32_t{index.value} * SubjectRecordSize,
                 SubjectRecordSize);
}

void PrefetchMarriage(const Database& db, uint16_t index) {
  PrefetchRecord(db, db.areas.MarriageArea + uint32_t{index} * MarriageRecordSize,
                 MarriageRecordSize);
}
