// A reader over the bytes of one reply that cannot run past their end.
// Fields are pulled in order (u8, le16, be32, bytes(n) ...); a read that
// does not fit sets a failure flag that sticks: it and every later read
// answer zeros (or an empty span) and move nothing. A reply handler reads
// all its fields into locals first, checks failed() once, and only then
// writes its records, so a reply too short for what it announces changes
// nothing.
//
// The cursor only borrows the bytes; it lives on the stack of one handler.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "core/ByteOrder.h"

class ByteCursor {
 public:
  ByteCursor(const uint8_t* data, std::size_t length) : p_(data), n_(data ? length : 0) {}
  explicit ByteCursor(std::span<const uint8_t> bytes) : ByteCursor(bytes.data(), bytes.size()) {}

  uint8_t u8() {
    const uint8_t* q = take(1);
    return q ? q[0] : 0;
  }
  uint16_t le16() {
    const uint8_t* q = take(2);
    return q ? byteorder::Le16(q) : 0;
  }
  uint16_t be16() {
    const uint8_t* q = take(2);
    return q ? byteorder::Be16(q) : 0;
  }
  uint32_t le32() {
    const uint8_t* q = take(4);
    return q ? byteorder::Le32(q) : 0;
  }
  uint32_t be32() {
    const uint8_t* q = take(4);
    return q ? byteorder::Be32(q) : 0;
  }
  // The next n bytes, or an empty span when they are not all there.
  std::span<const uint8_t> bytes(std::size_t n) {
    const uint8_t* q = take(n);
    return q ? std::span<const uint8_t>(q, n) : std::span<const uint8_t>();
  }
  // The next n bytes copied to dst; zeros when they are not all there.
  void copy(void* dst, std::size_t n) {
    const uint8_t* q = take(n);
    if (q) {
      std::memcpy(dst, q, n);
    } else if (n) {
      std::memset(dst, 0, n);
    }
  }
  void skip(std::size_t n) { take(n); }
  // Everything not read yet (empty once failed).
  std::span<const uint8_t> rest() { return bytes(remaining()); }

  std::size_t remaining() const { return failed_ ? 0 : n_ - pos_; }
  std::size_t position() const { return pos_; }
  bool failed() const { return failed_; }
  bool ok() const { return !failed_; }

 private:
  const uint8_t* take(std::size_t k) {
    if (failed_ || k > n_ - pos_) {
      failed_ = true;
      return nullptr;
    }
    const uint8_t* q = p_ + pos_;
    pos_ += k;
    return q;
  }

  const uint8_t* p_;
  std::size_t n_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

// Ends a handler's reading: true when every field was there; otherwise
// the reply is counted on shortCount (a line's ReplyCounters::Short).
inline bool ReadWhole(const ByteCursor& c, std::atomic<uint32_t>& shortCount) {
  if (c.ok()) return true;
  shortCount.fetch_add(1, std::memory_order_relaxed);
  return false;
}
