/*
 * Checks the Modbus CRC-16 against known values, then checks that feeding data in pieces, or
 * padding with FF, gives the same result as the plain calculation. The pieces share a two-byte
 * state, low byte first, which starts at FF FF and is updated by each call.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/Crc16.h"

namespace {

TEST(Crc16, CheckValueAndKnownFrames) {
  EXPECT_EQ(Crc16Modbus("123456789", 9), 0x4B37);
  EXPECT_EQ(Crc16Modbus("", 0), 0xFFFF);
  const uint8_t poll[2] = {0x04, 0x00};
  EXPECT_EQ(Crc16Modbus(poll, 2), 0x7003);
  // Sent low byte first, the CRC over the whole frame is 0.
  const uint8_t frame[4] = {0x04, 0x00, 0x03, 0x70};
  EXPECT_EQ(Crc16Modbus(frame, 4), 0);
  // A classic Modbus request: 01 03 00 00 00 0A -> C5 CD.
  const uint8_t req[6] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A};
  EXPECT_EQ(Crc16Modbus(req, 6), 0xCDC5);
}

TEST(Crc16, ContinuingOverPiecesEqualsOneCall) {
  std::vector<uint8_t> data(1000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37 + 11);
  const uint16_t whole = Crc16Modbus(data.data(), data.size());
  // Cuts at 0 and 1000 make one piece empty, which must leave the state as it was.
  for (std::size_t cut : {0u, 1u, 333u, 999u, 1000u}) {
    uint8_t state[2] = {0xFF, 0xFF};
    Crc16ModbusContinue(data.data(), cut, state);
    const uint16_t r = Crc16ModbusContinue(data.data() + cut, data.size() - cut, state);
    EXPECT_EQ(r, whole) << cut;
    EXPECT_EQ(state[0] | (state[1] << 8), whole) << cut;
  }
}

TEST(Crc16, PaddingWithFFEqualsFeedingFFBytes) {
  for (uint32_t count : {0u, 1u, 3u, 256u}) {
    // Both ways start from the same state, deliberately not FF FF, as padding follows data already
    // fed.
    uint8_t a[2] = {0x12, 0x34};
    uint8_t b[2] = {0x12, 0x34};
    std::vector<uint8_t> ff(count, 0xFF);
    const uint16_t viaPad = Crc16ModbusPadFF(count, a);
    const uint16_t viaData = Crc16ModbusContinue(ff.data(), ff.size(), b);
    EXPECT_EQ(viaPad, viaData) << count;
    EXPECT_EQ(std::memcmp(a, b, 2), 0);
  }
}

}  // namespace
