// A file mapped into memory, and what becomes of it when another program
// cuts the file short: the lost pages read as zeros and say so, where a
// plain mapping would kill the reader with SIGBUS.
#include "platform/mapped_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "support/run_korva.h"

namespace {

constexpr size_t kPage = 4096;

// A file of `pages` pages, each filled with its number plus one.
std::string PagedFile(const std::string& tag, size_t pages) {
  std::string bytes;
  for (size_t p = 0; p < pages; ++p) bytes.append(kPage, static_cast<char>(p + 1));
  const std::string path = MakeTempDir(tag) + "/FILE";
  WriteFile(path, bytes);
  return path;
}

bool MapPath(const std::string& path, size_t size, MappedFile& mapping, bool read_in = true) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const bool mapped = mapping.Map(fd, size, read_in);
  close(fd);  // the mapping outlives the descriptor
  return mapped;
}

TEST(MappedFileTest, HoldsTheFileAndMovesWithItsOwner) {
  const std::string path = PagedFile("mapped", 3);
  MappedFile mapping;
  ASSERT_TRUE(MapPath(path, 3 * kPage, mapping));
  ASSERT_EQ(mapping.size(), 3 * kPage);
  EXPECT_EQ(mapping.data()[0], 1);
  EXPECT_EQ(mapping.data()[3 * kPage - 1], 3);
  MappedFile moved = std::move(mapping);
  EXPECT_EQ(mapping.data(), nullptr);
  EXPECT_EQ(moved.data()[kPage], 2);
  EXPECT_FALSE(moved.LostPages());

  MappedFile empty;
  EXPECT_FALSE(MapPath(path, 0, empty)) << "nothing to map: the file is read instead";
  EXPECT_EQ(empty.data(), nullptr);
}

TEST(MappedFileTest, PagesCutOffReadAsZerosAndAreReportedOnlyForTheirMapping) {
  const std::string path = PagedFile("mapped-cut", 4);
  const std::string other_path = PagedFile("mapped-kept", 2);
  MappedFile mapping, other;
  ASSERT_TRUE(MapPath(path, 4 * kPage, mapping));
  ASSERT_TRUE(MapPath(other_path, 2 * kPage, other));

  ASSERT_EQ(truncate(path.c_str(), kPage), 0);  // pages 2 to 4 gone
  EXPECT_EQ(mapping.data()[0], 1) << "a page still in the file reads as before";
  EXPECT_FALSE(mapping.LostPages());
  EXPECT_EQ(mapping.data()[2 * kPage], 0) << "a lost page reads as zeros, without SIGBUS";
  EXPECT_TRUE(mapping.LostPages());
  EXPECT_EQ(mapping.data()[3 * kPage + 7], 0);

  EXPECT_EQ(other.data()[kPage], 2);
  EXPECT_FALSE(other.LostPages());

  // A mapping made afresh starts without lost pages.
  ASSERT_TRUE(MapPath(path, kPage, mapping));
  EXPECT_EQ(mapping.data()[kPage - 1], 1);
  EXPECT_FALSE(mapping.LostPages());
}

// A mapping read in as it is read: reading pages in ahead changes nothing
// of what they hold, and pages cut off stay to be found by the read itself.
TEST(MappedFileTest, PagesReadInAheadReadAsTheFileAndLostOnesAreStillFound) {
  const std::string path = PagedFile("mapped-ahead", 4);
  MappedFile mapping;
  ASSERT_TRUE(MapPath(path, 4 * kPage, mapping, /*read_in=*/false));
  const uint8_t* bytes = mapping.data();
  MappedFile::ReadIn(bytes + 10, bytes + 2 * kPage + 1);  // a range of any bounds
  EXPECT_EQ(bytes[kPage + 5], 2);
  EXPECT_EQ(bytes[2 * kPage], 3);

  ASSERT_EQ(truncate(path.c_str(), kPage), 0);
  MappedFile::ReadIn(bytes, bytes + 4 * kPage);  // pages 2 to 4 cannot be read in
  EXPECT_FALSE(mapping.LostPages()) << "reading in ahead is no read";
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[3 * kPage], 0) << "a lost page reads as zeros, without SIGBUS";
  EXPECT_TRUE(mapping.LostPages());
}

// A file changed in place by another program keeps its pages but not what
// they held: the mapping tells by the file's size and modification time,
// each asked when looked at, and a move keeps what it watches.
TEST(MappedFileTest, TellsAFileChangedSinceItWasMapped) {
  struct Case {
    const char* label;
    void (*change)(const std::string& path);
  };
  const Case cases[] = {
      {"rewritten in place",
       [](const std::string& path) {
         const int fd = open(path.c_str(), O_WRONLY);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(pwrite(fd, "\0\0\0\0", 4, 100), 4);
         close(fd);
       }},
      {"grown", [](const std::string& path) { ASSERT_EQ(truncate(path.c_str(), 5 * kPage), 0); }},
      {"cut short", [](const std::string& path) { ASSERT_EQ(truncate(path.c_str(), kPage), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = PagedFile("changed", 3);
    MappedFile mapping;
    ASSERT_TRUE(MapPath(path, 3 * kPage, mapping));
    EXPECT_FALSE(mapping.FileChanged());
    // A later modification time than the one the file was written with.
    usleep(20000);
    c.change(path);
    MappedFile moved = std::move(mapping);
    EXPECT_TRUE(moved.FileChanged());
    EXPECT_FALSE(mapping.FileChanged());  // nothing mapped any more
  }
}

}  // namespace
