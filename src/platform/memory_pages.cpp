#include "platform/memory_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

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

namespace {

// From this size on a block is mapped on its own, in large pages: the
// whole of the last large page is taken once it is written, which costs
// less than a page fault for each of its small pages.
constexpr size_t kMappedFrom = kLargePageSize / 4;

size_t InLargePages(size_t bytes) { return (bytes + kLargePageSize - 1) & ~(kLargePageSize - 1); }

}  // namespace

void* AllocateInLargePages(size_t bytes) {
  if (bytes < kMappedFrom) return ::operator new(bytes);
  // Mapped a large page longer, then cut to start where one does.
  const size_t size = InLargePages(bytes);
  void* mapped = mmap(nullptr, size + kLargePageSize, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto begin = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t start = (begin + kLargePageSize - 1) & ~(kLargePageSize - 1);
  if (start > begin) munmap(mapped, start - begin);
  const uintptr_t end = begin + size + kLargePageSize;
  if (end > start + size) munmap(reinterpret_cast<void*>(start + size), end - start - size);
#ifdef MADV_HUGEPAGE
  madvise(reinterpret_cast<void*>(start), size, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<void*>(start);
}

void FreeInLargePages(void* block, size_t bytes) {
  if (block == nullptr) return;
  if (bytes < kMappedFrom) {
    ::operator delete(block);
    return;
  }
  munmap(block, InLargePages(bytes));
}
