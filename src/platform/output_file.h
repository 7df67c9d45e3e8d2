// The chart output: a buffered writer over a file, the print spooler (`lp`
// on a pipe, started without a shell), the null device, or memory (tests and
// fuzzers). Every end of the program leaves in the file what was written.
// A failed write or close ends the program with run-time error 101.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/background_writer.h"

struct OutputFile {
  enum class Kind { kClosed, kFile, kSpooler, kDiscard, kMemory } kind = Kind::kClosed;
  int fd = -1;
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
  // A regular file: the chunks are written by a second thread.
  std::unique_ptr<BackgroundWriter> writer;
};

// The buffer is passed on once it holds this many bytes: big writes keep the
// chart output as fast as copying a file.
constexpr size_t kOutputChunkSize = 256 * 1024;

// Makes `out` write to `fd`, which it then owns.
void AttachOutputFile(OutputFile& out, int fd);
// Starts the print spooler: `arguments` (the program name first, found on
// PATH) run without a shell, the chart on its standard input, its own output
// to the null device; its errors are kept, and shown when it fails. False
// when it cannot be started (errno then says why).
bool StartSpooler(OutputFile& out, const std::vector<std::string>& arguments, bool to_utf8);
// Everything written is dropped (the NUL device).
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
// the spooler's own message).
void CloseOutput(OutputFile& out);
// At an abnormal end: passes on what it can, without reporting errors.
void SalvageOutput(OutputFile& out) noexcept;
