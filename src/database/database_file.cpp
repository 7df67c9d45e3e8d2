#include "database/database_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "database/gedcom_database.h"
#include "database/record_layout.h"
#include "driver/console.h"
#include "platform/dos_files.h"
#include "platform/program_end.h"
#include "settings/settings.h"

namespace {

constexpr char kDiskReadError[] = "Disk read error";
constexpr char kDefaultExtension[] = ".EDB";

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

constexpr const char* kPrompt80[] = {
    " Please enter path\\filename of your Roots",
    " data base.  Example: ",
    "        C:\\ROOTS3\\JONES\\JONES ",
};
constexpr const char* kPrompt40[] = {
    " Please enter path\\filename of your",
    " ROOTS data base.  Example: ",
    "        C:\\ROOTS3\\JONES\\JONES ",
};

struct StatisticsLine {
  const char* label;
  uint16_t DatabaseHeader::*count;
};
constexpr StatisticsLine kStatistics[] = {
    {"Data version    : ", &DatabaseHeader::DataVersion},
    {"Double date year: ", &DatabaseHeader::DoubleDateYear},
    {"Subject count   : ", &DatabaseHeader::SubjectCount},
    {"Name count      : ", &DatabaseHeader::NameCount},
    {"Place count     : ", &DatabaseHeader::PlaceCount},
    {"Marriage count  : ", &DatabaseHeader::MarriageCount},
    {"Text count      : ", &DatabaseHeader::TextCount},
    {"Footnote count  : ", &DatabaseHeader::FootnoteCount},
};
// The counts whose room to the 16-bit limit is shown as "Spares".
constexpr uint16_t DatabaseHeader::*kSpareCounts[] = {
    &DatabaseHeader::SubjectCount, &DatabaseHeader::NameCount,
    &DatabaseHeader::PlaceCount,   &DatabaseHeader::MarriageCount,
    &DatabaseHeader::TextCount,    &DatabaseHeader::FootnoteCount,
};

uint16_t LittleEndianAt(const uint8_t* bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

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

void ReadHeaderAndAreas(Database& db) {
  std::array<uint8_t, kHeaderSize> bytes;
  ReadBytes(db, 0, kHeaderSize, bytes.data());
  db.header = DecodeHeader(bytes.data());
  db.areas = ComputeAreas(db.header);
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

// Reads `count` bytes from `offset` on, fewer when the file ends or a read
// fails first.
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

// The file as it is when opened, up to the last byte any read can reach:
// mapped, or read where the system will not map it. A read error ends the
// copy there: whatever lies beyond then reads as past the end of the file,
// the disk read error the reader would have met.
bool TryOpen(const std::string& name, Database& db) {
  struct stat info;
  std::string path;
  int fd = OpenForReading(name, info, path);
  if (fd < 0) return false;
  const size_t size =
      static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(info.st_size), kLargestReadEnd));
  if (db.mapping.Map(fd, size)) {
    db.image.clear();
    db.contents = {db.mapping.data(), db.mapping.size()};
  } else {
    std::vector<uint8_t> bytes(size);
    bytes.resize(ReadAt(fd, bytes.data(), bytes.size(), 0));
    HoldImage(db, std::move(bytes));
  }
  close(fd);
  db.path = std::move(path);
  db.device = static_cast<uint64_t>(info.st_dev);
  db.inode = static_cast<uint64_t>(info.st_ino);
  return true;
}

// The prompt window spans rows 13 to 23 over the whole width; the answer is
// typed at column 3 of its line 6.
std::string AskDatabaseName(Console& console, bool first_pass) {
  TextScreen& screen = console.screen;
  FullScreenWindow(console);
  CenteredWindow(console, 13, 11, static_cast<uint8_t>(console.ScreenCols));
  if (first_pass) ClearWindow(screen);
  const bool wide = console.ScreenCols >= 80;
  const auto& lines = wide ? kPrompt80 : kPrompt40;
  for (int line = 0; line < 3; ++line) {
    GotoXY(screen, wide ? 21 : 1, line + 1);
    WriteText(screen, lines[line]);
  }
  GotoXY(screen, 3, 7);
  ClearToEndOfLine(screen);
  GotoXY(screen, 3, 6);
  ClearToEndOfLine(screen);
  if (wide) SetTextColor(screen, console.palette.HighlightColor);
  return ReadLine(console);
}

// Lines 9 and 10 of the current window: under the input line of the prompt
// window, or rows 9 and 10 of the screen for a name from the settings. A
// GEDCOM file that opened but cannot be used has its problem after its name.
void ShowOpenFailure(Console& console, const std::string& name, const std::string& problem) {
  TextScreen& screen = console.screen;
  GotoXY(screen, 2, 9);
  ClearToEndOfLine(screen);
  SetTextColor(screen, console.palette.ErrorColor);
  WriteChar(screen, 7);
  WriteText(screen, "Can't open ");
  SetTextColor(screen, console.palette.HighlightColor);
  WriteText(screen, name);
  if (!problem.empty()) {
    SetTextColor(screen, console.palette.ErrorColor);
    WriteText(screen, ": " + problem);
  }
  WriteLine(screen);
  GotoXY(screen, 2, 10);
  WriteText(screen, "Try again -- To give up use Control-Break.");
  SetTextColor(screen, console.palette.NormalColor);
}

std::string RightAligned5(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%5u", value);
  return text;
}

// The name without its directories, DOS and Linux ones alike.
std::string TitleOf(const std::string& database_name) {
  size_t last = database_name.find_last_of("\\/");
  return last == std::string::npos ? database_name : database_name.substr(last + 1);
}

// The title is centred over the 32 columns of the box, followed by ":".
// A title of 32 characters or more has no centred place: it starts at column
// 1, cut to its first 31 characters so that it and the ":" fill line 1
// exactly and never run into the lines below.
void WriteTitle(TextScreen& screen, std::string title) {
  constexpr int kBoxWidth = 32;
  int column = kBoxWidth / 2 - static_cast<int>(title.size() / 2);
  if (column < 1) {
    column = 1;
    title.resize(kBoxWidth - 1);
  }
  GotoXY(screen, column, 1);
  WriteText(screen, title);
  WriteText(screen, ":");
}

}  // namespace

