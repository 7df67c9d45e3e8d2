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
TEST(WorkerThread, RunsTwoPiecesOfWorkAtOnceAndHandsOnWhatTheyThrow) {
  SecondThread second;
  std::thread::id here_on, there_on;
  second.RunAtOnce([&] { here_on = std::this_thread::get_id(); },
                   [&] { there_on = std::this_thread::get_id(); });
  EXPECT_EQ(here_on, std::this_thread::get_id());
  EXPECT_NE(there_on, std::thread::id()) << "the second piece ran";
  EXPECT_NE(there_on, here_on);

  EXPECT_THROW(second.RunAtOnce([] {}, [] { throw std::runtime_error("there"); }),
               std::runtime_error);

  // The calling thread's piece fails first; the other still ends before
  // the exception leaves, as it may use what the caller holds.
  std::atomic<bool> there_ended{false};
  try {
    second.RunAtOnce([] { throw std::logic_error("here"); },
                     [&] {
                       std::this_thread::sleep_for(std::chrono::milliseconds(20));
                       there_ended = true;
                     });
    ADD_FAILURE() << "nothing thrown";
  } catch (const std::logic_error&) {
    EXPECT_TRUE(there_ended);
  }
}

// One second thread for many pieces in turn: the same thread each time, not
// the caller's, awake or woken; each piece sees what the caller wrote before
// it, and the caller what it wrote; after a piece that throws the next still
// runs.
TEST(WorkerThread, SecondThreadTakesPieceAfterPieceAndLivesThroughWhatTheyThrow) {
  SecondThread second;
  ASSERT_TRUE(second.running());
  std::thread::id first_there;
  second.RunAtOnce([] {}, [&] { first_there = std::this_thread::get_id(); });
  EXPECT_NE(first_there, std::this_thread::get_id());
  // What the caller wrote before is seen there, and what was written there
  // is seen once the piece is done (ThreadSanitizer sees no race).
  std::vector<int> here_wrote, there_wrote;
  for (int piece = 0; piece < 200; ++piece) {
    const int given = 3 * piece;
    std::thread::id there_on;
    second.RunAtOnce([&] { here_wrote.push_back(piece); },
                     [&] {
                       there_on = std::this_thread::get_id();
                       there_wrote.push_back(given);
                     });
    ASSERT_EQ(there_on, first_there) << piece;
    ASSERT_EQ(there_wrote.size(), static_cast<size_t>(piece) + 1);
    ASSERT_EQ(there_wrote.back(), given);
    ASSERT_EQ(here_wrote.back(), piece);
    if (piece % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));  // it sleeps
  }

  EXPECT_THROW(second.RunAtOnce([] {}, [] { throw std::runtime_error("there"); }),
               std::runtime_error);
  EXPECT_THROW(second.RunAtOnce([] { throw std::logic_error("here"); }, [] {}), std::logic_error);
  bool ran = false;
  second.RunAtOnce([] {}, [&] { ran = true; });
  EXPECT_TRUE(ran);
}

}  // namespace
