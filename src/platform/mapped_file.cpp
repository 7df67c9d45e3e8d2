#include "platform/mapped_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <utility>

#include "platform/memory_pages.h"

namespace {

// The mappings the SIGBUS handler stands in for, found by address. Like the
// Ctrl-C flag this is state shared with a signal handler, so it has to be
// global; a few entries are plenty (the program maps one database), and a
// file that finds the table full is read instead of mapped.
struct GuardedRange {
  std::atomic<uintptr_t> begin{0};
  std::atomic<uintptr_t> end{0};
  std::atomic<bool> lost{false};
};
constexpr int kGuardedRanges = 8;
GuardedRange g_guarded[kGuardedRanges];
struct sigaction g_previous_bus_action;
std::atomic<bool> g_handler_installed{false};

// A fault in a guarded mapping: anonymous zero pages take the place of the
// whole mapping, so that the read that faulted, and every one after it,
// finds bytes, and the reader, which looks at `lost` after each read, ends
// the program in order. Any other SIGBUS gets the action there was before.
extern "C" void OnBusError(int signal_number, siginfo_t* info, void* context) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(info->si_addr);
  if (info->si_code > 0) {  // raised by a fault, not sent
    for (GuardedRange& range : g_guarded) {
      const uintptr_t begin = range.begin.load(), end = range.end.load();
      if (begin == 0 || at < begin || at >= end) continue;
      mmap(reinterpret_cast<void*>(begin), end - begin, PROT_READ,
           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
      range.lost.store(true);
      return;
    }
  }
  if ((g_previous_bus_action.sa_flags & SA_SIGINFO) != 0) {
    g_previous_bus_action.sa_sigaction(signal_number, info, context);
    return;
  }
  // Not ours: the earlier action, met again when the faulting read repeats
  // (a signal that was sent is sent again).
  sigaction(SIGBUS, &g_previous_bus_action, nullptr);
  if (info->si_code <= 0) raise(signal_number);
}

void InstallBusErrorHandler() {
  if (g_handler_installed.exchange(true)) return;
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO;
  sigaction(SIGBUS, &action, &g_previous_bus_action);
}

// Entries are taken and freed only where a database is opened and given up,
// in the program's main thread; the handler, which may run at any moment,
// looks at an entry only once its begin is set.
int TakeGuardedRange(const uint8_t* data, size_t size) {
  for (int k = 0; k < kGuardedRanges; ++k) {
    GuardedRange& range = g_guarded[k];
    if (range.begin.load() != 0) continue;
    const uintptr_t begin = reinterpret_cast<uintptr_t>(data);
    range.lost.store(false);
    range.end.store(begin + size);
    range.begin.store(begin);
    return k;
  }
  return -1;
}

}  // namespace

MappedFile::~MappedFile() { Unmap(); }

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      guard_(std::exchange(other.guard_, -1)),
      lost_(std::exchange(other.lost_, nullptr)),
      watched_(std::exchange(other.watched_, -1)),
      watched_size_(other.watched_size_),
      watched_time_(other.watched_time_) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Unmap();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    guard_ = std::exchange(other.guard_, -1);
    lost_ = std::exchange(other.lost_, nullptr);
    watched_ = std::exchange(other.watched_, -1);
    watched_size_ = other.watched_size_;
    watched_time_ = other.watched_time_;
  }
  return *this;
}

bool MappedFile::Map(int fd, size_t size, bool read_in) {
  Unmap();
  if (size == 0) return false;
  InstallBusErrorHandler();
  void* memory = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | (read_in ? MAP_POPULATE : 0), fd, 0);
  if (memory == MAP_FAILED) return false;
  // A file read in as it is read is mapped in small pages: a file the system
  // holds in large pages (one written a moment ago) would otherwise be mapped
  // two megabytes at a time, read in long before it is read, and kept until
  // given back whole.
  if (!read_in) madvise(memory, size, MADV_NOHUGEPAGE);
  const uint8_t* data = static_cast<const uint8_t*>(memory);
  const int guard = TakeGuardedRange(data, size);
  if (guard < 0) {
    munmap(memory, size);
    return false;
  }
  data_ = data;
  size_ = size;
  guard_ = guard;
  lost_ = &g_guarded[guard].lost;
  struct stat info;
  if (fstat(fd, &info) == 0) {
    watched_ = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    watched_size_ = static_cast<uint64_t>(info.st_size);
    watched_time_ = info.st_mtim;
  }
  return true;
}

bool MappedFile::FileChanged() const {
  if (LostPages()) return true;
  struct stat info;
  if (watched_ < 0 || fstat(watched_, &info) != 0) return false;
  return static_cast<uint64_t>(info.st_size) != watched_size_ ||
         info.st_mtim.tv_sec != watched_time_.tv_sec ||
         info.st_mtim.tv_nsec != watched_time_.tv_nsec;
}

void MappedFile::Unmap() {
  if (data_ == nullptr) return;
  if (guard_ >= 0) g_guarded[guard_].begin.store(0);
  munmap(const_cast<uint8_t*>(data_), size_);
  if (watched_ >= 0) close(watched_);
  watched_ = -1;
  data_ = nullptr;
  size_ = 0;
  guard_ = -1;
  lost_ = nullptr;
}

void MappedFile::GiveBack(const uint8_t* begin, const uint8_t* end) {
  // A read-only mapping of a file: its pages are the file's, never lost.
  AdviseWholePages(begin, end, MADV_DONTNEED);
}

void MappedFile::ReadIn(const uint8_t* begin, const uint8_t* end) {
#ifdef MADV_POPULATE_READ
  // (Pages partly outside are read when first read.) A failure is no error:
  // the pages are then read as they are met.
  AdviseWholePages(begin, end, MADV_POPULATE_READ);
#else
  (void)begin, (void)end;
#endif
}
