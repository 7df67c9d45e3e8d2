// The chart output: a buffered writer over a file, the print spooler (`lp`
// on a pipe, started without a shell, and only once the chart's first bytes
// go out), the null device, or memory (tests and fuzzers). A regular file's
// chart is written to a temporary file in the same folder, which takes the
// file's place once the chart ends: a chart whose own output fails (no room,
// a write error) leaves the old file as it was, and a run that writes no
// chart leaves no file. Every other end (a signal, an unfinished chart)
// leaves in the file what was written. A failed write or close ends the
// program with run-time error 101; a pipe whose reader has gone ends it
// silently, as SIGPIPE would.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/background_writer.h"

// A file as the system knows it, whatever name it goes by.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
};

struct OutputFile {
  enum class Kind { kClosed, kFile, kSpooler, kDiscard, kMemory } kind = Kind::kClosed;
  int fd = -1;                 // where the bytes go (for a file, maybe the temporary one)
  // A regular file written by way of a temporary file (`fd`): the folder
  // both lie in, the file's own name there (links followed; also set for a
  // file written in place), and the existing file it replaces, held open
  // from the start (or -1 for a new file). The temporary file has a name
  // only where the file system has no nameless ones.
  bool temporary = false;
  int folder_fd = -1;
  std::string file_name;
  int replaced_fd = -1;
  std::string temporary_name;
  // The output itself failed (a write or the close): the chart is given up.
  bool failed = false;
  std::vector<std::string> spooler_arguments;  // the spooler, until it is started
  pid_t spooler_pid = -1;
  int spooler_errors = -1;     // what the spooler writes on its standard error
  // Convert CP437 to UTF-8 on the way out (the spooler, a UTF-8 chart):
  // every code as its glyph, but CR and LF, which end lines.
  bool to_utf8 = false;
  bool empty_first = false;    // a file to be emptied before the first bytes go out
  std::string name;            // the destination it was opened by, as given
  std::string buffer;          // bytes written and not yet passed on
  std::string* memory = nullptr;  // Kind::kMemory: where the bytes go
  size_t memory_start = 0;        // Kind::kMemory: where in it the first byte went
  uint64_t position = 0;          // bytes written so far, as they go out
  // A regular file, where the program may run on more than one core: the
  // chunks are written by a second thread.
  std::unique_ptr<BackgroundWriter> writer;
};

// The buffer is passed on once it holds this many bytes: big writes keep the
// chart output as fast as copying a file.
constexpr size_t kOutputChunkSize = 256 * 1024;

// Makes `out` write to `fd`, which it then owns.
void AttachOutputFile(OutputFile& out, int fd);
// Opens the file at the Linux path `path` for a chart, links followed to the
// file they name: an existing regular file is opened for writing and held,
// its contents untouched, and the chart goes to a temporary file beside it
// (written in place, emptied when the first bytes go out, only where its
// folder takes no new file); a missing file gets a temporary file in its
// folder, named when the chart ends; a device or a named pipe is written as
// it is (a pipe without a reader is refused rather than waited for). False,
// errno saying why, when it cannot be.
bool OpenChartFile(OutputFile& out, const std::string& path);
// The file the chart would change, once open: the existing file or the
// device; none for a new file, the spooler, memory or the null device.
std::optional<FileIdentity> OutputTargetIdentity(const OutputFile& out);
// A descriptor that reads the existing file the chart would replace (the
// very file held open), or -1 when there is none or it cannot be read. The
// caller closes it.
int ReadReplacedFile(const OutputFile& out);
// Gives up an output nothing is to be written to: a temporary file goes,
// the spooler is never started, and every file stays as it was.
void DiscardOutput(OutputFile& out) noexcept;
// The chart goes to the print spooler: `arguments` (the program name first,
// found on PATH) run without a shell once the chart's first bytes go out,
// the chart on its standard input, its own output to the null device; its
// errors are kept, and shown when it fails. False when the program is not
// found on PATH (errno then says why).
bool OpenSpooler(OutputFile& out, const std::vector<std::string>& arguments, bool to_utf8);
// Starts the print spooler at once, as OpenSpooler describes. False when it
// cannot be started (errno then says why).
bool StartSpooler(OutputFile& out, const std::vector<std::string>& arguments, bool to_utf8);
// Everything written is dropped (the NUL device), but counted in
// OutputFile::position.
void OpenDiscard(OutputFile& out);
// Everything written is appended to `*memory`.
void OpenMemoryOutput(OutputFile& out, std::string* memory);

// The bytes a chart may take in a regular file: what its file system has
// free for the user, and what the file holds now (it is emptied before it
// is written). None for a device, a pipe, the spooler or memory.
std::optional<uint64_t> OutputRoom(const OutputFile& out);

// Appends bytes; the buffer is passed on when it grows large.
void WriteOutput(OutputFile& out, std::string_view bytes);
// The same as WriteOutput, leaving `bytes` empty: a large part composed
// elsewhere is taken over without being copied where it can be.
void WriteOutputTaking(OutputFile& out, std::string& bytes);
// Appends bytes as they are, never converted (a printer's own codes).
void WriteOutputRaw(OutputFile& out, std::string_view bytes);
// Writes `bytes` again at `position` (counted as OutputFile::position
// counts) over what was written there: possible in a regular file and in
// memory, where it returns true; false for a pipe or device, left as it was.
bool RewriteOutputAt(OutputFile& out, uint64_t position, std::string_view bytes);
// The bytes, then a carriage return and a line feed.
void WriteOutputLine(OutputFile& out, std::string_view bytes);
// Passes the buffer on (error 101 on failure).
void FlushOutput(OutputFile& out);
// Flushes, closes, and waits for the spooler (error 101 when it fails, with
// the spooler's own message); a file's chart takes the place of the file.
// Nothing written at all: as DiscardOutput.
void CloseOutput(OutputFile& out);
// At an abnormal end: passes on what it can, without reporting errors; a
// file's chart takes the file's place as far as it was written, unless the
// output itself failed or nothing was written, which leave the file as it
// was.
void SalvageOutput(OutputFile& out) noexcept;
