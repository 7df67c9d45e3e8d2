#include "platform/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/cp437.h"
#include "platform/interrupt.h"
#include "platform/program_end.h"
#include "platform/write_all.h"

extern char** environ;

namespace {

// The spooler's exit status; false when it failed or could not be waited for.
bool WaitForSpooler(pid_t pid) {
  int status = 0;
  pid_t result;
  do {
    result = waitpid(pid, &status, 0);
  } while (result < 0 && errno == EINTR);
  return result == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Closes the descriptor; Linux releases it even when close reports EINTR.
bool CloseDescriptor(int fd) { return close(fd) == 0 || errno == EINTR; }

// The longest part of the spooler's message that is shown.
constexpr size_t kSpoolerMessageLength = 160;

// The first line the spooler wrote on its standard error, as CP437 text for
// the screen; empty when it wrote none. The descriptor is closed.
std::string TakeSpoolerMessage(int& fd) {
  if (fd < 0) return {};
  char bytes[1024];
  ssize_t n;
  do {
    n = pread(fd, bytes, sizeof bytes, 0);
  } while (n < 0 && errno == EINTR);
  close(fd);
  fd = -1;
  std::string_view text(bytes, n > 0 ? static_cast<size_t>(n) : 0);
  std::string line;
  while (!text.empty() && line.empty()) {
    const size_t end = text.find_first_of("\r\n");
    line = std::string(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    line.erase(0, first == std::string::npos ? line.size() : first);
  }
  line = IsValidUtf8(line) ? Utf8ToCp437(line) : line;
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  if (line.size() > kSpoolerMessageLength) line.resize(kSpoolerMessageLength);
  return line;
}

// The spooler failed: the program ends with its own message when it gave one.
[[noreturn]] void SpoolerFailed(int& errors_fd) {
  CheckInterrupt();
  const std::string message = TakeSpoolerMessage(errors_fd);
  RuntimeError(kStatusWriteError,
               message.empty() ? "the print spooler (lp) failed"
                               : "the print spooler (lp) failed: " + message);
}

// A Ctrl-C also stops the spooler (it is in the same process group), so a
// failure that follows one is reported as the interrupt it is.
[[noreturn]] void WriteFailed(const char* what, int error) {
  CheckInterrupt();
  RuntimeError(kStatusWriteError, std::string(what) + ": " + std::strerror(error));
}

// Waits for the chunk the writer thread has in hand; a failed write is
// reported as it would have been at once, what it left unwritten back in the
// buffer.
void WaitForWriter(OutputFile& out) {
  int error = 0;
  if (out.writer != nullptr && !out.writer->Wait(out.buffer, error))
    WriteFailed("cannot write the chart output", error);
}

}  // namespace

void AttachOutputFile(OutputFile& out, int fd) {
  // The file may be a pipe: a reader that has gone away is a failed write.
  // A file that outgrows the size limit set for the program is one too.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  out = OutputFile{};
  out.kind = OutputFile::Kind::kFile;
  out.fd = fd;
  out.buffer.reserve(kOutputChunkSize);
  struct stat info;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    try {
      out.writer = std::make_unique<BackgroundWriter>(fd);
    } catch (const std::system_error&) {
      // No second thread to be had: the file is written in turn.
    }
  }
}

bool StartSpooler(OutputFile& out, const std::vector<std::string>& arguments, bool to_utf8) {
  if (arguments.empty()) return false;
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return false;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // Its errors go to a file in memory: a pipe could fill while the chart is
  // still being written to it.
  const int errors_fd = memfd_create("korva-spooler-errors", MFD_CLOEXEC);
  if (errors_fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, errors_fd, 2);
  } else {
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }

  // The spooler starts with the default signal actions and nothing blocked,
  // whatever this program ignores (SIGPIPE, below, and SIGXFSZ).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  AddEndingSignals(defaults);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  int result = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(pipe_fds[0]);
  if (result != 0) {
    close(pipe_fds[1]);
    if (errors_fd >= 0) close(errors_fd);
    errno = result;
    return false;
  }

