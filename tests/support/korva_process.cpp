/*
 * Runs the korva binary as a child process and collects how it ended. StartKorva forks, and only
 * the child redirects its streams, changes directory and adjusts its environment before execv, so
 * the test program keeps its own. WaitForKorva is to be called once for a process, because waitpid
 * reaps the child and its status cannot be read again.
 */
#include "support/korva_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

KorvaProcess StartKorva(const std::string& directory, const std::vector<std::string>& args) {
  KorvaProcess process;
  process.screen_path = directory + "/korva-screen.out";
  process.errors_path = directory + "/korva-errors.out";
  std::vector<std::string> argv_text = {KORVA_BINARY};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers reach into argv_text, which must stay unchanged until execv has used them.
  for (std::string& arg : argv_text) argv.push_back(arg.data());
  argv.push_back(nullptr);
  process.pid = fork();
  if (process.pid < 0) throw std::runtime_error("fork");
  if (process.pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(process.screen_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(process.errors_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The files are opened before chdir, so that a relative `directory` is resolved only once.
    // _exit skips the exit handlers copied from the test program.
    if (in < 0 || out < 0 || err < 0 || chdir(directory.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // The default actions, whatever the test program set up.
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) signal(signal_number, SIG_DFL);
    unsetenv("NO_COLOR");
    unsetenv("KORVA_DRIVE_C");
    setenv("TERM", "dumb", 1);
    execv(KORVA_BINARY, argv.data());
    _exit(127);
  }
  return process;
}

KorvaEnd WaitForKorva(const KorvaProcess& process, int timeout_seconds) {
  KorvaEnd end;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  int status = 0;
  while (waitpid(process.pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(process.pid, SIGKILL);
      // This wait reaps the killed child. Had it ended just before the kill, `status` holds its
      // own ending although timed_out is set.
      waitpid(process.pid, &status, 0);
      end.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (WIFEXITED(status)) end.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) {
    end.signal = WTERMSIG(status);
    end.core_dumped = WCOREDUMP(status);
  }
  return end;
}
