// A worker thread: on another core than the program's thread while it runs,
// the program's thread let go to any core again once it is joined; the
// signals sent to the program blocked in it, the faults not.
#include "platform/worker_thread.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>

namespace {

bool SameCores(const cpu_set_t& a, const cpu_set_t& b) { return CPU_EQUAL(&a, &b) != 0; }

TEST(WorkerThread, RunsOnAnotherCoreAndGivesTheCallerItsCoresBack) {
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
  // While it ran, the caller was kept on one core and the worker off it.
  ASSERT_EQ(CPU_COUNT(&caller_cores), 1);
  int caller_core = 0;
  while (!CPU_ISSET(caller_core, &caller_cores)) ++caller_core;
  EXPECT_FALSE(CPU_ISSET(caller_core, &worker_cores));
  EXPECT_NE(worker_core, caller_core);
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

}  // namespace