void OpenDatabase(Console& console, Database& db, std::string& database_name) {
  bool first_pass = true;
  for (;;) {
    if (database_name.empty()) database_name = AskDatabaseName(console, first_pass);
    if (database_name.find('.') == std::string::npos) {
      database_name += kDefaultExtension;
      if (database_name.size() > kMaxTextLength) database_name.resize(kMaxTextLength);
    }
    first_pass = false;
    std::string problem;
    if (TryOpen(database_name, db) && ConvertGedcomDatabase(database_name, db, problem)) break;
    ShowOpenFailure(console, database_name, problem);
    database_name.clear();
  }
  ReadHeaderAndAreas(db);
}

void HoldImage(Database& db, std::vector<uint8_t> bytes) {
  db.mapping = MappedFile();
  db.image = std::move(bytes);
  db.contents = db.image;
}

void OpenDatabaseImage(Database& db, std::vector<uint8_t> bytes) {
  db.path.clear();
  db.device = db.inode = 0;
  HoldImage(db, std::move(bytes));
  ReadHeaderAndAreas(db);
}

void ShowDatabaseInfo(Console& console, const Database& db, const std::string& database_name) {
  TextScreen& screen = console.screen;
  const Palette& palette = console.palette;

  // Opened again by name; should it have gone in between, the program ends
  // as for any database read that fails, with the status of that error.
  struct stat info;
  std::string path;
  int fd = OpenForReading(database_name, info, path);
  if (fd < 0) DiskReadError();
  FullScreenWindow(console);
  SetBackground(screen, 0);
  ClearWindow(screen);
  ShowStatus(console, " Reading database ");

  std::array<uint8_t, kHeaderSize> bytes;
  size_t got = ReadAt(fd, bytes.data(), kHeaderSize, 0);
  close(fd);
  // A GEDCOM file has the counts of the database converted from it.
  if (db.gedcom) std::copy_n(db.contents.begin(), kHeaderSize, bytes.begin());
  else if (got < kHeaderSize) DiskReadError();
  const DatabaseHeader header = DecodeHeader(bytes.data());

  CenteredWindow(console, 9, 11, 34);
  SetBackground(screen, palette.BackgroundColor);
  ClearWindow(screen);
  FullScreenWindow(console);
  CenteredWindow(console, 10, 9, 32);
  SetTextColor(screen, palette.NormalColor);
  ClearWindow(screen);

  SetTextColor(screen, palette.HighlightColor);
  WriteTitle(screen, TitleOf(database_name));

  SetTextColor(screen, palette.NormalColor);
  int line = 2;
  for (const StatisticsLine& statistic : kStatistics) {
    GotoXY(screen, 1, line++);
    WriteText(screen, statistic.label);
    WriteText(screen, RightAligned5(header.*statistic.count));
  }

  SetTextColor(screen, palette.HighlightColor);
  GotoXY(screen, 26, 3);
  WriteText(screen, "Spares");
  line = 4;
  for (uint16_t DatabaseHeader::*count : kSpareCounts) {
    GotoXY(screen, 26, line++);
    WriteText(screen, RightAligned5(kMaxCount - header.*count));
  }

  // The program box is 50 columns wide; a 40-column screen gets it over its
  // whole width instead, as a window that does not fit would be ignored and
  // the clearing would wipe the whole screen.
  FullScreenWindow(console);
  SetTextColor(screen, palette.NormalColor);
  CenteredWindow(console, 3, 3, static_cast<uint8_t>(std::min(50, console.ScreenCols)));
  ClearWindow(screen);
  GotoXY(screen, 13, 2);
  WriteText(screen, "Program ");
  WriteText(screen, ProgramName);
  WriteText(screen, " Version ");
  WriteText(screen, ProgramVersion);
  FullScreenWindow(console);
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

// A record copied eight bytes at a time (the last eight overlapping): with
// the size known here these are a few moves, where the compiler would
// otherwise choose a string instruction that costs more for so few bytes.
// The chart reads one or two records for every person.
inline void CopyRecord(uint8_t* to, const uint8_t* from, uint32_t size) {
  uint32_t at = 0;
  for (; at + 8 <= size; at += 8) {
    uint64_t word;
    std::memcpy(&word, from + at, sizeof word);
    std::memcpy(to + at, &word, sizeof word);
  }
  if (at < size) {
    uint64_t word;
    std::memcpy(&word, from + size - 8, sizeof word);
    std::memcpy(to + size - 8, &word, sizeof word);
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
