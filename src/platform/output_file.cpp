#include "platform/output_file.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <climits>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/cp437.h"
#include "platform/interrupt.h"
#include "platform/program_end.h"
#include "platform/worker_thread.h"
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

// A Ctrl-C also stops the spooler and a pipe's reader (they are in the
// same process group), so a failure that follows one is reported as the
// interrupt it is. A pipe whose reader has gone ends the program quietly.
[[noreturn]] void WriteFailed(OutputFile& out, const char* what, int error) {
  out.failed = true;
  CheckInterrupt();
  if (error == EPIPE && out.kind == OutputFile::Kind::kFile) EndByClosedPipe();
  RuntimeError(kStatusWriteError, std::string(what) + ": " + std::strerror(error));
}

// Waits for the chunk the writer thread has in hand; a failed write is
// reported as it would have been at once, what it left unwritten back in the
// buffer.
void WaitForWriter(OutputFile& out) {
  int error = 0;
  if (out.writer != nullptr && !out.writer->Wait(out.buffer, error))
    WriteFailed(out, "cannot write the chart output", error);
}

void CloseIfOpen(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// The path of an open descriptor's file, for the calls that take a path.
std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The path with every link at its end followed to what it names (a name
// relative to the link's own folder), as opening it would; where a link
// names no file, the file it would create. Links in a loop are left to the
// opening, which refuses them.
std::string FollowLinks(std::string path) {
  constexpr int kMostLinks = 40;
  for (int hops = 0; hops < kMostLinks; ++hops) {
    char target[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), target, sizeof target);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof target) break;
    std::string next(target, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    if (next[0] != '/' && slash != std::string::npos) next = path.substr(0, slash + 1) + next;
    path = std::move(next);
  }
  return path;
}

// A name for a temporary file of this run, unlike any other run's; so many
// are tried before the folder is taken to have no room for one.
std::string TemporaryName(int attempt) {
  return ".korva-" + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
}
constexpr int kTemporaryNames = 100;

// A temporary file in the folder: a nameless one where the file system has
// them, else one with a name of its own, made for this run. -1 when the
// folder takes no new file (errno says why).
int MakeTemporaryFile(OutputFile& out) {
  int fd = openat(out.folder_fd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  for (int attempt = 0; attempt < kTemporaryNames; ++attempt) {
    const std::string name = TemporaryName(attempt);
    fd = openat(out.folder_fd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      out.temporary_name = name;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Gives the temporary file `name` in the folder. False (errno saying why)
// when it cannot.
bool LinkTemporaryAs(OutputFile& out, const std::string& name) {
  if (!out.temporary_name.empty())
    return linkat(out.folder_fd, out.temporary_name.c_str(), out.folder_fd, name.c_str(), 0) == 0;
  if (linkat(out.fd, "", out.folder_fd, name.c_str(), AT_EMPTY_PATH) == 0) return true;
  if (errno != EPERM && errno != ENOENT) return false;
  return linkat(AT_FDCWD, DescriptorPath(out.fd).c_str(), out.folder_fd, name.c_str(),
                AT_SYMLINK_FOLLOW) == 0;
}

// The temporary file under a name of its own, for a rename.
bool NameTemporary(OutputFile& out) {
  if (!out.temporary_name.empty()) return true;
  for (int attempt = 0; attempt < kTemporaryNames; ++attempt) {
    const std::string name = TemporaryName(attempt);
    if (LinkTemporaryAs(out, name)) {
      out.temporary_name = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

void RemoveTemporaryName(OutputFile& out) {
  if (!out.temporary_name.empty()) unlinkat(out.folder_fd, out.temporary_name.c_str(), 0);
  out.temporary_name.clear();
}

// The chart, `size` bytes in the temporary file, copied over the contents of
// the file it replaces, which keeps its identity (its other names, its
// owner, its permissions). The room is taken before anything is changed: a
// file system that has no room leaves the old contents whole.
bool CopyIntoReplaced(OutputFile& out, uint64_t size) {
  struct stat old;
  if (fstat(out.replaced_fd, &old) != 0) return false;
  if (size > 0 && fallocate(out.replaced_fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0) {
    const int error = errno;
    if (error != EOPNOTSUPP && error != ENOSYS) {
      // Blocks taken beyond its end before the room ran out are given back.
      if (ftruncate(out.replaced_fd, old.st_size) != 0) {}
      errno = error;
      return false;
    }
  }
  if (lseek(out.replaced_fd, 0, SEEK_SET) != 0) return false;
  bool in_system = true;  // copied by the system, where it can
  char bytes[64 * 1024];
  uint64_t done = 0;
  while (done < size) {
    ssize_t n;
    if (in_system) {
      off_t from = static_cast<off_t>(done);
      n = copy_file_range(out.fd, &from, out.replaced_fd, nullptr, size - done, 0);
      if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
        in_system = false;
        continue;
      }
    } else {
      n = pread(out.fd, bytes, std::min<uint64_t>(sizeof bytes, size - done),
                static_cast<off_t>(done));
      size_t written = 0;
      if (n > 0 && !WriteAll(out.replaced_fd, std::string_view(bytes, static_cast<size_t>(n)),
                             written, {}))
        return false;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<uint64_t>(n);
  }
  return ftruncate(out.replaced_fd, static_cast<off_t>(size)) == 0;
}

// The temporary file renamed over the file it replaces, given its
// permissions and owner first. False, with nothing changed, where that
// would not keep the file as it was in all but its contents: other names
// share it, it has extended attributes (access lists, labels), its owner
// cannot be kept, or its name now stands for another.
bool RenameOverReplaced(OutputFile& out) {
  struct stat old, now, mine;
  if (fstat(out.replaced_fd, &old) != 0 || old.st_nlink != 1 || fstat(out.fd, &mine) != 0)
    return false;
  if (flistxattr(out.replaced_fd, nullptr, 0) > 0) return false;
  if ((mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) &&
      fchown(out.fd, old.st_uid, old.st_gid) != 0)
    return false;
  if (fchmod(out.fd, old.st_mode & 07777) != 0) return false;
  if (fstatat(out.folder_fd, out.file_name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
      !SameFile(now, old) || !NameTemporary(out))
    return false;
  if (renameat(out.folder_fd, out.temporary_name.c_str(), out.folder_fd, out.file_name.c_str()) != 0)
    return false;
  out.temporary_name.clear();
  return true;
}

// The temporary file's chart, `size` bytes, takes the place of the file: a
// new file gets its name; an existing one its contents (renamed over it
// where that keeps all else of it). False, errno saying why, when it
// cannot; then every file is as it was.
bool PublishTemporary(OutputFile& out, uint64_t size) {
  if (out.replaced_fd < 0) {
    if (!LinkTemporaryAs(out, out.file_name)) return false;
    RemoveTemporaryName(out);
    return true;
  }
  if (RenameOverReplaced(out)) return true;
  if (!CopyIntoReplaced(out, size)) return false;
  RemoveTemporaryName(out);
  return true;
}

// Lets go of what a file output holds beside its descriptor.
void CloseFileParts(OutputFile& out) {
  RemoveTemporaryName(out);
  CloseIfOpen(out.replaced_fd);
  CloseIfOpen(out.folder_fd);
  out.temporary = false;
}

// Starts `arguments` with the chart's pipe on its standard input: `fd`
// becomes the pipe's end to write, `errors_fd` the file its errors go to.
// False, errno saying why, when it cannot be started.
bool SpawnSpooler(const std::vector<std::string>& arguments, pid_t& pid, int& fd, int& errors_fd) {
  if (arguments.empty()) {
    errno = ENOENT;
    return false;
  }
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return false;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // Its errors go to a file in memory: a pipe could fill while the chart is
  // still being written to it.
  errors_fd = memfd_create("korva-spooler-errors", MFD_CLOEXEC);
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
  pid = -1;
  int result = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(pipe_fds[0]);
  if (result != 0) {
    close(pipe_fds[1]);
    CloseIfOpen(errors_fd);
    errno = result;
    return false;
  }
  // A spooler that has gone away makes a write fail with EPIPE (run-time
  // error 101) instead of killing the program.
  signal(SIGPIPE, SIG_IGN);
  fd = pipe_fds[1];
  return true;
}

// The spooler named at the prompt, started for the chart's first bytes.
void StartWaitingSpooler(OutputFile& out) {
  if (out.spooler_pid >= 0 || out.spooler_arguments.empty()) return;
  CheckInterrupt();
  if (!SpawnSpooler(out.spooler_arguments, out.spooler_pid, out.fd, out.spooler_errors)) {
    out.failed = true;
    RuntimeError(kStatusWriteError, std::string("lp cannot be started: ") + std::strerror(errno));
  }
  out.spooler_arguments.clear();
}

// Whether `program` is found on PATH as a program that may be run.
bool FoundOnPath(const std::string& program) {
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
  for (;;) {
    const size_t colon = rest.find(':');
    std::string folder(rest.substr(0, colon));
    if (folder.empty()) folder = ".";
    const std::string candidate = folder + "/" + program;
    struct stat info;
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return true;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  errno = ENOENT;
  return false;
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
  // The thread writes while the chart goes on only where it has a core of
  // its own to run on; on one core it would take turns all the same, at a
  // switch of threads for every chunk.
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && UsableCores() > 1) {
    try {
      out.writer = std::make_unique<BackgroundWriter>(fd);
    } catch (const std::system_error&) {
      // No second thread to be had: the file is written in turn.
    }
  }
}

bool OpenChartFile(OutputFile& out, const std::string& path) {
  // The system follows the links to an existing file (also those of /proc,
  // such as /dev/stdout, which name no path).
  int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno != ENOENT) return false;
  struct stat info{};
  if (fd >= 0 && fstat(fd, &info) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return false;
  }
  if (fd >= 0 && !S_ISREG(info.st_mode)) {
    // A device or a named pipe with a reader: written as it is.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      const int error = errno;
      close(fd);
      errno = error;
      return false;
    }
    AttachOutputFile(out, fd);
    return true;
  }
  if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);

  // Where the file lies: the path of the file opened, as the system knows
  // it, or for a new one the path its links lead to.
  std::string final_path;
  if (fd >= 0) {
    char target[PATH_MAX];
    const ssize_t n = readlink(DescriptorPath(fd).c_str(), target, sizeof target);
    if (n > 0 && static_cast<size_t>(n) < sizeof target) final_path.assign(target, static_cast<size_t>(n));
  }
  if (final_path.empty() || final_path[0] != '/') final_path = FollowLinks(path);
  const size_t slash = final_path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : final_path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? final_path : final_path.substr(slash + 1);

  // The program's own standard output or error named as a file (o=/dev/stdout
  // with output to a file) is written in place, where the screen's record
  // goes too.
  bool in_place = false;
  for (int standard = STDOUT_FILENO; standard <= STDERR_FILENO && fd >= 0; ++standard) {
    struct stat stream;
    if (fstat(standard, &stream) == 0 && SameFile(stream, info)) in_place = true;
  }

  OutputFile file;
  file.folder_fd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  file.file_name = name;
  file.replaced_fd = fd;
  const int temporary =
      file.folder_fd < 0 || name.empty() || in_place ? -1 : MakeTemporaryFile(file);
  if (temporary < 0) {
    const int error = errno;
    file.replaced_fd = -1;  // kept open: it may be written in place
    CloseFileParts(file);
    if (fd < 0) {
      errno = error;
      return false;
    }
    // A file in a folder that takes no new file is written in place. It is
    // emptied only when the chart's first bytes go out, so that a chart that
    // is never written leaves it as it was. A file that is empty already is
    // left alone: emptying it anyway changes nothing in it, but makes ext4
    // write the whole chart out when the file is closed, as it does for a
    // file replaced by truncating it.
    AttachOutputFile(out, fd);
    out.file_name = name;
    out.empty_first = info.st_size != 0;
    return true;
  }
  AttachOutputFile(out, temporary);
  out.temporary = true;
  out.folder_fd = file.folder_fd;
  out.file_name = std::move(file.file_name);
  out.replaced_fd = file.replaced_fd;
  out.temporary_name = std::move(file.temporary_name);
  return true;
}

std::optional<FileIdentity> OutputTargetIdentity(const OutputFile& out) {
  if (out.kind != OutputFile::Kind::kFile) return std::nullopt;
  const int fd = out.temporary ? out.replaced_fd : out.fd;
  struct stat info;
  if (fd < 0 || fstat(fd, &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

int ReadReplacedFile(const OutputFile& out) {
  if (out.kind != OutputFile::Kind::kFile) return -1;
  const int held = out.temporary ? out.replaced_fd : out.fd;
  struct stat want, got;
  if (held < 0 || fstat(held, &want) != 0 || !S_ISREG(want.st_mode)) return -1;
  // The held file itself, opened again for reading; where /proc is missing,
  // the name it had, so long as that is still the same file.
  int fd = open(DescriptorPath(held).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && out.folder_fd >= 0)
    fd = openat(out.folder_fd, out.file_name.c_str(),
                O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0 && (fstat(fd, &got) != 0 || !SameFile(want, got))) CloseIfOpen(fd);
  return fd;
}

void DiscardOutput(OutputFile& out) noexcept {
  out.writer.reset();
  if (out.kind == OutputFile::Kind::kSpooler && out.spooler_pid >= 0) {
    CloseIfOpen(out.fd);
    WaitForSpooler(out.spooler_pid);
  }
  if (out.kind == OutputFile::Kind::kFile || out.kind == OutputFile::Kind::kSpooler)
    CloseIfOpen(out.fd);
  CloseIfOpen(out.spooler_errors);
  CloseFileParts(out);
  out.buffer.clear();
  out.kind = OutputFile::Kind::kClosed;
  out.fd = -1;
  out.spooler_pid = -1;
  out.spooler_arguments.clear();
}

bool OpenSpooler(OutputFile& out, const std::vector<std::string>& arguments, bool to_utf8) {
  if (arguments.empty() || !FoundOnPath(arguments[0])) return false;
  out = OutputFile{};
  out.kind = OutputFile::Kind::kSpooler;
  out.spooler_arguments = arguments;
  out.to_utf8 = to_utf8;
  out.buffer.reserve(kOutputChunkSize);
  return true;
}

bool StartSpooler(OutputFile& out, const std::vector<std::string>& arguments, bool to_utf8) {
  pid_t pid = -1;
  int fd = -1, errors_fd = -1;
  if (!SpawnSpooler(arguments, pid, fd, errors_fd)) return false;
  out = OutputFile{};
  out.kind = OutputFile::Kind::kSpooler;
  out.fd = fd;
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
  // A file written in place is emptied first, so its own blocks count; the
  // old file a temporary one replaces keeps its blocks while the chart is
  // written.
  return uint64_t{space.f_bavail} * space.f_frsize + uint64_t(info.st_blocks) * 512;
}

void WriteOutput(OutputFile& out, std::string_view bytes) {
  if (!out.to_utf8) return WriteOutputRaw(out, bytes);
  const size_t before = out.buffer.size();
  AppendChartTextUtf8(out.buffer, bytes);
  out.position += out.buffer.size() - before;
  if (out.buffer.size() >= kOutputChunkSize || out.kind == OutputFile::Kind::kDiscard)
    FlushOutput(out);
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
  if (out.kind == OutputFile::Kind::kDiscard) {
    out.position += bytes.size();
    return;
  }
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
        if (n <= 0) WriteFailed(out, "cannot write the chart output", n < 0 ? errno : EIO);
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
      if (out.buffer.empty()) break;
      StartWaitingSpooler(out);
      if (out.empty_first) {
        if (ftruncate(out.fd, 0) != 0) WriteFailed(out, "cannot empty the chart output", errno);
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
      if (!ok) WriteFailed(out, "cannot write the chart output", error);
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
  const bool nothing_written = out.position == 0 && out.buffer.empty();
  if (nothing_written && (out.temporary || !out.spooler_arguments.empty())) return DiscardOutput(out);
  FlushOutput(out);
  WaitForWriter(out);
  out.writer.reset();
  if (out.temporary) {
    struct stat info;
    if (fstat(out.fd, &info) != 0 || !PublishTemporary(out, static_cast<uint64_t>(info.st_size))) {
      const int error = errno;
      DiscardOutput(out);
      out.failed = true;
      CheckInterrupt();
      RuntimeError(kStatusWriteError, std::string("cannot write the chart output: ") +
                                          std::strerror(error));
    }
    CloseFileParts(out);
  }
  const OutputFile::Kind kind = out.kind;
  const int fd = out.fd;
  const pid_t pid = out.spooler_pid;
  out.kind = OutputFile::Kind::kClosed;
  out.fd = -1;
  out.spooler_pid = -1;
  if (kind == OutputFile::Kind::kFile) {
    if (!CloseDescriptor(fd)) WriteFailed(out, "cannot close the chart output", errno);
  } else if (kind == OutputFile::Kind::kSpooler) {
    bool closed = CloseDescriptor(fd);
    int error = errno;
    bool spooled = WaitForSpooler(pid);
    if (!closed) WriteFailed(out, "cannot close the chart output", error);
    if (!spooled) SpoolerFailed(out.spooler_errors);
    TakeSpoolerMessage(out.spooler_errors);
  }
}

void SalvageOutput(OutputFile& out) noexcept {
  try {
    switch (out.kind) {
      case OutputFile::Kind::kFile:
      case OutputFile::Kind::kSpooler: {
        // The chunk the writer thread has in hand goes first; a write of
        // it that failed is a failure of the output, as any other.
        int error = 0;
        if (out.writer != nullptr && !out.writer->Wait(out.buffer, error)) out.failed = true;
        const bool nothing_written = out.position == 0 && out.buffer.empty();
        const bool waiting_spooler = !out.spooler_arguments.empty();
        // Nothing of a chart whose output failed, or of none, takes the
        // place of what was there; a spooler is not started for a run that
        // was interrupted (the signal reached it too).
        if (out.failed || (nothing_written && (out.temporary || waiting_spooler)) ||
            (waiting_spooler && PendingInterrupt() != 0)) {
          DiscardOutput(out);
          break;
        }
        StartWaitingSpooler(out);
        // After a Ctrl-C a pipe or the spooler still gets what it takes at
        // once, but nothing waits for a reader; a file takes it all.
        if (PendingInterrupt() != 0) fcntl(out.fd, F_SETFL, fcntl(out.fd, F_GETFL) | O_NONBLOCK);
        if (out.empty_first && !out.buffer.empty() && ftruncate(out.fd, 0) != 0) out.buffer.clear();
        size_t written = 0;
        const bool whole = WriteAll(out.fd, out.buffer, written, {});
        struct stat info;
        if (out.temporary && whole && fstat(out.fd, &info) == 0)
          PublishTemporary(out, static_cast<uint64_t>(info.st_size));
        CloseFileParts(out);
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
    DiscardOutput(out);
  }
  out.writer.reset();
  out.buffer.clear();
  out.kind = OutputFile::Kind::kClosed;
  out.fd = -1;
  out.spooler_pid = -1;
  out.spooler_errors = -1;
  out.spooler_arguments.clear();
}
