// The whole program on bad input and on faults, end to end through the
// built binary: damaged databases, parents that lead back to the same
// person, random bytes as a database, faulty installation files, a full
// output device, the input ending at every prompt and Ctrl-C in the middle
// of a long chart. Each ends with its message and exit status, in bounded
// time, without a crash, without touching the database file, and keeping
// in the chart file what had been written of the chart.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/chart_in_progress.h"
#include "support/chart_lines.h"
#include "support/collapse_family.h"
#include "support/edb_writer.h"
#include "support/file_state.h"
#include "support/korva_process.h"
#include "support/pedigree_databases.h"
#include "support/run_korva.h"
#include "support/run_screen.h"

namespace {

const std::string kDiskReadError = "Runtime error 100: Disk read error";
// Standard error holds nothing but the one line that a run ended without
// its chart adds, the end's message on row 24 or the screen's own words.
void ExpectNothingButTheEndLine(const KorvaRun& run) {
  if (run.errors.empty()) return;
  EXPECT_EQ(run.errors.rfind("korva: ", 0), 0u) << run.errors;
  EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
  EXPECT_NE(run.exit_status, 0) << run.errors;
}
constexpr int kScaleLines = 4;


// Subject 1 John (1950), his father William (2, 1920) and mother Mary
// (3, 1925), married 1945; William's father George (4, 1890).
EdbDatabase Family() {
  EdbDatabase db;
  db.persons = {NamedPerson("John", "SMITH", false, 2, 3, 1950), NamedPerson("William", "SMITH", false, 4, 0, 1920),
                NamedPerson("Mary", "JONES", true, 0, 0, 1925), NamedPerson("George", "SMITH", false, 0, 0, 1890)};
  EdbMarriage marriage;
  marriage.husband = 2;
  marriage.wife = 3;
  marriage.Married(PackMarkedYear(1945, DateMarker::kYearAlone));
  db.marriages = {marriage};
  return db;
}

// A fresh directory for one run, removed with what the run left in it (a
// chart can be large).
class ScopedDir {
 public:
  explicit ScopedDir(const std::string& tag) : path_(MakeTempDir(tag)) {}
  ~ScopedDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScopedDir(const ScopedDir&) = delete;
  ScopedDir& operator=(const ScopedDir&) = delete;
  operator const std::string&() const { return path_; }
  std::string operator+(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

KorvaRun RunIn(const std::string& dir, std::vector<std::string> args, std::string input = {},
               bool close_input = false) {
  KorvaOptions options;
  options.directory = dir;
  options.args = std::move(args);
  options.input = std::move(input);
  options.close_input = close_input;
  return RunKorva(options);
}

// Screen row `row` (1-based), "" past the end.
std::string Row(const KorvaRun& run, int row) { return ScreenLine(run, row); }

// `text` from column `column` (1-based) on; "" when it is shorter.
std::string From(const std::string& text, size_t column) {
  return text.size() >= column ? text.substr(column - 1) : std::string();
}

std::string Shown(const KorvaRun& run) {
  return "exit " + std::to_string(run.exit_status) + " signal " + std::to_string(run.signal) + "\n" +
         run.screen + run.errors;
}

// The chart arguments besides the database: a file, the root, a start year.
const std::vector<std::string> kChartArgs = {"d=DB", "o=CHART.TXT", "f=1", "s=2000"};

// ---------------------------------------------------------------------------
// Damaged databases. A file shorter than its header, or than the areas the
// header's counts lay out, is no database: it is refused when it is opened,
// before any output is, with the sizes, and another name is asked for.
// Every read that still reaches past the end of the file (a record that
// points beyond it) ends the program with the disk read error; the chart
// file keeps what had been written before, and the database is only read.

// 1234567 as "1,234,567".
std::string WithThousands(uint64_t n) {
  const std::string digits = std::to_string(n);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

TEST(DamagedDatabaseTest, FileShorterThanItsHeaderSaysIsRefusedWhenOpened) {
  struct Case {
    const char* what;
    std::function<void(EdbDatabase&)> damage;
    uint64_t needed;  // bytes the header lays out; 0: as the undamaged file
  };
  const uint64_t whole = BuildEdb(Family()).size();
  const std::vector<Case> cases = {
      {"0 bytes", [](EdbDatabase& db) { db.truncate_to = 0; }, 272},
      {"half a header", [](EdbDatabase& db) { db.truncate_to = 136; }, 272},
      {"271 bytes", [](EdbDatabase& db) { db.truncate_to = 271; }, 272},
      {"only the header", [](EdbDatabase& db) { db.truncate_to = 272; }, 0},
      {"subject count past the end", [](EdbDatabase& db) { db.subject_count = 40; },
       whole + 36 * 75},
      {"last subject record cut short",
       [](EdbDatabase& db) {
         db.persons.resize(4);
         db.marriages.clear();
         db.share_names = false;
         db.truncate_to = 272 + 3 * 75 + 74;
         db.name_count = 0;
       },
       272 + 4 * 75},
      {"marriage count past the end", [](EdbDatabase& db) { db.marriage_count = 3; }, whole + 2 * 33},
      {"name count moves the marriages past the end", [](EdbDatabase& db) { db.name_count = 60000; },
       0},
      {"last marriage record cut short", [](EdbDatabase& db) { db.truncate_to = BuildEdb(db).size() - 1; },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedDir dir("damaged-open");
    EdbDatabase db = Family();
    c.damage(db);
    WriteEdb(dir + "/DB.EDB", db);
    const FileState before = StateOf(dir + "/DB.EDB");
    const uint64_t size = before.bytes.size();

    const KorvaRun run = RunIn(dir, kChartArgs);
    // Asked for another name, the input ends.
    EXPECT_EQ(run.exit_status, 1) << Shown(run);
    EXPECT_EQ(run.signal, 0);
    const std::string message = From(Row(run, 9), 2);
    EXPECT_EQ(Row(run, 24), message.substr(0, 75) + " (d=)") << Shown(run);
    const std::string has = " bytes and the file has " + WithThousands(size);
    EXPECT_EQ(message.rfind("Can't open DB.EDB: the header needs ", 0), 0u) << Shown(run);
    ASSERT_GT(message.size(), has.size());
    EXPECT_EQ(message.substr(message.size() - has.size()), has) << message;
    if (c.needed != 0) {
      EXPECT_EQ(message, "Can't open DB.EDB: the header needs " + WithThousands(c.needed) + has);
    }
    EXPECT_EQ(Row(run, 13).find("Please enter path\\filename"), 21u) << Shown(run);
    EXPECT_EQ(run.errors, "korva: " + message + " (d=)\n");
    ExpectUnchanged(before, dir + "/DB.EDB");
    EXPECT_FALSE(Exists(dir + "/CHART.TXT"));
  }
}

TEST(DamagedDatabaseTest, ReadPastTheEndIsTheDiskReadErrorAndKeepsTheChartSoFar) {
  // The heading and the top scale, then William's line (John, William,
  // George) written before Mary's line starts.
  struct Case {
    const char* what;
    std::function<void(EdbDatabase&)> damage;
    int chart_lines;  // lines in the chart file
  };
  const auto name_reference_past_the_end = [](EdbPerson& person) {
    person.poke = {{47, 0xFF}, {48, 0xFF}};  // name part 1 refers to unit 65535
  };
  const std::vector<Case> cases = {
      // Before the heading is written.
      {"root's name past the end",
       [&](EdbDatabase& db) { name_reference_past_the_end(db.persons[0]); }, 0},
      // The chart is measured before its heading is written: every parent
      // drawn is read then.
      {"father past the end", [](EdbDatabase& db) { db.persons[0].father = 9999; }, 0},
      {"grandfather past the end", [](EdbDatabase& db) { db.persons[1].father = 9999; }, 0},
      {"mother past the end", [](EdbDatabase& db) { db.persons[0].mother = 65535; }, 0},
      // In the chart loop.
      {"father's name past the end",
       [&](EdbDatabase& db) { name_reference_past_the_end(db.persons[1]); }, 1 + kScaleLines},
      {"mother's name past the end",
       [&](EdbDatabase& db) { name_reference_past_the_end(db.persons[2]); }, 1 + kScaleLines + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedDir dir("damaged");
    EdbDatabase db = Family();
    c.damage(db);
    WriteEdb(dir + "/DB.EDB", db);
    const FileState before = StateOf(dir + "/DB.EDB");

    const KorvaRun run = RunIn(dir, kChartArgs);
    EXPECT_EQ(run.exit_status, 100) << Shown(run);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(Row(run, 24), kDiskReadError) << Shown(run);
    EXPECT_EQ(run.errors, "korva: " + kDiskReadError + "\n");
    ExpectUnchanged(before, dir + "/DB.EDB");

    const std::string chart = ReadFile(dir + "/CHART.TXT");
    const std::vector<std::string> lines = ChartLines(chart);
    ASSERT_EQ(static_cast<int>(lines.size()), c.chart_lines) << chart;
    if (c.chart_lines == 0) continue;
    EXPECT_EQ(lines[0], "  KORVA 1.2    DB.EDB    Starting with John SMITH");
    EXPECT_EQ(lines[1].substr(0, 12), "           2");  // the top scale: 2000
    for (int k = 1; k < c.chart_lines; ++k) EXPECT_EQ(lines[k].size(), 170u) << k;
    if (c.chart_lines > 1 + kScaleLines) {
      EXPECT_EQ(lines[5].substr(0, 16), "SMITH      .    ");
    }
    EXPECT_EQ(chart.substr(chart.size() - 2), "\r\n");  // whole lines only
  }
}

// A named pipe `dir`/PIPE for the chart output, opened here for reading (so
// that korva's open does not wait for a reader) and not read yet.
int OpenUnreadPipe(const std::string& dir) {
  const std::string path = dir + "/PIPE";
  if (mkfifo(path.c_str(), 0644) != 0) return -1;
  return open(path.c_str(), O_RDONLY | O_NONBLOCK);
}

// Waits (30 s at most) until the pipe holds all it can take, so that the
// writer's next write waits for the reader; false when it never fills.
bool WaitUntilFull(int reader) {
  int queued = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline &&
         (ioctl(reader, FIONREAD, &queued) != 0 || queued < fcntl(reader, F_GETPIPE_SZ)))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return queued == fcntl(reader, F_GETPIPE_SZ);
}

// The database cut short by another program while the chart is drawn: the
// records it lost can no longer be read, which is the disk read error, not
// a crash. The chart goes to a pipe left full until the file is cut, so that
// the cut falls in the middle of the chart.
TEST(DamagedDatabaseTest, DatabaseCutShortWhileTheChartRunsIsTheDiskReadError) {
  const ScopedDir dir("cut-short");
  WriteEdb(dir + "/DB.EDB", FullPedigree(13));  // 8,191 persons: 600 kB of records
  const int reader = OpenUnreadPipe(dir);
  ASSERT_GE(reader, 0);
  const KorvaProcess process = StartKorva(dir, {"d=DB", "o=PIPE", "f=1", "s=2000"});
  ASSERT_TRUE(WaitUntilFull(reader)) << "the chart never filled the pipe";

  // The header and the first 100 subjects are left.
  ASSERT_EQ(truncate((dir + "/DB.EDB").c_str(), 272 + 100 * 75), 0);
  std::string chart;
  char chunk[65536];
  for (;;) {
    const ssize_t n = read(reader, chunk, sizeof chunk);
    if (n > 0) {
      chart.append(chunk, static_cast<size_t>(n));
    } else if (n == 0 || errno != EAGAIN || waitpid(process.pid, nullptr, WNOHANG) != 0) {
      break;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  const KorvaEnd end = WaitForKorva(process, 30);
  close(reader);
  EXPECT_FALSE(end.timed_out);
  EXPECT_EQ(end.signal, 0) << "ended by signal " << end.signal;
  EXPECT_EQ(end.exit_status, 100);
  EXPECT_EQ(ReadFile(process.errors_path), "korva: " + kDiskReadError + "\n");
  KorvaRun screen;
  std::istringstream rows(ReadFile(process.screen_path));
  for (std::string row; std::getline(rows, row);) screen.lines.push_back(row);
  EXPECT_EQ(Row(screen, 24), kDiskReadError);
  // Part of the chart, in whole lines.
  const std::vector<std::string> lines = ChartLines(chart);
  EXPECT_GT(lines.size(), 1u + kScaleLines);
  EXPECT_LT(lines.size(), 8191u);
  EXPECT_EQ(chart.substr(chart.size() - 2), "\r\n");
}

// ---------------------------------------------------------------------------
// Parents that lead back to the same person: the walk would go on forever.
// It stops with "Stack Full!" and status 1, the chart unfinished: no bottom
// scale.

TEST(ParentCycleTest, ParentsLeadingBackToThePersonStopWithStackFull) {
  struct Case {
    const char* what;
    std::vector<EdbPerson> persons;
  };
  const std::vector<Case> cases = {
      {"his own father", {NamedPerson("Adam", "CYCLE", false, 1, 0, 1950)}},
      {"father and son", {NamedPerson("Adam", "CYCLE", false, 2, 0, 1950), NamedPerson("Abel", "CYCLE", false, 1, 0, 1920)}},
      {"father, then mother",
       {NamedPerson("Adam", "CYCLE", false, 2, 0, 1950), NamedPerson("Eve", "CYCLE", true, 0, 1, 1920)}},
      {"mother, then father",
       {NamedPerson("Adam", "CYCLE", false, 0, 2, 1950), NamedPerson("Abel", "CYCLE", false, 1, 0, 1920)}},
      // A chain of mothers alone never grows the stack: each mother's
      // unrecorded father ends her line at once.
      {"her own mother", {NamedPerson("Eve", "CYCLE", true, 0, 1, 1950)}},
      {"mother and daughter",
       {NamedPerson("Eve", "CYCLE", true, 0, 2, 1950), NamedPerson("Ada", "CYCLE", true, 0, 1, 1920)}},
      {"a ring of three mothers below a root",
       {NamedPerson("Root", "CYCLE", false, 0, 2, 1990), NamedPerson("Eve", "CYCLE", true, 0, 3, 1950),
        NamedPerson("Ada", "CYCLE", true, 0, 4, 1920), NamedPerson("Zoe", "CYCLE", true, 0, 2, 1890)}},
      {"mothers with fathers of their own",
       {NamedPerson("Eve", "CYCLE", true, 2, 3, 1950), NamedPerson("Abe", "CYCLE", false, 0, 0, 1920),
        NamedPerson("Ada", "CYCLE", true, 2, 1, 1925)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedDir dir("cycle");
    EdbDatabase db;
    db.persons = c.persons;
    WriteEdb(dir + "/DB.EDB", db);
    const FileState before = StateOf(dir + "/DB.EDB");

    KorvaOptions options;
    options.directory = dir;
    options.args = {"d=DB", "o=CHART.TXT", "f=1", "s=2000", "p=60"};
    options.timeout_seconds = 30;
    const KorvaRun run = RunKorva(options);
    EXPECT_EQ(run.exit_status, 1) << Shown(run);
    EXPECT_EQ(run.signal, 0) << run.errors;
    EXPECT_NE(run.screen.find("Stack Full!"), std::string::npos) << Shown(run);
    EXPECT_EQ(run.screen.find("Finished"), std::string::npos);
    EXPECT_EQ(run.errors, "korva: Stack Full!\n");
    ExpectUnchanged(before, dir + "/DB.EDB");

    const std::vector<std::string> lines = ChartLines(ReadFile(dir + "/CHART.TXT"));
    ASSERT_GE(lines.size(), 1u + kScaleLines);
    EXPECT_EQ(lines[0].rfind("  KORVA 1.2    DB.EDB    Starting with ", 0), 0u) << lines[0];
    // No bottom scale: after the top scale only chart lines, each labelled.
    for (size_t k = 1 + kScaleLines; k < lines.size(); ++k) {
      EXPECT_EQ(lines[k].rfind("CYCLE", 0), 0u) << k << ": " << lines[k];
      EXPECT_EQ(lines[k].size(), 60u) << k;
    }
  }
}

// ---------------------------------------------------------------------------
// Random bytes as a database: whatever the reader and the chart make of them,
// the run ends in bounded time with 0, 1 or 100, never by a signal.

// `size` random bytes; with `counts_fit`, the header counts are made to fit
// the file, so that the records (and the chart) are reached.
std::string RandomDatabase(uint32_t seed, size_t size, bool counts_fit) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  if (counts_fit && size >= 272) {
    const auto put = [&](size_t offset, uint16_t value) {
      bytes[offset] = static_cast<char>(value & 0xFF);
      bytes[offset + 1] = static_cast<char>(value >> 8);
    };
    const size_t subjects = (size - 272) / 2 / 75;  // half the body for subjects
    const size_t marriages = (size - 272) / 4 / 33;  // a quarter for marriages
    const size_t names = (size - 272 - subjects * 75 - marriages * 33) / 8;
    put(8, static_cast<uint16_t>(subjects));
    put(10, static_cast<uint16_t>(names));
    put(12, 0);
    put(14, static_cast<uint16_t>(marriages));
    put(16, 0);
    // Parents within the subjects or none, names within the name area, so
    // that the walk goes on.
    const auto put_big_endian = [&](size_t offset, uint16_t value) {
      bytes[offset] = static_cast<char>(value >> 8);
      bytes[offset + 1] = static_cast<char>(value & 0xFF);
    };
    for (size_t s = 0; s < subjects; ++s) {
      const size_t record = 272 + s * 75;
      for (size_t field : {42, 44}) {
        const size_t parent = random() % (subjects + subjects / 2 + 1);
        put_big_endian(record + field, static_cast<uint16_t>(parent > subjects ? 0 : parent));
      }
      for (size_t field = 47; field < 57; field += 2)
        put_big_endian(record + field, static_cast<uint16_t>(random() % (names + 1)));
    }
  }
  return bytes;
}

TEST(RandomDatabaseTest, EndsInBoundedTimeWithAnOrderlyStatus) {
  for (const bool counts_fit : {false, true}) {
    for (const uint32_t seed : {1u, 2u, 3u, 20261222u}) {
      for (const size_t size : {1u, 271u, 272u, 300u, 1000u, 5000u, 70000u}) {
        SCOPED_TRACE((counts_fit ? "counts fit, seed " : "seed ") + std::to_string(seed) + ", " +
                     std::to_string(size) + " bytes");
        const ScopedDir dir("random");
        const std::string bytes = RandomDatabase(seed, size, counts_fit);
        WriteFile(dir + "/DB.EDB", bytes);
        const FileState before = StateOf(dir + "/DB.EDB");
        // The root: the record number stored in subject 1, when there is one.
        std::string first_person = "1";
        if (size >= 272 + 75)
          first_person = std::to_string(static_cast<uint8_t>(bytes[272 + 65]) |
                                        static_cast<uint8_t>(bytes[272 + 66]) << 8);
        KorvaOptions options;
        options.directory = dir;
        options.args = {"d=DB", "o=CHART.TXT", "f=" + first_person, "s=2000"};
        options.timeout_seconds = 30;
        const KorvaRun run = RunKorva(options);
        EXPECT_EQ(run.signal, 0) << Shown(run);
        EXPECT_TRUE(run.exit_status == 0 || run.exit_status == 1 || run.exit_status == 100) << Shown(run);
        ExpectNothingButTheEndLine(run);
        ExpectUnchanged(before, dir + "/DB.EDB");
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Installation files that are not what an editor writes.

TEST(InstallationFileRobustnessTest, FaultyLinesEndWithStatus2OthersRunNormally) {
  const std::string long_value(243, 'a');  // "PRINTERINIT=" and this: 255 characters
  struct Case {
    const char* what;
    std::string contents;
    // The line and the message as the error screen shows them (rows 17 and
    // 18 on, wrapped at 80 columns); empty for a normal run.
    std::string shown_line, message;
    std::string heading_start = "  KORVA 1.2";  // of the chart, for a normal run
    std::string mode = "Normal";  // trailing blanks are not dumped
  };
  const std::vector<Case> cases = {
      {"binary garbage without an equals sign", "\x01\xFF\xFEgar\x80" "bage\x7F\r\n",
       "\xE2\x98\xBA\xC2\xA0\xE2\x96\xA0gar\xC3\x87" "bage\xE2\x8C\x82", "unrecoginzable; no equals sign."},
      {"binary garbage with an equals sign", std::string("\x02\x90=\x1b[2J\r\nMODE=R\r\n"),
       "\xE2\x98\xBB\xC3\x89=\xE2\x86\x90[2J",
       "Unrecognized parameter: \xE2\x98\xBB\xC3\x89=\xE2\x86\x90[2J"},
      {"NUL bytes in a key", std::string("MO\0DE=R\r\n", 9), "MO DE=R", "Unrecognized parameter: MO DE=R"},
      // Only the first 255 characters count; the rest of the line is skipped
      // and the next line read.
      {"a long line cut at 255 characters",
       "PRINTERINIT=" + long_value + "TAIL\x01=junk\r\nMODE=R\r\n", "", "", long_value + "  KORVA 1.2", "Reverse"},
      {"a long faulty line shown as cut",
       "X" + std::string(300, '=') + "\r\n", "X" + std::string(254, '='),
       "Unrecognized parameter: X" + std::string(254, '=')},
      // Ctrl-Z ends the file, in a line or between lines.
      {"Ctrl-Z in the middle of a line", "MODE=R\r\nSTARTYEAR=2000\x1aTHIS IS NO SETTING\r\n\r\n", "", "",
       "  KORVA 1.2", "Reverse"},
      {"Ctrl-Z between lines", std::string("MODE=R\r\n\x1a\x01\x02\xFF\r\nno equals\r\n"), "", "",
       "  KORVA 1.2", "Reverse"},
      {"Ctrl-Z first", std::string("\x1a" "MODE=X\r\n"), "", ""},
      {"no final line end", "STARTYEAR=1980\r\nMODE=R", "", "", "  KORVA 1.2", "Reverse"},
      {"no final line end on a faulty line", "MODE=R\nMAXCOLS=x", "MAXCOLS=x",
       "Non-numeric Max Cols: MAXCOLS=x"},
      {"lone carriage returns and line feeds", "MODE=R\rSTARTYEAR=1980\nYEARSPERCOL=2\r\n", "", "",
       "  KORVA 1.2", "Reverse"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedDir dir("ins");
    WriteEdb(dir + "/DB.EDB", Family());
    WriteFile(dir + "/KORVA.INS", c.contents);
    const FileState before = StateOf(dir + "/KORVA.INS");
    const KorvaRun run = RunIn(dir, {"d=DB", "o=CHART.TXT", "f=1", "s=2000"});
    EXPECT_EQ(run.signal, 0);
    ExpectNothingButTheEndLine(run);
    ExpectUnchanged(before, dir + "/KORVA.INS");
    if (c.message.empty()) {
      EXPECT_EQ(run.exit_status, 0) << Shown(run);
      EXPECT_EQ(From(Row(run, 12), 60), "Mode: " + c.mode) << Shown(run);
      const std::string chart = ReadFile(dir + "/CHART.TXT");
      EXPECT_EQ(chart.rfind(c.heading_start, 0), 0u) << chart.substr(0, 300);
      continue;
    }
    EXPECT_EQ(run.exit_status, 2) << Shown(run);
    EXPECT_FALSE(Exists(dir + "/CHART.TXT"));
    // From row 15: an empty line, the title, the line, the message, the
    // request, long texts going on in the next rows; the line end after the
    // request scrolls the screen when it reaches the last row.
    int title_row = 0;
    for (int row = 25; row >= 1 && title_row == 0; --row)
      if (Row(run, row) == "Invalid line in Installation file:") title_row = row;
    ASSERT_GE(title_row, 2) << Shown(run);
    std::string shown;
    for (int row = title_row - 1; row <= 25; ++row) shown += Row(run, row) + "\n";
    const auto wrapped = [](const std::string& utf8) {
      // Rows of 80 glyphs (a UTF-8 sequence is one glyph).
      std::string out;
      int column = 0;
      for (char byte : utf8) {
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) {
          if (column == 80) {
            out += "\n";
            column = 0;
          }
          ++column;
        }
        out += byte;
      }
      return out + "\n";
    };
    const std::string expected = "\nInvalid line in Installation file:\n" + wrapped(c.shown_line) +
                                 wrapped(c.message) + "Edit Installation file and re-run.\n";
    EXPECT_EQ(shown.substr(0, expected.size()), expected) << Shown(run);
  }
}

// Random bytes as an installation file: a faulty line ends the run with the
// error screen and status 2; lines that happen to be settings are applied.
TEST(InstallationFileRobustnessTest, RandomBytesEndWithTheErrorScreenOrRunNormally) {
  for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    for (const size_t size : {1u, 40u, 300u, 5000u}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(size) + " bytes");
      std::mt19937 random(seed);
      std::string bytes(size, '\0');
      for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
      const ScopedDir dir("random-ins");
      WriteEdb(dir + "/DB.EDB", Family());
      WriteFile(dir + "/KORVA.INS", bytes);
      KorvaOptions options;
      options.directory = dir;
      options.args = {"d=DB", "o=CHART.TXT", "f=1", "s=2000"};
      options.timeout_seconds = 20;
      const KorvaRun run = RunKorva(options);
      EXPECT_EQ(run.signal, 0) << Shown(run);
      ExpectNothingButTheEndLine(run);
      if (run.exit_status == 2) {
        EXPECT_NE(run.screen.find("Invalid line in Installation file:"), std::string::npos) << Shown(run);
        EXPECT_NE(run.screen.find("Edit Installation file and re-run."), std::string::npos) << Shown(run);
      } else {
        // A line that sets something (a Ctrl-Z first ends the file) may
        // still leave a prompt to answer.
        EXPECT_TRUE(run.exit_status == 0 || run.exit_status == 1) << Shown(run);
      }
    }
  }
}

// KORVA.INS that is no regular file, or far larger than any installation
// file: it counts as none, and the run goes on with the defaults (a pipe
// without a writer would have held it up, /dev/zero never ends).
TEST(InstallationFileRobustnessTest, OnlyARegularFileOfReasonableSizeIsRead) {
  struct Case {
    const char* what;
    std::function<bool(const std::string&)> make;  // false: cannot be made here
  };
  const std::vector<Case> cases = {
      {"a named pipe", [](const std::string& path) { return mkfifo(path.c_str(), 0644) == 0; }},
      {"/dev/zero", [](const std::string& path) {
         return access("/dev/zero", R_OK) == 0 && symlink("/dev/zero", path.c_str()) == 0;
       }},
      {"a directory", [](const std::string& path) { return mkdir(path.c_str(), 0755) == 0; }},
      {"more than a megabyte", [](const std::string& path) {
         std::string lines;
         while (lines.size() <= (1u << 20)) lines += "MODE=R\r\n";
         WriteFile(path, lines + "no equals sign\r\n");
         return true;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedDir dir("ins-kind");
    WriteEdb(dir + "/DB.EDB", Family());
    if (!c.make(dir + "/KORVA.INS")) {
      ADD_FAILURE() << "cannot make " << c.what;
      continue;
    }
    KorvaOptions options;
    options.directory = dir;
    options.args = kChartArgs;
    options.timeout_seconds = 20;
    const KorvaRun run = RunKorva(options);
    EXPECT_EQ(run.exit_status, 0) << Shown(run);
    EXPECT_EQ(From(Row(run, 12), 60), "Mode: Normal") << Shown(run);
    EXPECT_EQ(ChartLines(ReadFile(dir + "/CHART.TXT")).at(0),
              "  KORVA 1.2    DB.EDB    Starting with John SMITH");
  }
}

// A file name holding a NUL character, from KORVA.INS or typed, is refused:
// cut at the NUL it would name another file, here one that would be opened
// as the database or emptied as the chart.
TEST(NulInNamesTest, NamesHoldingNulAreRefusedNotCut) {
  const std::string nul(1, '\0');
  struct Case {
    const char* what;
    std::string installation_file;
    std::vector<std::string> args;
    std::string input;
    std::string message;  // row 9 from column 2, or row 22 from column 15
    int row;
  };
  const std::vector<Case> cases = {
      {"database in KORVA.INS", "DATABASENAME=CUT" + nul + "X\r\n", {"o=CHART.TXT", "f=1", "s=2000"}, "",
       "Can't open CUT X.EDB: the name holds a NUL character", 9},
      {"output in KORVA.INS", "OUTFILENAME=KEEP" + nul + ".TXT\r\n", {"d=DB", "f=1", "s=2000"}, "",
       "Cannot write to KEEP .TXT as called for.", 22},
      {"output typed", "", {"d=DB", "f=1", "s=2000"}, "KEEP" + nul + ".TXT\n",
       "Cannot write to KEEP .TXT as called for.", 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedDir dir("nul-names");
    WriteEdb(dir + "/DB.EDB", Family());
    WriteEdb(dir + "/CUT", Family());
    WriteFile(dir + "/KEEP", "keep me");
    const FileState keep = StateOf(dir + "/KEEP");
    if (!c.installation_file.empty()) WriteFile(dir + "/KORVA.INS", c.installation_file);
    const KorvaRun run = RunIn(dir, c.args, c.input);
    EXPECT_EQ(run.exit_status, 1) << Shown(run);
    EXPECT_EQ(c.row == 9 ? From(Row(run, 9), 2) : From(Row(run, 22), 15), c.message) << Shown(run);
    if (c.row == 22) {
      EXPECT_EQ(From(Row(run, 23), 15), "the name holds a NUL character");
    }
    ExpectUnchanged(keep, dir + "/KEEP");
  }
}

// Answers from a pipe may end with CR alone, as lines of KORVA.INS may, or
// with CR LF.
TEST(PipedAnswersTest, LinesMayEndWithCarriageReturnAlone) {
  for (const std::string input : {"DB\rCHART.TXT\r1\r2000\r", "DB\r\nCHART.TXT\r\n1\r\n2000\r\n",
                                  "DB\rCHART.TXT\n1\r\n2000"}) {
    SCOPED_TRACE(input);
    const ScopedDir dir("cr-answers");
    WriteEdb(dir + "/DB.EDB", Family());
    const KorvaRun run = RunIn(dir, {}, input);
    EXPECT_EQ(run.exit_status, 0) << Shown(run);
    EXPECT_EQ(From(Row(run, 16), 60), "Start Year: 2000") << Shown(run);
    EXPECT_EQ(ChartLines(ReadFile(dir + "/CHART.TXT")).at(0),
              "  KORVA 1.2    DB.EDB    Starting with John SMITH");
  }
}

// ---------------------------------------------------------------------------
// Started with standard streams closed, the program stands the null device in
// for them: no file it opens is taken for the screen, so the final screen
// lands neither in the chart nor in the database.

TEST(ClosedStreamsTest, ChartIsWholeWithStandardStreamsClosed) {
  const ScopedDir reference_dir("streams-reference");
  WriteEdb(reference_dir + "/DB.EDB", Family());
  ASSERT_EQ(RunIn(reference_dir, kChartArgs).exit_status, 0);
  const std::string reference = ReadFile(reference_dir + "/CHART.TXT");
  ASSERT_FALSE(reference.empty());

  for (const char* redirections : {">&-", "2>&-", ">&- 2>&-", "<&- >&- 2>&-"}) {
    SCOPED_TRACE(redirections);
    const ScopedDir dir("streams");
    WriteEdb(dir + "/DB.EDB", Family());
    const FileState before = StateOf(dir + "/DB.EDB");
    const std::string command = "cd '" + std::string(dir) + "' && env -u NO_COLOR TERM=dumb '" KORVA_BINARY
                                "' d=DB o=CHART.TXT f=1 s=2000 </dev/null " + redirections;
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(ReadFile(dir + "/CHART.TXT") == reference) << "the chart differs";
    ExpectUnchanged(before, dir + "/DB.EDB");
  }
}

// ---------------------------------------------------------------------------
// A chart written to a full device: run-time error 101 whether the write
// fails in the middle of the chart or when the output is closed.

TEST(FullDeviceTest, ChartOnDevFullIsRuntimeError101) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no writable /dev/full on this machine";
  struct Case {
    const char* what;
    EdbDatabase db;
    std::vector<std::string> args;
    std::string installation_file;
  };
  const std::vector<Case> cases = {
      {"a short chart: the close fails", Family(), {"d=DB", "o=/dev/full", "f=1", "s=2000"}, ""},
      // 4,096 lines of 170 characters: written out long before the end.
      {"a long chart: a write in the chart loop fails", CollapseFamily(12),
       {"d=DB", "o=/dev/full", "f=1", "s=2000"}, ""},
      // Upper-cased to /DEV/FULL, found whatever its case.
      {"named in the installation file", Family(), {"d=DB", "f=1", "s=2000"}, "OUTFILENAME=/dev/full\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedDir dir("full");
    WriteEdb(dir + "/DB.EDB", c.db);
    if (!c.installation_file.empty()) WriteFile(dir + "/KORVA.INS", c.installation_file);
    const FileState before = StateOf(dir + "/DB.EDB");
    const KorvaRun run = RunIn(dir, c.args);
    EXPECT_EQ(run.exit_status, 101) << Shown(run);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(Row(run, 24).rfind("Runtime error 101: ", 0), 0u) << Shown(run);
    EXPECT_EQ(Row(run, 1).find("Finished"), std::string::npos) << Shown(run);
    EXPECT_EQ(run.errors, "korva: " + Row(run, 24) + "\n");
    ExpectUnchanged(before, dir + "/DB.EDB");
  }
}

// A chart file that outgrows the file size limit the program was started
// with: the program ends with run-time error 101, whether a write in the
// chart loop fails or the last one, at the close, and the chart that could
// not be finished leaves the file as it was: none where there was none, an
// old chart whole.
TEST(FileSizeLimitTest, ChartBeyondTheLimitIsRuntimeError101AndLeavesTheFileAsItWas) {
  const ScopedDir whole_dir("size-limit-whole");
  WriteEdb(whole_dir + "/DB.EDB", CollapseFamily(12));  // 700 kB of chart
  ASSERT_EQ(RunIn(whole_dir, kChartArgs).exit_status, 0);
  const std::string whole = ReadFile(whole_dir + "/CHART.TXT");
  ASSERT_GT(whole.size(), 600'000u);

  for (const size_t limit : {size_t{300'000}, whole.size() - 1000}) {
    for (const bool old_chart : {false, true}) {
      SCOPED_TRACE("limit " + std::to_string(limit) + (old_chart ? ", an old chart" : ", no file"));
      const ScopedDir dir("size-limit");
      WriteEdb(dir + "/DB.EDB", CollapseFamily(12));
      if (old_chart) WriteFile(dir + "/CHART.TXT", whole.substr(0, 5000));
      const FileState before = StateOf(dir + "/CHART.TXT");
      // The limit is inherited by korva; the test itself writes nothing while
      // it is set.
      rlimit saved{};
      ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
      rlimit limited = saved;
      limited.rlim_cur = limit;
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
      const KorvaRun run = RunIn(dir, kChartArgs);
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);

      EXPECT_EQ(run.exit_status, 101) << Shown(run);
      EXPECT_EQ(run.signal, 0) << "not killed by SIGXFSZ";
      EXPECT_EQ(Row(run, 24), "Runtime error 101: cannot write the chart output: File too large")
          << Shown(run);
      if (old_chart) {
        ExpectUnchanged(before, dir + "/CHART.TXT");
      } else {
        struct stat info;
        EXPECT_NE(lstat((dir + "/CHART.TXT").c_str(), &info), 0) << "a new file was left";
      }
      EXPECT_FALSE(HasNamedTemporaryFile(dir));
    }
  }
}

// ---------------------------------------------------------------------------
// The end of input while a prompt waits: status 1 and the message, at each of
// the four prompts and at the key awaited after a wrong answer, whether the
// input ends or standard input was closed from the start.

TEST(EndOfInputTest, EveryPromptEndsWithStatus1) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    std::string prompt;  // what row 22 (from column 15) shows, or row 13
    std::string ended;   // row 24 and standard error: what was wrong, and its setting
  };
  const std::string database_prompt = "                     Please enter path\\filename of your Roots";
  const std::vector<Case> cases = {
      {"database name", {"o=CHART.TXT", "f=1", "s=2000"}, "", database_prompt,
       "No database given (d=)"},
      {"database name after a missing one", {"d=NOSUCH"}, "ALSO.MISSING\n", database_prompt,
       "Can't open ALSO.MISSING (d=)"},
      {"output destination", {"d=DB", "f=1", "s=2000"}, "",
       "Please enter output destination:(PRN or file name)", "No output given (o=)"},
      {"output destination after empty lines", {"d=DB"}, "\n\n",
       "Please enter output destination:(PRN or file name)", "No output given (o=)"},
      {"key after an unwritable destination", {"d=DB", "o=NODIR\\CHART.TXT"}, "",
       "Cannot write to NODIR\\CHART.TXT as called for.",
       "Cannot write to NODIR\\CHART.TXT: No such file or directory (o=)"},
      {"record number", {"d=DB", "o=CHART.TXT", "s=2000"}, "",
       "Please enter record number of initial individual:", "No first person given (f=)"},
      {"key after an invalid number", {"d=DB", "o=CHART.TXT"}, "x1\n",
       "Invalid number - Press any key to try again", "Invalid record number x1 (f=)"},
      {"key after a missing record", {"d=DB", "o=CHART.TXT", "f=77"}, "",
       "No such record number 77 - Press any key to try again", "No such record number 77 (f=)"},
      {"start year", {"d=DB", "o=CHART.TXT", "f=1"}, "", "Please enter year for left edge of chart:",
       "No start year given (s=)"},
      // A line of blanks (an empty one would take the year offered).
      {"start year after blank lines", {"d=DB", "o=CHART.TXT", "f=1"}, "   \n\n",
       "Please enter year for left edge of chart:", "No start year given (s=)"},
      {"key after an invalid year", {"d=DB", "o=CHART.TXT", "f=1"}, "19x0\n",
       "Invalid number - Press any key to try again", "Invalid year 19x0 (s=)"},
  };
  for (const bool closed : {false, true}) {
    for (const Case& c : cases) {
      if (closed && !c.input.empty()) continue;  // closed input types nothing
      SCOPED_TRACE(std::string(c.what) + (closed ? ", standard input closed" : ""));
      const ScopedDir dir("eof");
      WriteEdb(dir + "/DB.EDB", Family());
      const FileState before = StateOf(dir + "/DB.EDB");
      KorvaOptions options;
      options.directory = dir;
      options.args = c.args;
      options.input = c.input;
      options.close_input = closed;
      options.timeout_seconds = 20;
      const KorvaRun run = RunKorva(options);
      EXPECT_EQ(run.exit_status, 1) << Shown(run);
      EXPECT_EQ(run.signal, 0) << Shown(run);
      EXPECT_EQ(Row(run, 24), c.ended) << Shown(run);
      const std::string shown = c.prompt == database_prompt ? Row(run, 13) : From(Row(run, 22), 15);
      EXPECT_EQ(shown.rfind(c.prompt, 0), 0u) << Shown(run);
      EXPECT_EQ(run.errors, "korva: " + c.ended + "\n");
      ExpectUnchanged(before, dir + "/DB.EDB");
    }
  }
}

// ---------------------------------------------------------------------------
// Ctrl-C in the middle of a long chart (standard output on a pipe; the
// terminal's side is in terminal_session_test): the program ends by SIGINT,
// the screen is written out, and the chart file keeps what was written.

// SIGHUP (the terminal hung up) and SIGQUIT (Ctrl-\) end it as SIGTERM does,
// SIGQUIT without a core dump.
TEST(InterruptTest, EndingSignalDuringALongChartEndsByTheSignalAndKeepsTheChart) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal_number));
    const ScopedDir dir("signal-chart");
    WriteEdb(dir + "/DB.EDB", CollapseFamily(21));  // 2^21 lines: seconds of work
    const FileState before = StateOf(dir + "/DB.EDB");
    const KorvaProcess process = StartKorva(dir, {"d=DB", "o=CHART.TXT", "f=1", "s=2000"});
    // Once the first part of the chart has reached its temporary file, the
    // chart runs.
    off_t size_when_interrupted = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((size_when_interrupted = static_cast<off_t>(TemporaryChartSize(dir))) == 0 &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    kill(process.pid, signal_number);
    const KorvaEnd end = WaitForKorva(process, 30);
    ASSERT_GT(size_when_interrupted, 0) << "the chart never reached its file";
    EXPECT_FALSE(end.timed_out);
    EXPECT_EQ(end.signal, signal_number) << "exit status " << end.exit_status;
    EXPECT_FALSE(end.core_dumped);
    EXPECT_EQ(ReadFile(process.errors_path), "");
    ExpectUnchanged(before, dir + "/DB.EDB");

    // The final screen: the status line shows the chart being built.
    const std::string screen = ReadFile(process.screen_path);
    EXPECT_EQ(screen.rfind("Building chart * ", 0), 0u) << screen;

    // Whole chart lines from the heading on, no bottom scale, and not all of
    // the 2^21 lines.
    const std::string chart = ReadFile(dir + "/CHART.TXT");
    EXPECT_GE(static_cast<off_t>(chart.size()), size_when_interrupted);
    EXPECT_LT(chart.size(), (1u << 21) * 172u);
    const std::vector<std::string> lines = ChartLines(chart);
    ASSERT_GT(lines.size(), 1u + kScaleLines);
    EXPECT_EQ(lines[0], "  KORVA 1.2    DB.EDB    Starting with Root COLLAPSE");
    for (size_t k = 1; k < lines.size(); ++k) ASSERT_EQ(lines[k].size(), 170u) << k;
    for (size_t k = 1 + kScaleLines; k < lines.size(); ++k)
      ASSERT_EQ(lines[k].rfind("COLLAPSE", 0), 0u) << k << ": " << lines[k];
    EXPECT_EQ(chart.substr(chart.size() - 2), "\r\n");
  }
}

// The chart output is a named pipe whose reader takes nothing: the program
// waits in a write when Ctrl-C comes, and must end all the same.
TEST(InterruptTest, CtrlCWhileTheChartOutputWaitsInAWrite) {
  const ScopedDir dir("sigint-blocked");
  WriteEdb(dir + "/DB.EDB", CollapseFamily(12));  // 700 kB of chart, more than a pipe holds
  const int reader = OpenUnreadPipe(dir);  // never read
  ASSERT_GE(reader, 0);
  const KorvaProcess process = StartKorva(dir, {"d=DB", "o=PIPE", "f=1", "s=2000"});
  // Once the pipe is full, the next write waits.
  EXPECT_TRUE(WaitUntilFull(reader)) << "the chart never filled the pipe";

  kill(process.pid, SIGINT);
  const KorvaEnd end = WaitForKorva(process, 20);
  close(reader);
  EXPECT_FALSE(end.timed_out) << "Ctrl-C did not end a program waiting in a write";
  EXPECT_EQ(end.signal, SIGINT) << "exit status " << end.exit_status;
  EXPECT_EQ(ReadFile(process.errors_path), "");
  const std::string screen = ReadFile(process.screen_path);
  EXPECT_EQ(screen.rfind("Building chart * ", 0), 0u) << screen;
}

// A GEDCOM file of `count` individuals, each the child of the family of
// the next two: a long import (megabytes of text).
std::string LargeGedcom(int count) {
  std::string file = "0 HEAD\r\n1 CHAR UTF-8\r\n";
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    file += "0 @I" + n + "@ INDI\r\n1 NAME Person" + n + " /Family" + std::to_string(i % 100) +
            "/\r\n1 SEX " + (i % 2 != 0 ? "M" : "F") + "\r\n1 BIRT\r\n2 DATE 12 MAR " +
            std::to_string(1900 - i % 500) + "\r\n";
    if (2 * i + 1 <= count) file += "1 FAMC @F" + n + "@\r\n";
  }
  for (int i = 1; 2 * i + 1 <= count; ++i) {
    file += "0 @F" + std::to_string(i) + "@ FAM\r\n1 HUSB @I" + std::to_string(2 * i) +
            "@\r\n1 WIFE @I" + std::to_string(2 * i + 1) + "@\r\n1 MARR\r\n2 DATE 1880\r\n";
  }
  return file + "0 TRLR\r\n";
}

// A signal while a large GEDCOM file is read and converted ends the program
// before the chart output is opened: an earlier chart under the output's
// name is left as it was, a new one is not created.
TEST(InterruptTest, SignalDuringTheGedcomImportEndsBeforeTheOutputIsOpened) {
  // A long note under the first person makes the import take long enough
  // for the signal to find it running.
  const std::string people = LargeGedcom(20000);
  const size_t first_name = people.find("1 NAME Person1 ");
  std::string gedcom = people.substr(0, first_name) + "1 NOTE a long story\r\n";
  for (int i = 0; i < 1500000; ++i) gedcom += "2 CONT of the family and of its lands\r\n";
  gedcom += people.substr(first_name);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal_number));
    const ScopedDir dir("signal-import");
    WriteFile(dir + "/BIG.GED", gedcom);
    WriteFile(dir + "/OLD.TXT", "an earlier chart\r\n");
    const FileState database = StateOf(dir + "/BIG.GED");
    const FileState earlier = StateOf(dir + "/OLD.TXT");
    for (const char* output : {"o=OLD.TXT", "o=NEW.TXT"}) {
      SCOPED_TRACE(output);
      const KorvaProcess process = StartKorva(dir, {"d=BIG.GED", output, "f=1", "s=2000"});
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      kill(process.pid, signal_number);
      const KorvaEnd end = WaitForKorva(process, 60);
      EXPECT_FALSE(end.timed_out);
      EXPECT_EQ(end.signal, signal_number) << "exit status " << end.exit_status;
      EXPECT_FALSE(end.core_dumped);
      EXPECT_EQ(ReadFile(process.errors_path), "");
      ExpectUnchanged(earlier, dir + "/OLD.TXT");
      EXPECT_FALSE(Exists(dir + "/NEW.TXT"));
      ExpectUnchanged(database, dir + "/BIG.GED");
    }
  }
}

// A standard output whose reader has gone ends the help text and the
// version quietly by SIGPIPE (status 141), as any program in a pipeline.
// A chart run draws its chart all the same: only the screen is then lost.
TEST(BrokenPipeTest, StandardOutputWithoutAReaderEndsTheTextsBySigpipe) {
  const ScopedDir dir("broken-pipe");
  WriteEdb(dir + "/DB.EDB", Family());
  ASSERT_EQ(RunIn(dir, {"d=DB", "o=REFERENCE.TXT", "f=1", "s=2000"}).exit_status, 0);
  struct Case {
    std::vector<std::string> args;
    int signal;  // that ends it, or 0 for status 0
  };
  const std::vector<Case> cases = {
      {{"--help"}, SIGPIPE},
      {{"--version"}, SIGPIPE},
      {{"d=DB", "o=CHART.TXT", "f=1", "s=2000"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);  // nobody reads
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      signal(SIGPIPE, SIG_DFL);
      const int in = open("/dev/null", O_RDONLY);
      if (in < 0 || chdir(std::string(dir).c_str()) != 0) _exit(127);
      dup2(in, 0);
      dup2(fds[1], 1);
      std::vector<std::string> text = {KORVA_BINARY};
      text.insert(text.end(), c.args.begin(), c.args.end());
      std::vector<char*> argv;
      for (std::string& arg : text) argv.push_back(arg.data());
      argv.push_back(nullptr);
      setenv("TERM", "dumb", 1);
      execv(KORVA_BINARY, argv.data());
      _exit(127);
    }
    close(fds[1]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (c.signal != 0) {
      ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
      EXPECT_EQ(WTERMSIG(status), c.signal);
      continue;
    }
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  EXPECT_TRUE(ReadFile(dir + "/CHART.TXT") == ReadFile(dir + "/REFERENCE.TXT"));
}

}  // namespace
