// Pages got ready for writing ahead of the writer hold what they held: the
// bytes written before stay, and memory never written reads as zeros.
#include "platform/memory_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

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

}  // namespace
