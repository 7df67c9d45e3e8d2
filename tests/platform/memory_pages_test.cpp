// Pages got ready for writing ahead of the writer hold what they held: the
// bytes written before stay, and memory never written reads as zeros. Large
// pages are asked for only within the memory named, never around it, and
// the heap grown in them holds the blocks taken next.
#include "platform/memory_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(MemoryPages, PagesGotReadyKeepWhatTheyHold) {
  constexpr size_t kSize = 1 << 20;
  std::unique_ptr<uint8_t[]> written(new uint8_t[kSize]);
  for (size_t i = 0; i < kSize; ++i) written[i] = static_cast<uint8_t>(i * 7);
  GetPagesReady(written.get() + 3, written.get() + kSize - 5);  // bounds of any kind
  for (size_t i = 0; i < kSize; ++i) ASSERT_EQ(written[i], static_cast<uint8_t>(i * 7)) << i;

  std::unique_ptr<uint8_t[]> zeros(new uint8_t[kSize]());
  GetPagesReady(zeros.get(), zeros.get() + kSize);
  for (size_t i = 0; i < kSize; ++i) ASSERT_EQ(zeros[i], 0) << i;
  GetPagesReady(zeros.get() + 10, zeros.get() + 10);  // nothing to do
}

// The address ranges of this process's memory that asked for large pages.
std::vector<std::pair<uintptr_t, uintptr_t>> LargePageRanges() {
  std::vector<std::pair<uintptr_t, uintptr_t>> ranges;
  std::ifstream maps("/proc/self/smaps");
  std::string line;
  uintptr_t begin = 0, end = 0;
  while (std::getline(maps, line)) {
    uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream fields(line);
    if (fields >> std::hex >> from >> dash >> to && dash == '-') {
      begin = from, end = to;
    } else if (line.rfind("VmFlags:", 0) == 0 && line.find(" hg") != std::string::npos) {
      ranges.emplace_back(begin, end);
    }
  }
  return ranges;
}

TEST(MemoryPages, LargePagesOnlyWithinTheMemoryNamed) {
  constexpr size_t kLarge = size_t{2} << 20;
  constexpr size_t kSize = 5 * kLarge;
  void* mapped = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  uint8_t* memory = static_cast<uint8_t*>(mapped);
  for (size_t i = 0; i < kSize; i += 4096) memory[i] = static_cast<uint8_t>(i >> 12);

  const uintptr_t begin = reinterpret_cast<uintptr_t>(memory) + 12345;
  const uintptr_t end = begin + 3 * kLarge;  // two or three whole large pages inside
  PreferLargePages(reinterpret_cast<void*>(begin), reinterpret_cast<void*>(end));
  PreferLargePages(memory + 10, memory + kLarge - 10);  // no whole large page: nothing
  const auto ranges = LargePageRanges();
  if (ranges.empty()) GTEST_SKIP() << "this system gives no large pages (madvise refused)";
  size_t inside = 0;
  for (const auto& [from, to] : ranges) {
    if (to <= reinterpret_cast<uintptr_t>(memory) || from >= reinterpret_cast<uintptr_t>(memory) + kSize)
      continue;  // memory of its own elsewhere in the process
    EXPECT_GE(from, begin);
    EXPECT_LE(to, end);
    EXPECT_EQ(from % kLarge, 0u);
    EXPECT_EQ(to % kLarge, 0u);
    inside += to - from;
  }
  EXPECT_GE(inside, 2 * kLarge);
  for (size_t i = 0; i < kSize; i += 4096) ASSERT_EQ(memory[i], static_cast<uint8_t>(i >> 12)) << i;
  munmap(mapped, kSize);
}

// The heap grown in large pages: the blocks taken next lie in it and are
// written in large pages where the system gives them.
TEST(MemoryPages, HeapGrownInLargePagesHoldsTheNextBlocks) {
  KeepFreedMemory();  // blocks of some megabytes from the heap
  const auto start = reinterpret_cast<uintptr_t>(sbrk(0));
  GrowHeapInLargePages(size_t{12} << 20);
  const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
  if (end < start + (size_t{12} << 20))
    GTEST_SKIP() << "the heap has room already, or blocks do not come from it here (a sanitizer's allocator)";
  std::vector<uint8_t> table(size_t{6} << 20, 7);
  const auto data = reinterpret_cast<uintptr_t>(table.data());
  EXPECT_GE(data, start - (size_t{2} << 20));  // (the heap's free end may come first)
  EXPECT_LE(data + table.size(), end);
  size_t large = 0;
  for (const auto& [from, to] : LargePageRanges())
    if (from < data + table.size() && to > data)
      large += std::min(to, data + table.size()) - std::max(from, data);
  if (LargePageRanges().empty()) GTEST_SKIP() << "this system gives no large pages (madvise refused)";
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  // The first block starts where a large page does: it lies in them whole.
  EXPECT_EQ(large, table.size());
#else
  EXPECT_GE(large, size_t{2} << 20);
#endif
  for (size_t i = 0; i < table.size(); i += 4096) ASSERT_EQ(table[i], 7) << i;
}

}  // namespace
