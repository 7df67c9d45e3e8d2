/*
 * Repeats write on the unsent rest until all is out or a failure ends the loop, `rules` deciding
 * about signals and full descriptors; a separate check polls a pipe for a lost reader.
 */
#include "platform/write_all.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/interrupt.h"

bool WriteAll(int fd, std::string_view data, size_t& written, WriteAllRules rules) {
  written = 0;
  while (written < data.size()) {
    if (rules.stop_on_interrupt && PendingInterrupt() != 0) {
      errno = EINTR;
      return false;
    }
    ssize_t n = write(fd, data.data() + written, data.size() - written);
    if (n > 0) {
      written += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && rules.wait_when_blocked) {
      pollfd p{fd, POLLOUT, 0};
      // The result is not needed: the next write reports any error.
      poll(&p, 1, -1);
    } else {
      // A write that returns 0 sets no errno.
      if (n == 0) errno = EIO;
      return false;
    }
  }
  return true;
}

bool ReaderHasGone(int fd) {
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISFIFO(info.st_mode)) return errno == EPIPE;
  pollfd p{fd, POLLOUT, 0};
  return poll(&p, 1, 0) == 1 && (p.revents & POLLERR) != 0;
}
