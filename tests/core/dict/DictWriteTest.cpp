// CMD_WRITE_VAR descriptors and the resolution of polled lists.
#include <array>

#include "DictTestSupport.h"
#include "core/DevWatch.h"

namespace {

class DictWrite : public DictTest {
 protected:
  std::array<uint8_t, 8> Build(int view, uint32_t offset, uint16_t bus, uint8_t flagsBefore = 0) {
    VarWriteDescriptor d;
    d.bytes[3] = flagsBefore;
    EXPECT_TRUE(DevBuildWriteDescriptor(At(view, offset), d, bus));
    std::array<uint8_t, 8> out;
    std::copy(std::begin(d.bytes), std::end(d.bytes), out.begin());
    return out;
  }
  void Put32(int view, uint32_t offset, uint32_t v) { std::memcpy(At(view, offset), &v, 4); }
};

using Bytes = std::array<uint8_t, 8>;

TEST_F(DictWrite, EncoderImpulsesUnderModbusAndCanOpen) {
  Put32(0, 204, 0x12345678);
  Put32(1, 204, 0x0BADF00D);
  // Modbus: first register of the pair, kind 1, size 4, pair bit.
  EXPECT_EQ(Build(0, 204, 1), (Bytes{0x5B, 0x01, 0x00, 0x61, 0x78, 0x56, 0x34, 0x12}));
  // CANopen: the object, kind 2, size 4, no pair bit.
  EXPECT_EQ(Build(0, 204, 2), (Bytes{0x32, 0x20, 0x00, 0x22, 0x78, 0x56, 0x34, 0x12}));
  // Named through image 1: same key, the value still from image 0.
  EXPECT_EQ(Build(1, 204, 1), (Bytes{0x5B, 0x01, 0x00, 0x61, 0x78, 0x56, 0x34, 0x12}));
  EXPECT_EQ(Build(1, 204, 6), (Bytes{0x6F, 0x64, 0x00, 0x25, 0x78, 0x56, 0x34, 0x12}));
}

TEST_F(DictWrite, OtherShapes) {
  const uint16_t ohm = 470;
  std::memcpy(At(0, 1292), &ohm, 2);
  EXPECT_EQ(Build(0, 1292, 1), (Bytes{0x20, 0x01, 0x00, 0x11, 0xD6, 0x01, 0x00, 0x00}));
  EXPECT_EQ(Build(0, 1292, 5), (Bytes{0xA1, 0x01, 0x00, 0x14, 0xD6, 0x01, 0x00, 0x00}));
  // The store flag set by the sender survives; a stale pair bit does not.
  EXPECT_EQ(Build(0, 1292, 1, 0xC0), (Bytes{0x20, 0x01, 0x00, 0x91, 0xD6, 0x01, 0x00, 0x00}));
  // The Modbus-only first register: a plain 16-bit write of the upper half.
  Put32(0, 204, 0x12345678);
  EXPECT_EQ(Build(0, 206, 1), (Bytes{0x5B, 0x01, 0x00, 0x11, 0x34, 0x12, 0x00, 0x00}));
  // Four-register value: key - 1 and four value bytes, as for a pair.
  Put32(0, 840, 0xFFFFFFFE);
  EXPECT_EQ(Build(0, 840, 1), (Bytes{0x21, 0x03, 0x00, 0x61, 0xFE, 0xFF, 0xFF, 0xFF}));
  // Array element with its sub-index; a byte element.
  EXPECT_EQ(Build(0, 556, 2), (Bytes{0x9D, 0x20, 0x02, 0x12, 0x00, 0x00, 0x00, 0x00}));
  *At(0, 1283) = 'Q';
  EXPECT_EQ(Build(0, 1283, 4), (Bytes{0xA7, 0x01, 0x03, 0x0B, 'Q', 0x00, 0x00, 0x00}));
  // Extra-table field with a key the drive gives: column kind 0, whatever
  // the bus.
  const uint16_t sizeOptions = 0x0105;
  std::memcpy(At(0, 56), &sizeOptions, 2);
  EXPECT_EQ(Build(1, 56, 2), (Bytes{0x32, 0x00, 0x00, 0x10, 0x05, 0x01, 0x00, 0x00}));
  EXPECT_TRUE(warnings.empty());
}

// A key of our own numbering never makes a descriptor: the variable goes by
// its image offset, or not at all when it lies outside the image.
TEST_F(DictWrite, KeysOfOurOwnNeverMakeADescriptor) {
  struct Case {
    uint8_t* field;
    uint16_t bus;
    DevWriteRoute route;
    uint32_t offset, length;
  } cases[] = {
      {At(0, 116), 2, DevWriteRoute::ByOffset, 116, 4},   // extra table, image word number
      {At(1, 116), 1, DevWriteRoute::ByOffset, 116, 4},   // named through image 1
      {At(0, 222), 1, DevWriteRoute::ByOffset, 222, 2},   // 0x4000 + offset
      {At(0, 196), 1, DevWriteRoute::ByOffset, 196, 4},   // a register pair: its 32 bits
      {At(0, 1374), 1, DevWriteRoute::ByOffset, 1374, 2}, // Modbus ours ...
      {At(0, 1374), 2, DevWriteRoute::ByKey, 0, 0},       // ... CANopen given
      {At(0, 1292), 1, DevWriteRoute::ByKey, 0, 0},
      {live.data(), 1, DevWriteRoute::None, 0, 0},        // live value, 0x1000 + offset / 2
      {At(0, 7228), 1, DevWriteRoute::ByKey, 0, 0},       // not held: the descriptor reports it
  };
  for (const Case& c : cases) {
    uint32_t offset = 99, length = 99;
    EXPECT_EQ(DevWriteRouteOf(c.field, c.bus, offset, length), c.route) << c.offset;
    EXPECT_EQ(offset, c.offset);
    EXPECT_EQ(length, c.length);
    VarWriteDescriptor d;
    if (c.route != DevWriteRoute::ByKey) {
      EXPECT_FALSE(DevBuildWriteDescriptor(c.field, d, c.bus)) << c.offset;
      for (uint8_t b : d.bytes) EXPECT_EQ(b, 0);
    }
  }
  EXPECT_TRUE(warnings.empty());
}

TEST_F(DictWrite, MissingFieldBuildsNothingAndWarnsOnce) {
  VarWriteDescriptor d;
  EXPECT_FALSE(DevBuildWriteDescriptor(At(0, 7228), d, 1));
  EXPECT_FALSE(DevBuildWriteDescriptor(At(0, 1280), d, 1));  // no Modbus register
  EXPECT_FALSE(DevBuildWriteDescriptor(At(0, 1292), d, 9));  // unknown bus type
  EXPECT_FALSE(DevBuildWriteDescriptor(At(2, 1292), d, 1));  // a saved copy
  for (uint8_t b : d.bytes) EXPECT_EQ(b, 0);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], L"INDEX NOT EXIST 3");
}

