#include "platform/memory_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace {

// Blocks of less than this come from the heap; larger ones are mapped on
// their own (the largest threshold the library allows).
constexpr size_t kHeapBlocksBelow = size_t{32} << 20;

// The large pages the system can give, where it has them (x86-64, ARM64
// with 4 KB pages).
constexpr uintptr_t kLargePageSize = uintptr_t{2} << 20;

void WholePagesAdvice(const void* begin, const void* end, uintptr_t page, int advice) {
  const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + page - 1) & ~(page - 1);
  const uintptr_t last = reinterpret_cast<uintptr_t>(end) & ~(page - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, advice);
}

}  // namespace

void KeepFreedMemory() {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD) && defined(M_ARENA_MAX)
  // By default a block of 128 KB or more is mapped on its own and unmapped
  // when freed, and the free end of the heap is trimmed: the next table then
  // takes new pages. Blocks up to the largest threshold the library allows
  // (32 MB) come from the heap instead, and the heap is not trimmed; a
  // larger block, such as a large file's index, is still mapped on its own.
  mallopt(M_MMAP_THRESHOLD, kHeapBlocksBelow);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  // One heap for every thread, so that what one frees another can have.
  mallopt(M_ARENA_MAX, 1);
#endif
}

void AdviseWholePages(const void* begin, const void* end, int advice) {
  static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  WholePagesAdvice(begin, end, page, advice);
}

void PreferLargePages(const void* begin, const void* end) {
#ifdef MADV_HUGEPAGE
  // Only whole large pages: the memory around them keeps its small pages.
  WholePagesAdvice(begin, end, kLargePageSize, MADV_HUGEPAGE);
#else
  (void)begin, (void)end;
#endif
}
