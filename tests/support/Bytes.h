// Byte-order reads and writes for tests that build replies and read
// requests as byte vectors: the program's helpers (core/ByteOrder.h) on
// pointers, and on vectors an indexed read and an appending write of the
// same names.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/ByteOrder.h"

using byteorder::Be16;
using byteorder::Be32;
using byteorder::Le16;
using byteorder::Le32;
using byteorder::PutBe16;
using byteorder::PutBe32;
using byteorder::PutLe16;
using byteorder::PutLe32;

inline uint16_t Le16(const std::vector<uint8_t>& b, std::size_t at) { return Le16(&b.at(at + 1) - 1); }
inline uint16_t Be16(const std::vector<uint8_t>& b, std::size_t at) { return Be16(&b.at(at + 1) - 1); }
inline uint32_t Le32(const std::vector<uint8_t>& b, std::size_t at) { return Le32(&b.at(at + 3) - 3); }
inline uint32_t Be32(const std::vector<uint8_t>& b, std::size_t at) { return Be32(&b.at(at + 3) - 3); }

namespace testbytes {
template <std::size_t N, void (*Put)(uint8_t*, uint32_t)>
void Append(std::vector<uint8_t>& b, uint32_t v) {
  // Grown first and written in place: inserting into an empty vector trips
  // a false overflow warning of the optimiser.
  const std::size_t at = b.size();
  b.resize(at + N);
  Put(b.data() + at, v);
}

// The parts one after the other.
inline std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> b;
  for (const std::vector<uint8_t>& p : parts) b.insert(b.end(), p.begin(), p.end());
  return b;
}
// `n` bytes counting up from `first`.
inline std::vector<uint8_t> Seq(std::size_t n, uint8_t first) {
  std::vector<uint8_t> b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(first + i);
  return b;
}
}  // namespace testbytes

// Appends the number to b.
inline void PutLe16(std::vector<uint8_t>& b, uint32_t v) { testbytes::Append<2, &byteorder::PutLe16>(b, v); }
inline void PutLe32(std::vector<uint8_t>& b, uint32_t v) { testbytes::Append<4, &byteorder::PutLe32>(b, v); }
inline void PutBe16(std::vector<uint8_t>& b, uint32_t v) { testbytes::Append<2, &byteorder::PutBe16>(b, v); }
inline void PutBe32(std::vector<uint8_t>& b, uint32_t v) { testbytes::Append<4, &byteorder::PutBe32>(b, v); }