  // A spooler that has gone away makes a write fail with EPIPE (run-time
  // error 101) instead of killing the program.
  signal(SIGPIPE, SIG_IGN);
  out = OutputFile{};
  out.kind = OutputFile::Kind::kSpooler;
  out.fd = pipe_fds[1];
  out.spooler_pid = pid;
  out.spooler_errors = errors_fd;
  out.to_utf8 = to_utf8;
  out.buffer.reserve(kOutputChunkSize);
  return true;
}

void OpenDiscard(OutputFile& out) {
  out = OutputFile{};
  out.kind = OutputFile::Kind::kDiscard;
}

void OpenMemoryOutput(OutputFile& out, std::string* memory) {
  out = OutputFile{};
  out.kind = OutputFile::Kind::kMemory;
  out.memory = memory;
  out.memory_start = memory == nullptr ? 0 : memory->size();
}

std::optional<uint64_t> OutputRoom(const OutputFile& out) {
  if (out.kind != OutputFile::Kind::kFile) return std::nullopt;
  struct stat info;
  struct statvfs space;
  if (fstat(out.fd, &info) != 0 || !S_ISREG(info.st_mode) || fstatvfs(out.fd, &space) != 0)
    return std::nullopt;
  return uint64_t{space.f_bavail} * space.f_frsize + uint64_t(info.st_blocks) * 512;
}

void WriteOutput(OutputFile& out, std::string_view bytes) {
  if (!out.to_utf8) return WriteOutputRaw(out, bytes);
  if (out.kind == OutputFile::Kind::kDiscard) return;
  const size_t before = out.buffer.size();
  AppendChartTextUtf8(out.buffer, bytes);
  out.position += out.buffer.size() - before;
  if (out.buffer.size() >= kOutputChunkSize) FlushOutput(out);
}

void WriteOutputTaking(OutputFile& out, std::string& bytes) {
  if (out.kind == OutputFile::Kind::kDiscard || out.to_utf8 || !out.buffer.empty()) {
    WriteOutput(out, bytes);
    bytes.clear();
    return;
  }
  out.position += bytes.size();
  out.buffer.swap(bytes);
  bytes.clear();
  if (out.buffer.size() >= kOutputChunkSize) FlushOutput(out);
}

void WriteOutputRaw(OutputFile& out, std::string_view bytes) {
  if (out.kind == OutputFile::Kind::kDiscard) return;
  out.buffer += bytes;
  out.position += bytes.size();
  if (out.buffer.size() >= kOutputChunkSize) FlushOutput(out);
}

