// The text a picture is composed in before it goes to the output: appends
// of short pieces, millions of them in a large chart, each a copy and one
// check for room.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// Pieces copied one after another to `at`, in room made for all of them
// at once (SvgText::Room), so that none needs a check for room of its own;
// each returns where the next goes.
template <size_t N>
inline char* Put(char* at, const char (&literal)[N]) {
  std::memcpy(at, literal, N - 1);
  return at + (N - 1);
}
inline char* Put(char* at, std::string_view piece) {
  std::memcpy(at, piece.data(), piece.size());
  return at + piece.size();
}
inline char* Put(char* at, char ch) {
  *at = ch;
  return at + 1;
}

class SvgText {
 public:
  void operator+=(std::string_view piece) {
    if (used_ + piece.size() > buffer_.size()) Grow(piece.size());
    std::memcpy(buffer_.data() + used_, piece.data(), piece.size());
    used_ += piece.size();
  }
  // A string literal: its length is known when compiled, so its copy is a
  // few moves instead of a call.
  template <size_t N>
  void operator+=(const char (&literal)[N]) {
    constexpr size_t kLength = N - 1;
    if (used_ + kLength > buffer_.size()) Grow(kLength);
    std::memcpy(buffer_.data() + used_, literal, kLength);
    used_ += kLength;
  }
  void operator+=(char ch) {
    if (used_ + 1 > buffer_.size()) Grow(1);
    buffer_[used_++] = ch;
  }
  void operator+=(const SvgText& other) { *this += other.view(); }
  // Room for `most` bytes at the end, to be written through the pointer;
  // Wrote then takes the first `bytes` of them into the text.
  char* Room(size_t most) {
    if (used_ + most > buffer_.size()) Grow(most);
    return buffer_.data() + used_;
  }
  void Wrote(size_t bytes) { used_ += bytes; }

  size_t size() const { return used_; }
  bool empty() const { return used_ == 0; }
  void clear() { used_ = 0; }
  std::string_view view() const { return {buffer_.data(), used_}; }
  void Reserve(size_t bytes) {
    room_ = std::max(room_, bytes);
    if (buffer_.size() < bytes) buffer_.resize(bytes);
  }
  // The text as a string to be taken over; Reset makes room again after.
  std::string& Finish() {
    buffer_.resize(used_);
    return buffer_;
  }
  // The room reserved, not the whole of a string that grew once: each byte
  // of it is filled with zeros first.
  void Reset() {
    buffer_.resize(room_);
    used_ = 0;
  }

 private:
  void Grow(size_t more) { buffer_.resize((used_ + more) * 2); }

  std::string buffer_;  // its whole size is room; the first used_ bytes are the text
  size_t used_ = 0;
  size_t room_ = 0;  // as reserved
};
