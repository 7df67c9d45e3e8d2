// A worker thread: started on another core than the program's thread, which
// keeps its own core meanwhile and gets its cores back when the worker is
// joined; the signals sent to the program blocked in it, the faults not.
#include "platform/worker_thread.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

bool SameCores(const cpu_set_t& a, const cpu_set_t& b) { return CPU_EQUAL(&a, &b) != 0; }

TEST(WorkerThread, KeepsItAndTheCallerOnTwoCoresAndGivesTheCallerItsCoresBack) {
  if (UsableCores() < 2) GTEST_SKIP() << "the program may use one core only here";
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  int worker_core = -1;
  cpu_set_t worker_cores, caller_cores;
  {
    WorkerThread worker([&] {
      worker_core = sched_getcpu();
      sched_getaffinity(0, sizeof worker_cores, &worker_cores);
    });
    sched_getaffinity(0, sizeof caller_cores, &caller_cores);
    worker.Join();
  }
  // From its start the worker may use every core but the caller's, which
  // the caller alone may use meanwhile.
  ASSERT_EQ(CPU_COUNT(&caller_cores), 1);
  EXPECT_EQ(CPU_COUNT(&worker_cores), CPU_COUNT(&before) - 1);
  EXPECT_TRUE(CPU_ISSET(worker_core, &worker_cores));
  CPU_OR(&caller_cores, &caller_cores, &worker_cores);
  EXPECT_TRUE(SameCores(before, caller_cores));
  cpu_set_t after;
  ASSERT_EQ(sched_getaffinity(0, sizeof after, &after), 0);
  EXPECT_TRUE(SameCores(before, after));
}

TEST(WorkerThread, BlocksTheSignalsSentToTheProgramButNotTheFaults) {
  sigset_t mask;
  sigemptyset(&mask);
  WorkerThread worker([&] { pthread_sigmask(SIG_BLOCK, nullptr, &mask); });
  worker.Join();
  for (int sent : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCONT, SIGWINCH})
    EXPECT_EQ(sigismember(&mask, sent), 1) << sent;
  for (int fault : {SIGBUS, SIGSEGV, SIGFPE, SIGILL})
    EXPECT_EQ(sigismember(&mask, fault), 0) << fault;
  // The caller's own mask is as it was.
  sigset_t own;
  pthread_sigmask(SIG_BLOCK, nullptr, &own);
  EXPECT_EQ(sigismember(&own, SIGINT), 0);
}

// Two pieces of work at once: each on its own thread, both done on return,
// and what either throws thrown on once both have ended.
}  // namespace
