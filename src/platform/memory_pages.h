// How the program's memory is taken from the system. Every page of memory
// that is new to the process costs about as much as reading a few kilobytes
// of a GEDCOM file: the system has to find, clear and account for it, and
// take it back when it is freed; a large page (2 MB) costs about as much as
// a few small ones. The large tables of a GEDCOM import lie in memory of
// their own, in large pages; the heap keeps what is freed for what is
// allocated next.
#pragma once

#include <cstddef>

// Keeps freed memory in the process for the next allocation, large blocks
// included, instead of handing it back to the system at once. Memory that
// was never used is not taken. Called once, at the start.
void KeepFreedMemory();

// Gives the system `advice` (an madvise advice) for the whole pages from
// `begin` to `end`, where there are any; what it answers is no error.
void AdviseWholePages(const void* begin, const void* end, int advice);

// Memory for a large table that is kept: a block of some megabytes or more
// is mapped on its own, starting at a large page and asking for large pages
// before any of it is written, so that it is written in a few page faults
// instead of thousands; a smaller one comes from the heap. Throws
// std::bad_alloc when there is no memory.
void* AllocateInLargePages(size_t bytes);
void FreeInLargePages(void* block, size_t bytes);

// The allocator of such tables, for std::vector.
template <typename T>
struct LargePageAllocator {
  using value_type = T;
  LargePageAllocator() = default;
  template <typename U>
  LargePageAllocator(const LargePageAllocator<U>&) {}
  T* allocate(size_t count) { return static_cast<T*>(AllocateInLargePages(count * sizeof(T))); }
  void deallocate(T* block, size_t count) { FreeInLargePages(block, count * sizeof(T)); }
  bool operator==(const LargePageAllocator&) const { return true; }
};
