/*
 * Starts the built program as a child process joined to the test by three pipes, and offers
 * helpers for test directories and whole files. RunScripted fills in options and hands them to
 * RunKorva, which forks, feeds and drains the pipes in one poll loop, reaps the child and then has
 * its screen text split into lines. MakeTempDir adds each directory to one process-wide list, and
 * an exit handler registered on the list's first use walks it to delete them.
 */
#include "support/run_korva.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// The directories this test program made, removed when it ends, so that a
// run of the suite leaves nothing behind in the temporary directory.
// KORVA_KEEP_TEST_DIRS=1 keeps them, to look at after a failure. Only the
// process that made them removes them: a forked child that exits does not.
struct MadeDirectories {
  std::mutex mutex;
  std::vector<std::string> paths;
  pid_t owner = getpid();
};

// The list is allocated once and not deleted, so it still exists when the exit handler runs,
// whatever order static objects are destroyed in.
MadeDirectories& Made() {
  static MadeDirectories* made = [] {
    auto* directories = new MadeDirectories;
    std::atexit([] {
      MadeDirectories& made = Made();
      const char* keep = std::getenv("KORVA_KEEP_TEST_DIRS");
      // Unset, empty or starting with 0 means remove: "0" removes, "1" and "yes" keep.
      if (getpid() != made.owner || (keep != nullptr && *keep != '\0' && *keep != '0')) return;
      std::lock_guard<std::mutex> lock(made.mutex);
      for (const std::string& path : made.paths) {
        // A folder a test left without write access is opened up first.
        const std::string command = "chmod -R u+rwx '" + path + "' 2>/dev/null; rm -rf '" + path + "'";
        if (std::system(command.c_str()) != 0) {}
      }
    });
    return directories;
  }();
  return *made;
}

// A final newline adds no empty line: "a\nb\n" and "a\nb" both give two lines, and an empty screen
// gives none.
void SplitLines(KorvaRun& run) {
  std::istringstream in(run.screen);
  std::string line;
  while (std::getline(in, line)) run.lines.push_back(line);
}

}  // namespace

// Throws when a pipe or the fork fails. A program that cannot be started shows up as exit status
// 127 instead.
KorvaRun RunKorva(const KorvaOptions& options) {
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe(in_pipe) || pipe(out_pipe) || pipe(err_pipe)) throw std::runtime_error("pipe");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    if (options.close_input) {
      close(0);
    } else {
      dup2(in_pipe[0], 0);
    }
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    // An input write end left open in the child would keep it from ever seeing the end of its own
    // input.
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
      close(fd);
    // _exit leaves out the exit handlers and the buffered output copied from the parent.
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) _exit(127);
    unsetenv("NO_COLOR");
    unsetenv("KORVA_DRIVE_C");
    setenv("TERM", "dumb", 1);
    // Applied after the defaults above, so a test can still set TERM or NO_COLOR itself.
    for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(KORVA_BINARY));
    for (const auto& arg : options.args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(KORVA_BINARY, argv.data());
    _exit(127);
  }
  // If the parent kept the output write ends, its reads would never reach end of file and the loop
  // would run until the deadline.
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);

  // Feed the input, collect both outputs, all without blocking on one.
  signal(SIGPIPE, SIG_IGN);
  KorvaRun run;
  size_t written = 0;
  int in_fd = in_pipe[1];
  if (options.input.empty()) {
    close(in_fd);
    in_fd = -1;
  } else {
    // POLLOUT promises room for some bytes, not for the whole input. A blocking write of a long
    // text could stall here while the child waits for its output to be read.
    fcntl(in_fd, F_SETFL, O_NONBLOCK);
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout_seconds);
  int open_outputs = 2;
  char buffer[65536];
  while (open_outputs > 0) {
    pollfd fds[3] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}, {in_fd, POLLOUT, 0}};
    int count = in_fd >= 0 ? 3 : 2;
    // Wakes after 200 ms at the latest, so the deadline is checked even when the child is silent.
    int ready = poll(fds, count, 200);
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      run.errors += "[test: killed after timeout]";
      break;
    }
    if (ready <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      // A hang-up is read too: bytes may still be in the pipe, and read returns 0 once they are
      // used up.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(fds[i].fd);
        if (i == 0) out_pipe[0] = -1; else err_pipe[0] = -1;
        --open_outputs;
      } else {
        (i == 0 ? run.screen : run.errors).append(buffer, n);
      }
    }
    if (in_fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t n = write(in_fd, options.input.data() + written, options.input.size() - written);
      if (n > 0) written += n;
      // A write fails when the child no longer has its input open, for instance; the rest of the
      // input is then dropped.
      if (n < 0 || written == options.input.size()) {
        close(in_fd);
        in_fd = -1;
      }
    }
  }
  if (in_fd >= 0) close(in_fd);
  if (out_pipe[0] >= 0) close(out_pipe[0]);
  if (err_pipe[0] >= 0) close(err_pipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  SplitLines(run);
  return run;
}

KorvaRun RunScripted(const std::string& directory, std::vector<std::string> args) {
  KorvaOptions options;
  options.directory = directory;
  options.args = std::move(args);
  options.close_input = true;
  return RunKorva(options);
}

// Process id and counter keep names apart between test programs and between calls, as in
// korva-test-1234-0-tag; rm clears a leftover of the same name. The path is put in single quotes
// for the shell, so it must not contain one.
std::string MakeTempDir(const std::string& tag) {
  static std::atomic<int> counter{0};
  const char* base = std::getenv("TMPDIR");
  std::string dir = std::string(base && *base ? base : "/tmp") + "/korva-test-" +
                    std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + tag;
  std::string command = "rm -rf '" + dir + "'";
  if (std::system(command.c_str()) != 0 || mkdir(dir.c_str(), 0755) != 0)
    throw std::runtime_error("cannot make " + dir);
  MadeDirectories& made = Made();
  std::lock_guard<std::mutex> lock(made.mutex);
  made.paths.push_back(dir);
  return dir;
}

// A file that cannot be opened reads as "", which callers polling for a file rely on.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}
