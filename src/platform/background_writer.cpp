/*
 * Passes chunks of output to one worker thread; busy_, under the mutex, tells whose chunk_ is.
 * Wait must come before each Pass, which swaps into chunk_ without looking at busy_.
 */
#include "platform/background_writer.h"

#include <cerrno>

#include "platform/write_all.h"

// thread_ is declared last, so the members Run uses exist before it starts.
BackgroundWriter::BackgroundWriter(int fd) : fd_(fd), thread_([this] { Run(); }) {}

BackgroundWriter::~BackgroundWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.Join();
}

bool BackgroundWriter::Wait(std::string& buffer, int& error) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !busy_; });
  if (error_ == 0) return true;
  error = error_;
  error_ = 0;
  buffer.insert(0, chunk_);
  chunk_.clear();
  return false;
}

void BackgroundWriter::Pass(std::string& buffer) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    chunk_.swap(buffer);
    busy_ = true;
  }
  buffer.clear();
  changed_.notify_all();
}

void BackgroundWriter::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // A chunk in hand is written before the thread ends.
    changed_.wait(lock, [this] { return busy_ || stopping_; });
    if (!busy_) return;
    // Unlocked for the slow write; busy_, still set, keeps chunk_ the thread's.
    lock.unlock();
    size_t written = 0;
    const bool ok = WriteAll(fd_, chunk_, written, {});
    const int error = errno;
    lock.lock();
    chunk_.erase(0, written);
    error_ = ok ? 0 : error;
    busy_ = false;
    changed_.notify_all();
  }
}
