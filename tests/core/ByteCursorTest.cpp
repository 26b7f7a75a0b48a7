// The bounded reply reader and the byte-order helpers it shares with the
// rest of the program.
#include <gtest/gtest.h>

#include <vector>

#include "core/ByteCursor.h"

namespace {

TEST(ByteCursorTest, ReadsFieldsInOrderInBothByteOrders) {
  const uint8_t b[] = {0x01, 0x34, 0x12, 0x12, 0x34, 0x78, 0x56, 0x34, 0x12, 0x12, 0x34, 0x56, 0x78, 0xAA, 0xBB};
  ByteCursor c(b, sizeof b);
  EXPECT_EQ(c.u8(), 0x01);
  EXPECT_EQ(c.le16(), 0x1234);
  EXPECT_EQ(c.be16(), 0x1234);
  EXPECT_EQ(c.le32(), 0x12345678u);
  EXPECT_EQ(c.be32(), 0x12345678u);
  EXPECT_EQ(c.remaining(), 2u);
  const auto rest = c.bytes(2);
  ASSERT_EQ(rest.size(), 2u);
  EXPECT_EQ(rest[1], 0xBB);
  EXPECT_TRUE(c.ok());
  EXPECT_EQ(c.remaining(), 0u);
}

TEST(ByteCursorTest, AFailedReadSticksAndAnswersZeros) {
  const uint8_t b[] = {0xFF, 0xFF, 0xFF};
  ByteCursor c(b, sizeof b);
  EXPECT_EQ(c.le32(), 0u);  // one byte too few: nothing is taken
  EXPECT_TRUE(c.failed());
  // Later reads that would fit alone fail as well and move nothing.
  EXPECT_EQ(c.u8(), 0);
  EXPECT_TRUE(c.bytes(1).empty());
  EXPECT_EQ(c.remaining(), 0u);
  EXPECT_EQ(c.position(), 0u);
  uint8_t dst[2] = {7, 7};
  c.copy(dst, 2);
  EXPECT_EQ(dst[0], 0);
  EXPECT_EQ(dst[1], 0);
}

TEST(ByteCursorTest, LengthsFromTheBytesCannotReachPastTheEnd) {
  // A length field announcing more than there is, and one that would wrap.
  const std::vector<uint8_t> b = {200, 1, 2, 3};
  ByteCursor c(b.data(), b.size());
  EXPECT_TRUE(c.bytes(c.u8()).empty());
  EXPECT_TRUE(c.failed());
  ByteCursor d(b.data(), b.size());
  d.skip(1);
  d.skip(static_cast<std::size_t>(-1));
  EXPECT_TRUE(d.failed());
  ByteCursor none(nullptr, 10);  // no bytes at all
  EXPECT_EQ(none.u8(), 0);
  EXPECT_TRUE(none.failed());
}

TEST(ByteCursorTest, ReadWholeCountsAFailedReader) {
  std::atomic<uint32_t> shortCount{0};
  const uint8_t b[] = {1, 2};
  ByteCursor whole(b, 2);
  whole.le16();
  EXPECT_TRUE(ReadWhole(whole, shortCount));
  ByteCursor cut(b, 1);
  cut.le16();
  EXPECT_FALSE(ReadWhole(cut, shortCount));
  EXPECT_EQ(shortCount.load(), 1u);
}

TEST(ByteOrderTest, StoresAreTheInverseOfLoads) {
  uint8_t b[4];
  byteorder::PutLe32(b, 0x12345678u);
  EXPECT_EQ(b[0], 0x78);
  EXPECT_EQ(byteorder::Le32(b), 0x12345678u);
  byteorder::PutBe32(b, 0x12345678u);
  EXPECT_EQ(b[0], 0x12);
  EXPECT_EQ(byteorder::Be32(b), 0x12345678u);
  byteorder::PutBe16(b, 0xABCD);
  EXPECT_EQ(byteorder::Be16(b), 0xABCD);
  byteorder::PutLe16(b, 0xABCD);
  EXPECT_EQ(byteorder::Le16(b), 0xABCD);
}

}  // namespace
