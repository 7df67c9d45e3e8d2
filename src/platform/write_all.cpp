#include "platform/write_all.h"

#include <unistd.h>

#include <cerrno>

#include "platform/interrupt.h"

bool WriteAll(int fd, std::string_view data, size_t& written, bool stop_on_interrupt) {
  written = 0;
  while (written < data.size()) {
    if (stop_on_interrupt && PendingInterrupt() != 0) {
      errno = EINTR;
      return false;
    }
    ssize_t n = write(fd, data.data() + written, data.size() - written);
    if (n > 0) {
      written += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      if (n == 0) errno = EIO;
      return false;
    }
  }
  return true;
}
