// A thread that works beside the program's own, the two kept on two cores
// while it runs: left to itself, the system starts a new thread on its
// parent's core, and the two may share that core for some tens of
// milliseconds, longer than the work. Signals sent to the program (Ctrl-C and the others that end it,
// SIGCONT, SIGWINCH) are blocked in it, so that they reach the program's
// thread, which alone looks at them and is woken by them; a fault (the
// SIGBUS of a mapped page the file lost) still goes to the thread that
// faulted.
#pragma once

#include <pthread.h>
#include <sched.h>

#include <functional>

// The cores the program may run on.
int UsableCores();

class WorkerThread {
 public:
  // Starts `work` (which must not throw) on another core than the calling
  // thread's, when the program may use another, and keeps the calling
  // thread on its own core until the worker is joined: else the system
  // moves it, now and then to a core that was idle and runs slowly at
  // first. Throws std::system_error when the system has no thread to give.
  explicit WorkerThread(std::function<void()> work);
  // Waits for the work to end, as Join does.
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Waits for the work to end; the calling thread may then go to any of its
  // cores again.
  void Join();

 private:
  static void* Run(void* self);

  std::function<void()> work_;
  pthread_t thread_{};
  bool running_ = false;  // not yet joined
  cpu_set_t caller_cores_;
  bool caller_kept_ = false;
};
