#include "platform/worker_thread.h"

#include <pthread.h>
#include <signal.h>

#include <utility>

namespace {

// Raised by the thread's own instructions: blocked, the system would end the
// program at once instead of running their handlers.
constexpr int kFaultSignals[] = {SIGBUS, SIGSEGV, SIGFPE, SIGILL, SIGTRAP};

// Started with every signal sent to the program blocked: a new thread
// inherits the mask it is started with.
std::thread StartWithSignalsBlocked(std::function<void()> work) {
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

}  // namespace

int UsableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) != 0) return 1;
  return CPU_COUNT(&cores);
}

WorkerThread::WorkerThread(std::function<void()> work) {
  CPU_ZERO(&cores_);
  const int core = sched_getcpu();
  const bool two = core >= 0 && sched_getaffinity(0, sizeof cores_, &cores_) == 0 &&
                   CPU_ISSET(core, &cores_) && CPU_COUNT(&cores_) > 1;
  thread_ = StartWithSignalsBlocked(std::move(work));
  if (!two) return;
  // Only hints: where they fail, the threads run wherever they are put. The
  // new thread is moved at once, mostly before it has run at all.
  cpu_set_t others = cores_;
  CPU_CLR(core, &others);
  pthread_setaffinity_np(thread_.native_handle(), sizeof others, &others);
  cpu_set_t own;
  CPU_ZERO(&own);
  CPU_SET(core, &own);
  kept_ = sched_setaffinity(0, sizeof own, &own) == 0;
}

WorkerThread::~WorkerThread() { Join(); }

void WorkerThread::Join() {
  if (thread_.joinable()) thread_.join();
  if (kept_) sched_setaffinity(0, sizeof cores_, &cores_);
  kept_ = false;
}
