// Writing a whole buffer: every byte through a pipe that takes only part of
// it at a time, and a descriptor that would block either waited on (the
// terminal) or given up (the salvage of the chart output, which makes it
// non-blocking so as not to wait).
#include "platform/write_all.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>

namespace {

// Far more than a pipe holds, numbered so that a lost or doubled byte shows.
std::string Numbered(size_t size) {
  std::string text;
  for (size_t i = 0; text.size() < size; ++i) text += std::to_string(i) + ",";
  text.resize(size);
  return text;
}

std::string ReadAll(int fd) {
  std::string got;
  char chunk[4096];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) return got;
    got.append(chunk, static_cast<size_t>(n));
  }
}

struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    for (int fd : fds)
      if (fd >= 0) close(fd);
  }
  void CloseWriteEnd() {
    close(fds[1]);
    fds[1] = -1;
  }
};

TEST(WriteAllTest, EveryByteInOrderThroughAPipe) {
  const std::string data = Numbered(1 << 20);
  for (bool wait : {false, true}) {
    SCOPED_TRACE(wait ? "waiting when blocked" : "giving up when blocked");
    Pipe p;
    std::string got;
    std::thread reader([&] { got = ReadAll(p.fds[0]); });
    size_t written = 0;
    EXPECT_TRUE(WriteAll(p.fds[1], data, written, {.wait_when_blocked = wait}));
    EXPECT_EQ(written, data.size());
    p.CloseWriteEnd();
    reader.join();
    EXPECT_EQ(got, data);
  }
}

TEST(WriteAllTest, ANonBlockingDescriptorIsWaitedOnOnlyWhenAskedTo) {
  const std::string data = Numbered(1 << 20);
  {
    SCOPED_TRACE("given up");
    Pipe p;
    ASSERT_EQ(fcntl(p.fds[1], F_SETFL, O_NONBLOCK), 0);
    size_t written = 0;
    EXPECT_FALSE(WriteAll(p.fds[1], data, written, {}));
    EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);
    // What the pipe took is counted.
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, data.size());
  }
  {
    SCOPED_TRACE("waited on");
    Pipe p;
    ASSERT_EQ(fcntl(p.fds[1], F_SETFL, O_NONBLOCK), 0);
    std::string got;
    std::thread reader([&] { got = ReadAll(p.fds[0]); });
    size_t written = 0;
    EXPECT_TRUE(WriteAll(p.fds[1], data, written, {.wait_when_blocked = true}));
    EXPECT_EQ(written, data.size());
    p.CloseWriteEnd();
    reader.join();
    EXPECT_EQ(got, data);
  }
}

TEST(WriteAllTest, AClosedReaderIsAFailure) {
  Pipe p;
  close(p.fds[0]);
  p.fds[0] = -1;
  signal(SIGPIPE, SIG_IGN);
  size_t written = 1;
  EXPECT_FALSE(WriteAll(p.fds[1], "text", written, {.wait_when_blocked = true}));
  EXPECT_EQ(errno, EPIPE);
  EXPECT_EQ(written, 0u);
}

}  // namespace
