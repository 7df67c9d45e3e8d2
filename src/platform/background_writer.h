// A second thread that writes the chart output to a regular file while the
// chart goes on: the output is passed on in large chunks, and the one just
// passed is written while the next is filled. A regular file never waits for
// a reader, so waiting for the thread is waiting for the disk alone; pipes
// and the spooler are written in turn, where a Ctrl-C can stop a write that
// waits.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>

#include "platform/worker_thread.h"

class BackgroundWriter {
 public:
  // Starts the thread for `fd` (which stays the caller's) as a worker thread,
  // so that Ctrl-C and the other signals reach the program's thread.
  // Throws std::system_error when the system has no thread to give.
  explicit BackgroundWriter(int fd);
  // Waits for the chunk in hand to be written, then ends the thread.
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Waits until the chunk passed before is written. False when its write
  // failed: what did not go out is then put in front of `buffer` (so that
  // nothing is written twice or lost) and `error` tells why.
  bool Wait(std::string& buffer, int& error);
  // Passes `buffer` on to be written (after Wait); it comes back empty.
  void Pass(std::string& buffer);

 private:
  void Run();

  const int fd_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string chunk_;  // the thread's while `busy_`
  bool busy_ = false;
  bool stopping_ = false;
  int error_ = 0;
  WorkerThread thread_;
};
