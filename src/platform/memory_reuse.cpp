#include "platform/memory_reuse.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

void KeepFreedMemory() {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
  // By default a block of 128 KB or more is mapped on its own and unmapped
  // when freed, and the free end of the heap is trimmed: the next table then
  // takes new pages. Blocks up to the largest threshold the library allows
  // (32 MB) come from the heap instead, and the heap is not trimmed; a
  // larger block, such as a large file's index, is still mapped on its own.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
}
