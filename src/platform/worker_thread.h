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

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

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

// A worker thread kept for several pieces of work in turn, each run beside
// one of the calling thread's. On a virtual machine starting a thread takes
// a few hundred microseconds, and a core left idle is slow to wake: a piece
// is handed to a thread that is running already, which looks for the next
// for a moment after each before it sleeps.
class SecondThread {
 public:
  // Starts the thread, as a WorkerThread; without one (the system has none
  // to give) the pieces are done in turn on the calling thread.
  SecondThread();
  // Waits for the thread to end.
  ~SecondThread();
  SecondThread(const SecondThread&) = delete;
  SecondThread& operator=(const SecondThread&) = delete;

  bool running() const { return thread_.has_value(); }
  // Runs `here` on the calling thread and `there` on the second thread at
  // once, and returns when both are done; both here, one after the other,
  // without a thread. An exception of either is thrown on, `here`'s first.
  void RunAtOnce(const std::function<void()>& here, const std::function<void()>& there);

 private:
  void Serve();

  const std::function<void()>* there_ = nullptr;
  std::exception_ptr failed_there_;
  std::atomic<uint32_t> given_{0};  // pieces handed over, counted
  std::atomic<uint32_t> done_{0};   // pieces done, counted
  bool ending_ = false;             // told with the last count given
  std::optional<WorkerThread> thread_;
};