TEST_F(DictWrite, WatchListStopsAtTheFirstUnknownField) {
  activeBus = 2;
  WatchItem items[4];
  items[0].field = At(0, 1292);
  items[1].field = At(0, 204);
  items[2].field = At(0, 7228);
  items[3].field = At(0, 600);
  DevResolveWatchList(items, 4);
  EXPECT_EQ(items[0].busKey, 0x2046);
  EXPECT_EQ(items[0].kind, 2);
  EXPECT_EQ(items[0].attr, 0x8404u);
  EXPECT_EQ(items[1].busKey, 0x2032);
  EXPECT_EQ(VarSize(items[1].attr), 4u);
  EXPECT_EQ(items[2].busKey, 0);
  EXPECT_EQ(items[3].busKey, 0);  // not reached
  DevResolveWatchList(items, 4);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], L"INDEX NOT EXIST 4");
}

TEST_F(DictWrite, WatchItemResolution) {
  activeBus = 6;
  WatchItem name;
  name.field = At(0, 1280);
  name.objectLength = 12;
  DevResolveWatchItem(name);
  EXPECT_EQ(name.busKey, 0x657F);
  EXPECT_EQ(name.sub, 0);
  EXPECT_EQ(name.kind, 5);
  EXPECT_EQ(name.objectLength, 12);
  // The actual IP record lives in the block of live values.
  WatchItem actual;
  actual.field = live.data();
  actual.objectLength = 24;
  DevResolveWatchItem(actual);
  EXPECT_EQ(actual.busKey, 0);  // 0x1000 is ours: never asked for
  EXPECT_EQ(actual.kind, 0);
  EXPECT_EQ(actual.route, kWatchLeftOut);
  EXPECT_EQ(name.route, kWatchByKey);
  // An image field with a key of ours is read by its offset.
  activeBus = 1;
  WatchItem nominal;
  nominal.field = At(0, 222);
  DevResolveWatchItem(nominal);
  EXPECT_EQ(nominal.route, kWatchByOffset);
  EXPECT_EQ(nominal.imageOffset, 222);
  EXPECT_EQ(nominal.busKey, 0);
  EXPECT_EQ(VarSize(nominal.attr), 2u);
  EXPECT_TRUE(warnings.empty());
  WatchItem missing;
  missing.field = At(0, 7228);
  missing.busKey = 77;
  DevResolveWatchItem(missing);
  DevResolveWatchItem(missing);
  EXPECT_EQ(missing.busKey, 77);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], L"INDEX NOT EXIST 5");
}

}  // namespace
