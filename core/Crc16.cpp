/*
 * Computes the reflected 16-bit CRC byte by byte from two 256-entry tables, built and checked at
 * compile time. Each function copies the caller's two-byte state into locals, runs Step over data
 * or padding, and stores it back, so a CRC can be taken in pieces if they come in order with the
 * same state.
 */
#include "core/Crc16.h"

#include <array>

namespace {

// The byte-wise tables: for an index i, A holds the new low byte (to be
// XORed with the old high byte) and B the new high byte.
struct Tables {
  std::array<uint8_t, 256> A{};
  std::array<uint8_t, 256> B{};
};

constexpr Tables BuildTables() {
  Tables t;
  for (unsigned i = 0; i < 256; ++i) {
    uint16_t crc = static_cast<uint16_t>(i);
    // For i = 1 the first shift gives 0xA001 and the eighth 0xC0C1, hence A[1] = 0xC1 and B[1] =
    // 0xC0.
    for (int b = 0; b < 8; ++b) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    t.A[i] = static_cast<uint8_t>(crc & 0xFF);
    t.B[i] = static_cast<uint8_t>(crc >> 8);
  }
  return t;
}

constexpr Tables kT = BuildTables();
static_assert(kT.A[0] == 0x00 && kT.A[1] == 0xC1 && kT.A[2] == 0x81 && kT.A[3] == 0x40 && kT.A[4] == 0x01 &&
              kT.A[5] == 0xC0 && kT.A[6] == 0x80 && kT.A[7] == 0x41);
static_assert(kT.B[0] == 0x00 && kT.B[1] == 0xC0 && kT.B[2] == 0xC1 && kT.B[3] == 0x01 && kT.B[4] == 0xC3 &&
              kT.B[5] == 0x03 && kT.B[6] == 0x02 && kT.B[7] == 0xC2);

inline void Step(uint8_t& lo, uint8_t& hi, uint8_t byte) {
  const uint8_t idx = static_cast<uint8_t>(byte ^ lo);
  // Needs the old hi, so it must run before hi is replaced.
  lo = static_cast<uint8_t>(kT.A[idx] ^ hi);
  hi = kT.B[idx];
}

}  // namespace

uint16_t Crc16ModbusContinue(const void* data, std::size_t n, uint8_t state[2]) {
  const auto* p = static_cast<const uint8_t*>(data);
  uint8_t lo = state[0], hi = state[1];
  for (std::size_t i = 0; i < n; ++i) Step(lo, hi, p[i]);
  state[0] = lo;
  state[1] = hi;
  return static_cast<uint16_t>(lo | (hi << 8));
}

uint16_t Crc16Modbus(const void* data, std::size_t n) {
  uint8_t state[2] = {0xFF, 0xFF};
  return Crc16ModbusContinue(data, n, state);
}

uint16_t Crc16ModbusPadFF(uint32_t count, uint8_t state[2]) {
  uint8_t lo = state[0], hi = state[1];
  // From FF FF the first padding byte gives index 0 and leaves the state FF 00.
  for (uint32_t i = 0; i < count; ++i) Step(lo, hi, 0xFF);
  state[0] = lo;
  state[1] = hi;
  return static_cast<uint16_t>(lo | (hi << 8));
}
