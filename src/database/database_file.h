// The ROOTS database file: opening it by name, its 272-byte header, the start
// of each area, and the record readers. The file is only ever read.
// Reads behave as if each went to the file: one that reaches past its end
// ends the program with the disk read error (status 100).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "database/records.h"
#include "platform/mapped_file.h"
#include "platform/memory_pages.h"

constexpr uint32_t kHeaderSize = 272;

struct DatabaseHeader {
  uint16_t DataVersion = 0;
  uint16_t DoubleDateYear = 0;
  uint16_t SubjectCount = 0;
  uint16_t NameCount = 0;
  uint16_t PlaceCount = 0;
  uint16_t MarriageCount = 0;
  uint16_t TextCount = 0;
  uint16_t FootnoteCount = 0;
};

struct AreaStarts {
  uint32_t SubjectArea = kHeaderSize;
  uint32_t NameArea = kHeaderSize;
  uint32_t PlaceArea = kHeaderSize;
  uint32_t MarriageArea = kHeaderSize;
  uint32_t TextArea = kHeaderSize;
  uint32_t FootnoteArea = kHeaderSize;
};

// The bytes of a database held in memory (a GEDCOM file's image, some
// megabytes written whole), in large pages where the system gives them.
using ImageBytes = std::vector<uint8_t, LargePageAllocator<uint8_t>>;

struct Database {
  std::string path;               // the Linux path it was opened under
  // The file's bytes: all of them, or as many as any read can reach (about
  // 8.3 MB) when the file is larger. They are the file mapped into memory
  // when it is opened, or held in `image`: a GEDCOM file converted, a file
  // the system would not map, the bytes a test gives.
  std::span<const uint8_t> contents;
  MappedFile mapping;
  ImageBytes image;
  uint64_t device = 0, inode = 0; // to refuse the database as chart output
  uint64_t file_size = 0;         // the file's size when it was opened
  DatabaseHeader header;
  AreaStarts areas;
};

// The header's fields, decoded from its 272 bytes, and where each area
// starts by the counts it gives.
DatabaseHeader DecodeHeader(const uint8_t* bytes);
AreaStarts ComputeAreas(const DatabaseHeader& header);

// Reads `count` bytes of the open file `fd` from `offset` on, fewer when the
// file ends or a read fails first.
size_t ReadAt(int fd, uint8_t* out, size_t count, uint64_t offset);

// Opens the file a DOS name stands for (a regular file only) and holds it
// as the contents, as it is when opened, up to the last byte any read can
// reach: mapped, or read where the system will not map it. A read error ends
// the copy there: whatever lies beyond then reads as past the end of the
// file, the disk read error the reader would have met. False when it cannot
// be opened. The header is not read yet.
bool MapDatabaseFile(const std::string& name, Database& db);

// Reads the header from the contents and computes the area starts.
void ReadHeaderAndAreas(Database& db);

// Takes `bytes` as the database file's contents (for GEDCOM images, tests and
// fuzzers), then reads the header and computes the area starts as for a file.
void OpenDatabaseImage(Database& db, ImageBytes bytes);
void OpenDatabaseImage(Database& db, const std::vector<uint8_t>& bytes);

// Takes `bytes` as the contents, in `db.image`.
void HoldImage(Database& db, ImageBytes bytes);

// Reads `count` bytes at `offset`; past the end of the file: disk read error.
void ReadBytes(const Database& db, uint32_t offset, uint32_t count, uint8_t* out);
uint8_t ReadByte(const Database& db, uint32_t offset);

// "Runtime error 100: Disk read error": the end of a read that fails.
// CheckPagesKept ends the program with it when the file, mapped into
// memory, was cut short by another program and lost pages that were read:
// every reader of `contents` calls it after reading.
[[noreturn]] void DiskReadError();
inline void CheckPagesKept(const Database& db) {
  if (db.mapping.LostPages()) DiskReadError();
}

void ReadSubject(const Database& db, SubjectRecord& record, SubjectIndex index);
void ReadMarriage(const Database& db, MarriageRecord& record, uint16_t index);
// ReadMarriage, telling whether the record is the marriage of this husband
// and wife. They are compared in the file's bytes rather than in the copy,
// so that the answer need not wait for the copy's stores.
bool ReadMarriageJoining(const Database& db, MarriageRecord& record, uint16_t index,
                         SubjectNumber husband, SubjectNumber wife);

// Hints that the record will be read soon, so that the memory it lies in is
// on its way while other work is done; nothing is read, nothing can fail.
// The records of a large database lie far apart in the order a chart reads
// them.
void PrefetchSubject(const Database& db, SubjectIndex index);
void PrefetchMarriage(const Database& db, uint16_t index);
