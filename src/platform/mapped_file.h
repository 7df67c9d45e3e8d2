// A file's bytes mapped into memory read-only, shared with the system's file
// cache instead of copied out of it: a large database is in memory at once,
// at no cost of its own.
//
// A mapped file cut short by another program while it is mapped would kill
// the reader of a page it lost (SIGBUS). Instead, from that read on the whole
// mapping reads as zeros and is marked as having lost pages, so that the
// reader can end with its read error as a read past the end of the file does.
// A file changed in place (rewritten, zeroed in part) keeps its pages but
// not what they held: the mapping looks at the file's size and modification
// time when asked, and tells the reader that the file changed.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ctime>

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

  // Maps the first `size` bytes of the open file `fd` (any earlier mapping
  // is given up first), read in at once when `read_in` (else in small pages,
  // each when first read or by ReadIn). False, with nothing mapped, when the
  // system refuses or `size` is 0; the caller then reads the file instead.
  bool Map(int fd, size_t size, bool read_in = true);

  // True once a page of the file was gone when it was read (asked after
  // every record read, so kept in line).
  bool LostPages() const { return lost_ != nullptr && lost_->load(std::memory_order_relaxed); }

  // True once pages were lost or the file's size or modification time is no
  // longer what it was when it was mapped (a call to the system: asked now
  // and then, not after every read).
  bool FileChanged() const;

  // Gives the whole pages of the mapping from `begin` to `end` back to the
  // system: they take no memory until read again, when they are read from
  // the file anew. For a file read once from start to end.
  static void GiveBack(const uint8_t* begin, const uint8_t* end);
  // Reads the whole pages of the mapping from `begin` to `end` in now, in
  // one call, instead of a fault at a time as they are first read. Where
  // they cannot be (a page lost, an old system), they are read when first
  // read.
  static void ReadIn(const uint8_t* begin, const uint8_t* end);

 private:
  void Unmap();

  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  int guard_ = -1;  // its entry in the table the SIGBUS handler looks in
  const std::atomic<bool>* lost_ = nullptr;  // that entry's mark of lost pages
  // The file, kept open to be looked at, and what it was when mapped.
  int watched_ = -1;
  uint64_t watched_size_ = 0;
  struct timespec watched_time_ {};
};
