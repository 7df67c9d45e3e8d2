#include "platform/worker_thread.h"

#include <signal.h>

namespace {

// Raised by the thread's own instructions: blocked, the system would end the
// program at once instead of running their handlers.
constexpr int kFaultSignals[] = {SIGBUS, SIGSEGV, SIGFPE, SIGILL, SIGTRAP};

}  // namespace

std::thread StartWorkerThread(std::function<void()> work) {
  // The new thread inherits the mask it is started with.
  sigset_t sent, previous;
  sigfillset(&sent);
  for (int fault : kFaultSignals) sigdelset(&sent, fault);
  pthread_sigmask(SIG_BLOCK, &sent, &previous);
  std::thread thread;
  try {
    thread = std::thread(std::move(work));
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    throw;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return thread;
}