bool RewriteOutputAt(OutputFile& out, uint64_t position, std::string_view bytes) {
  if (position + bytes.size() > out.position) return false;
  switch (out.kind) {
    case OutputFile::Kind::kMemory:
      FlushOutput(out);
      if (out.memory == nullptr) return false;
      out.memory->replace(out.memory_start + position, bytes.size(), bytes);
      return true;
    case OutputFile::Kind::kFile: {
      struct stat info;
      if (fstat(out.fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
      FlushOutput(out);
      WaitForWriter(out);
      size_t done = 0;
      while (done < bytes.size()) {
        ssize_t n = pwrite(out.fd, bytes.data() + done, bytes.size() - done,
                           static_cast<off_t>(position + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) WriteFailed("cannot write the chart output", n < 0 ? errno : EIO);
        done += static_cast<size_t>(n);
      }
      return true;
    }
    default:
      return false;
  }
}

void WriteOutputLine(OutputFile& out, std::string_view bytes) {
  WriteOutput(out, bytes);
  WriteOutput(out, "\r\n");
}

void FlushOutput(OutputFile& out) {
  switch (out.kind) {
    case OutputFile::Kind::kFile:
    case OutputFile::Kind::kSpooler: {
      if (out.empty_first && !out.buffer.empty()) {
        if (ftruncate(out.fd, 0) != 0) WriteFailed("cannot empty the chart output", errno);
        out.empty_first = false;
      }
      if (out.writer != nullptr) {
        WaitForWriter(out);
        out.writer->Pass(out.buffer);
        break;
      }
      size_t written = 0;
      bool ok = WriteAll(out.fd, out.buffer, written, {.stop_on_interrupt = true});
      int error = errno;
      // What went out is gone from the buffer, so that a salvage at the end
      // does not write it twice.
      out.buffer.erase(0, written);
      if (!ok && out.kind == OutputFile::Kind::kSpooler && error == EPIPE) {
        // The spooler has gone: what it said is the reason.
        CloseDescriptor(out.fd);
        WaitForSpooler(out.spooler_pid);
        out.kind = OutputFile::Kind::kClosed;
        out.fd = -1;
        out.spooler_pid = -1;
        out.buffer.clear();
        SpoolerFailed(out.spooler_errors);
      }
      if (!ok) WriteFailed("cannot write the chart output", error);
      break;
    }
    case OutputFile::Kind::kMemory:
      if (out.memory != nullptr) out.memory->append(out.buffer);
      out.buffer.clear();
      break;
    case OutputFile::Kind::kDiscard:
    case OutputFile::Kind::kClosed:
      out.buffer.clear();
      break;
  }
}

void CloseOutput(OutputFile& out) {
  FlushOutput(out);
  WaitForWriter(out);
  out.writer.reset();
  const OutputFile::Kind kind = out.kind;
  const int fd = out.fd;
  const pid_t pid = out.spooler_pid;
  out.kind = OutputFile::Kind::kClosed;
  out.fd = -1;
  out.spooler_pid = -1;
  if (kind == OutputFile::Kind::kFile) {
    if (!CloseDescriptor(fd)) WriteFailed("cannot close the chart output", errno);
  } else if (kind == OutputFile::Kind::kSpooler) {
    bool closed = CloseDescriptor(fd);
    int error = errno;
    bool spooled = WaitForSpooler(pid);
    if (!closed) WriteFailed("cannot close the chart output", error);
    if (!spooled) SpoolerFailed(out.spooler_errors);
    TakeSpoolerMessage(out.spooler_errors);
  }
}

void SalvageOutput(OutputFile& out) noexcept {
  try {
    switch (out.kind) {
      case OutputFile::Kind::kFile:
      case OutputFile::Kind::kSpooler: {
        // The chunk the writer thread has in hand goes first.
        int error = 0;
        if (out.writer != nullptr) out.writer->Wait(out.buffer, error);
        // After a Ctrl-C a pipe or the spooler still gets what it takes at
        // once, but nothing waits for a reader; a file takes it all.
        if (PendingInterrupt() != 0) fcntl(out.fd, F_SETFL, fcntl(out.fd, F_GETFL) | O_NONBLOCK);
        if (out.empty_first && !out.buffer.empty() && ftruncate(out.fd, 0) != 0) out.buffer.clear();
        size_t written = 0;
        WriteAll(out.fd, out.buffer, written, {});
        close(out.fd);
        if (out.kind == OutputFile::Kind::kSpooler) WaitForSpooler(out.spooler_pid);
        if (out.spooler_errors >= 0) close(out.spooler_errors);
        break;
      }
      case OutputFile::Kind::kMemory:
        if (out.memory != nullptr) out.memory->append(out.buffer);
        break;
      case OutputFile::Kind::kDiscard:
      case OutputFile::Kind::kClosed:
        break;
    }
  } catch (...) {
    // Nothing may leave an end that is already under way.
  }
  out.writer.reset();
  out.buffer.clear();
  out.kind = OutputFile::Kind::kClosed;
  out.fd = -1;
  out.spooler_pid = -1;
  out.spooler_errors = -1;
}
