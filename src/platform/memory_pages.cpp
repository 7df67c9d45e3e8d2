#include "platform/memory_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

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
  // One heap for every thread, so that what one frees another can have
  // (the threads allocate little besides their tables).
  mallopt(M_ARENA_MAX, 1);
#endif
}

void AdviseWholePages(const void* begin, const void* end, int advice) {
  static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  WholePagesAdvice(begin, end, page, advice);
}

void GetPagesReady(const void* begin, const void* end) {
#ifdef MADV_POPULATE_WRITE
  AdviseWholePages(begin, end, MADV_POPULATE_WRITE);
#else
  (void)begin, (void)end;
#endif
}

void PreferLargePages(const void* begin, const void* end) {
#ifdef MADV_HUGEPAGE
  // Only whole large pages: the memory around them keeps its small pages.
  WholePagesAdvice(begin, end, kLargePageSize, MADV_HUGEPAGE);
#else
  (void)begin, (void)end;
#endif
}

void GrowHeapInLargePages(size_t bytes) {
#if defined(M_MMAP_THRESHOLD) && defined(MADV_HUGEPAGE)
  // What the heap grows by lies beyond its end.
  auto from = reinterpret_cast<uintptr_t>(sbrk(0));
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  // The free end (the library's top chunk, `keepcost` long) is taken up to
  // the next large page by a block kept for good and never written, so that
  // the tables start where a large page can, not in the small pages before
  // it (some hundreds of page faults). A block of n bytes there takes n + 8
  // rounded up to 16, from 16 bytes before its memory. Where the block is
  // not there (another allocator, a sanitizer's), it is given back.
  const uintptr_t free_end = from - mallinfo2().keepcost;
  const uintptr_t boundary = (free_end + 64 + kLargePageSize - 1) & ~(kLargePageSize - 1);
  void* volatile kept = std::malloc(boundary - free_end - 24);
  if (reinterpret_cast<uintptr_t>(kept) == free_end + 16) {
    from = boundary;
  } else {
    std::free(kept);
  }
#endif
  // A block taken and freed at once leaves the heap grown, as the heap is
  // not trimmed; the heap's new end is then where the block ended. (The
  // pointers are volatile, so that the blocks are not optimised away.)
  void* volatile block = std::malloc(std::min(bytes, kHeapBlocksBelow - (size_t{1} << 20)));
  if (block == nullptr) return;
  std::free(block);
  PreferLargePages(reinterpret_cast<const void*>(from), sbrk(0));
#else
  (void)bytes;
#endif
}
