#include "platform/worker_thread.h"

#include <sched.h>
#include <signal.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace {

// Raised by the thread's own instructions: blocked, the system would end the
// program at once instead of running their handlers.
constexpr int kFaultSignals[] = {SIGBUS, SIGSEGV, SIGFPE, SIGILL, SIGTRAP};

// The calling thread's cores and the one it is on; false when it has no
// other.
bool CoresOfCaller(cpu_set_t& cores, int& core) {
  CPU_ZERO(&cores);
  core = sched_getcpu();
  return core >= 0 && sched_getaffinity(0, sizeof cores, &cores) == 0 &&
         CPU_ISSET(core, &cores) && CPU_COUNT(&cores) > 1;
}

}  // namespace

int UsableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) != 0) return 1;
  return CPU_COUNT(&cores);
}

WorkerThread::WorkerThread(std::function<void()> work) : work_(std::move(work)) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // Only hints: where they fail, the threads run wherever they are put.
  int core = -1;
  bool elsewhere = false;
  if (CoresOfCaller(caller_cores_, core)) {
    cpu_set_t others = caller_cores_;
    CPU_CLR(core, &others);
    elsewhere = pthread_attr_setaffinity_np(&attributes, sizeof others, &others) == 0;
    if (elsewhere) {
      cpu_set_t own;
      CPU_ZERO(&own);
      CPU_SET(core, &own);
      caller_kept_ = sched_setaffinity(0, sizeof own, &own) == 0;
    }
  }
  // The new thread starts with the signal mask of the thread that starts it.
  sigset_t sent, previous;
  sigfillset(&sent);
  for (int fault : kFaultSignals) sigdelset(&sent, fault);
  pthread_sigmask(SIG_BLOCK, &sent, &previous);
  int error = pthread_create(&thread_, &attributes, Run, this);
  // Cores the system takes for none: wherever it is put, then.
  if (error == EINVAL && elsewhere) error = pthread_create(&thread_, nullptr, Run, this);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    Join();  // gives the caller its cores back
    throw std::system_error(error, std::generic_category(), "no thread to give");
  }
  running_ = true;
}

WorkerThread::~WorkerThread() { Join(); }

void* WorkerThread::Run(void* self) {
  static_cast<WorkerThread*>(self)->work_();
  return nullptr;
}

void WorkerThread::Join() {
  if (running_) pthread_join(thread_, nullptr);
  running_ = false;
  if (caller_kept_) sched_setaffinity(0, sizeof caller_cores_, &caller_cores_);
  caller_kept_ = false;
}
