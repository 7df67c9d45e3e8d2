// Large tables in memory of their own, in large pages where the system gives them.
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

// A large table lies in memory of its own, starting at a large page and in
// large pages where the system gives them; a small one comes from the heap.
// Both hold what is written, and a vector grows in them as in any memory.
TEST(MemoryPages, TablesInLargePagesHoldWhatIsWritten) {
  constexpr size_t kLarge = size_t{2} << 20;
  std::vector<uint32_t, LargePageAllocator<uint32_t>> table;
  table.reserve(3 * kLarge / sizeof(uint32_t));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(table.data()) % kLarge, 0u);
  for (uint32_t i = 0; i < 4 * kLarge / sizeof(uint32_t); ++i) table.push_back(i * 3);
  for (uint32_t i = 0; i < table.size(); i += 1000) ASSERT_EQ(table[i], i * 3) << i;
  std::vector<uint8_t, LargePageAllocator<uint8_t>> small(100, 7);
  EXPECT_EQ(small[99], 7);
  const auto ranges = LargePageRanges();
  if (ranges.empty()) GTEST_SKIP() << "this system gives no large pages (madvise refused)";
  const auto data = reinterpret_cast<uintptr_t>(table.data());
  size_t inside = 0;
  for (const auto& [from, to] : ranges)
    if (from < data + table.capacity() * 4 && to > data) inside += to - from;
  EXPECT_GE(inside, table.size() * 4);
}

}  // namespace
