// The VC1 default image, the whole-image byte order and the Modbus profile
// helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "vc1/model/Vc1CanOpen.h"
#include "vc1/model/Vc1DriveSize.h"
#include "vc1/model/Vc1Image.h"

using byteorder::Be16;
using byteorder::Be32;
using byteorder::Le16;
using byteorder::Le32;

namespace {

class Vc1ImageTest : public ::testing::Test {
 protected:
  // The default image takes its temperature limit from the table in force, so the tables are built
  // and the first one chosen before any image is made.
  void SetUp() override {
    GlobvarInit();
    Settings.Vc1Options = 0;
    Vc1BuildDriveSizeTables();
    Vc1PutDriveSizeTableInForce(Vc1DriveSizeTableFirst);
  }
  void TearDown() override { GlobvarDone(); }

  // The model reaches the builder through Settings.Vc1Options rather than as an argument. The
  // image starts out as 0xCC, so a byte that the builder forgets does not pass for a zero.
  std::vector<uint8_t> Defaults(uint8_t size, uint8_t cls, uint8_t modelBits) {
    Settings.Vc1Options = modelBits;
    std::vector<uint8_t> img(kVc1ImageSize, 0xCC);
    Vc1SetDefaultDriveData(img.data(), size, cls);
    return img;
  }
  // Every byte a different value, so a swap shows wherever it happens.
  static std::vector<uint8_t> Crafted(uint8_t seed) {
    std::vector<uint8_t> img(kVc1ImageSize);
    // Neighbouring bytes differ by 31, or by 32 across a multiple of 256. With seed 0 the image
    // starts 0, 31, 62.
    for (std::size_t i = 0; i < img.size(); ++i) img[i] = static_cast<uint8_t>(i * 31 + seed + (i >> 8));
    return img;
  }
};

TEST_F(Vc1ImageTest, DefaultImageHoldsItsMarkersCheckAndFields) {
  const auto img = Defaults(0, 0, 0);
  EXPECT_EQ(img[1], 0x55);
  EXPECT_EQ(img[2408], 0xA5);
  EXPECT_EQ(img[2409], 0xA5);
  // The XOR over all bytes, the check included, must be zero; changing a single byte afterwards
  // breaks it.
  EXPECT_EQ(XorBytes(img.data(), img.size()), 0);
  EXPECT_EQ(img[20], 3);
  EXPECT_EQ(img[21], 22);
  struct U16 {
    uint16_t At, Want;
  };
  // Defaults for model bits 0, size 0 and class 0. The 650 at 48 is the first temperature of row 0
  // in the table in force.
  for (const U16& f :
       {U16{38, 80}, U16{40, 5},    U16{42, 15},      U16{44, 5},     U16{48, 650}, U16{60, 390}, U16{62, 30},
        U16{102, 1}, U16{110, 0},   U16{184, 0x000A}, U16{200, 9500}, U16{408, 5},  U16{466, 0},  U16{504, 0x013A},
        U16{670, 0}, U16{672, 100}, U16{728, 1},      U16{132, 0},    U16{164, 12}, U16{168, 80}})
    EXPECT_EQ(Le16(&img[f.At]), f.Want) << "u16 at " << f.At;
  // Read as signed numbers these two are the smallest and the largest 32-bit value.
  EXPECT_EQ(Le32(&img[644]), 0x80000000u);
  EXPECT_EQ(Le32(&img[648]), 0x7FFFFFFFu);
  EXPECT_EQ(Le32(&img[404]), 32768u);
  EXPECT_EQ(Le32(&img[124]), 10000u);
  EXPECT_EQ(Le32(&img[152]), 1024u);
  // Five records of 20 bytes from 304 to 403, right up to the field at 404. Their first value
  // rises by 0x40000, so record 4 begins at 384 with 0x100000.
  for (uint32_t i = 0; i < 5; ++i) {
    const uint8_t* t = &img[304 + 20 * i];
    EXPECT_EQ(Le32(t), i * 0x40000u);
    EXPECT_EQ(Le32(t + 4), 1000u);
    EXPECT_EQ(Le32(t + 8), 10000u);
    EXPECT_EQ(Le32(t + 12), 10000u);
    EXPECT_EQ(Le32(t + 16), 10000u);
  }
  // The cogging block and the bytes the layout leaves unused are zero.
  for (uint16_t i = Vc1CoggingBlockRange.First; i <= Vc1CoggingBlockRange.Last; ++i) ASSERT_EQ(img[i], 0) << i;
  for (uint16_t i = 4; i < 20; ++i) EXPECT_EQ(img[i], 0);
}

TEST_F(Vc1ImageTest, ModelAndVoltageClassChooseTheVoltageDefaults) {
  struct Case {
    uint8_t ModelBits, Cls;
    uint16_t V38, V40, V42, V44, V60, V62;
  };
  // The fields at 60 and 62 follow the voltage class alone: 390 and 30, or 790 and 50. Those from
  // 38 to 44 follow the model, and the class changes 38 and 42 only when model bit 8 is set.
  for (const Case& c : {Case{0, 0, 80, 5, 15, 5, 390, 30}, Case{8, 1, 825, 10, 450, 10, 790, 50},
                        Case{8, 0, 410, 10, 225, 10, 390, 30}, Case{0, 1, 80, 5, 15, 5, 790, 50}}) {
    const auto img = Defaults(0, c.Cls, c.ModelBits);
    EXPECT_EQ(Le16(&img[38]), c.V38);
    EXPECT_EQ(Le16(&img[40]), c.V40);
    EXPECT_EQ(Le16(&img[42]), c.V42);
    EXPECT_EQ(Le16(&img[44]), c.V44);
    EXPECT_EQ(Le16(&img[60]), c.V60);
    EXPECT_EQ(Le16(&img[62]), c.V62);
    EXPECT_EQ(Le16(&img[64]), c.Cls);
  }
}

// Size codes past the used rows and voltage classes 2 and 3 never read
// past a row; they take the last used row and class 1's temperature.
TEST_F(Vc1ImageTest, OverTemperatureStaysInsideTheTableInForce) {
  struct Case {
    const vc1::DriveSizeTable* Table;
    uint8_t Size, Cls;
    uint16_t Want;
  };
  // Size 200 falls back to row 5 of the first table, giving 650; size 5 with class 2 uses row 4 of
  // the second and its class 1 limit, 850.
  for (const Case& c : {Case{&Vc1DriveSizeTableFirst, 0, 0, 650}, Case{&Vc1DriveSizeTableFirst, 0, 1, 700},
                        Case{&Vc1DriveSizeTableFirst, 0, 3, 700}, Case{&Vc1DriveSizeTableFirst, 200, 0, 650},
                        Case{&Vc1DriveSizeTableSecond, 1, 0, 800}, Case{&Vc1DriveSizeTableSecond, 5, 2, 850},
                        Case{&Vc1DriveSizeTableSecond, 255, 1, 850}}) {
    Vc1PutDriveSizeTableInForce(*c.Table);
    const auto img = Defaults(c.Size, c.Cls, 0);
    EXPECT_EQ(Le16(&img[48]), c.Want) << int(c.Size) << "/" << int(c.Cls);
    // Only the row lookup is limited; the image keeps the size code as it was asked for, even 200
    // or 255.
    EXPECT_EQ(img[2], c.Size);
    EXPECT_EQ(Le16(&img[64]), c.Cls & 3);
  }
}

TEST_F(Vc1ImageTest, MotorDefaultsKeepTheUnusedBytesAndOtherFlagBits) {
  Vc1MotorRecord r;
  // Fills the record with a pattern, so whatever the defaults leave alone still reads 0xEE. The
  // flag word 0xEEEE turns into 0xEEEC when bit 1 is cleared.
  std::memset(&r, 0xEE, sizeof r);
  Vc1SetDefaultMotorData(r);
  const auto* b = reinterpret_cast<const uint8_t*>(&r);
  EXPECT_EQ(Le16(b + 10), 0xEEEC);  // bit 1 cleared only
  for (int i = 50; i < 60; ++i) EXPECT_EQ(b[i], 0xEE);
  EXPECT_EQ(Le16(b + 30), 3);
  EXPECT_EQ(Le16(b + 36), 1200);
  EXPECT_EQ(Le32(b + 0), 0u);
}

TEST_F(Vc1ImageTest, DriveOrderConversionLeavesTheHeadAndUnlistedBytesAlone) {
  for (uint8_t seed : {0, 7, 0x81}) {
    const auto before = Crafted(seed);
    auto img = before;
    // Converts in place. With seed 0, bytes 28 and 29 are 0x64 and 0x83, that is 0x8364 low byte
    // first; swapped, they read as 0x8364 high byte first.
    PrepareDriveImageForSend(img.data());
    // The first 28 bytes keep their order in both directions, so they can be read before any
    // conversion.
    for (int i = 0; i < 28; ++i) ASSERT_EQ(img[i], before[i]) << i;
    // Bytes of no listed field: gaps of the layout and of the Modbus
    // section, the CiA 301 byte fields and error entries, the CiA 402 fields
    // that travel unconverted, the end marker.
    for (int i : {66,   93,   112,  117,  268,  303,  410,  463,  522,  547,  606,  615,  680,  699,  714,
                  727,  782,  800,  871,  872,  1000, 1535, 1536, 1537, 1539, 1540, 1571, 1572, 1578, 1592,
                  1600, 1601, 1660, 1776, 1780, 1784, 1868, 1980, 1999, 2012, 2052, 2056, 2059, 2060, 2076,
                  2098, 2139, 2222, 2228, 2232, 2265, 2314, 2315, 2316, 2319, 2320, 2321, 2408, 2409, 2411})
      EXPECT_EQ(img[i], before[i]) << "byte " << i;
    // Sample fields of each area, read back in drive order.
    for (int at : {28,  64,  94,  108, 110, 118,  130,  168,  182,  266,  408, 466,
                   504, 670, 672, 712, 798, 1576, 1778, 1830, 2000, 2072, 2328})
      EXPECT_EQ(Be16(&img[at]), Le16(&before[at])) << "u16 at " << at;
    for (int at :
         {120, 124, 152, 304, 404, 468, 644, 776, 1580, 1596, 1628, 1656, 1772, 1836, 1976 - 8, 2064, 2104, 2324})
      EXPECT_EQ(Be32(&img[at]), Le32(&before[at])) << "u32 at " << at;
    // The conversion only swaps bytes, so a second pass must bring back the original exactly, gaps
    // included.
    PrepareDriveImageForSend(img.data());
    EXPECT_EQ(img, before);
  }
}

TEST_F(Vc1ImageTest, DriveOrderCopyGoesToView6AndLeavesTheSourceAlone) {
  Vc1SetDefaultDriveData(_VC1.DriveImage[1], 2, 1);
  const std::vector<uint8_t> source(_VC1.DriveImage[1], _VC1.DriveImage[1] + kVc1ImageSize);
  // The converted copy always lands in view 6, so a second call overwrites the first result.
  uint8_t* sent = Vc1DriveOrderCopy(_VC1.DriveImage[1]);
  EXPECT_EQ(sent, _VC1.DriveImage[6]);
  EXPECT_EQ(std::vector<uint8_t>(_VC1.DriveImage[1], _VC1.DriveImage[1] + kVc1ImageSize), source);
  // 790 is the default of voltage class 1, read here high byte first.
  EXPECT_EQ(Be16(sent + 60), 790);
  EXPECT_EQ(Be32(sent + 648), 0x7FFFFFFFu);
  EXPECT_EQ(Be32(sent + 1580), 0x81u);  // node 1
  EXPECT_EQ(Be32(sent + 2104), 0x80000000u);
  // The size code is a single byte in the unconverted head and stays as it is.
  EXPECT_EQ(sent[2], 2);
}

TEST_F(Vc1ImageTest, ModbusSectionConversionIsItsOwnInverse) {
  const auto before = Crafted(3);
  auto img = before;
  // This function takes the start of the Modbus section, not the start of the image.
  Vc1ImageFromDrive(img.data() + vc1off::ModbusSection);
  // Without this check a conversion that did nothing would also pass the round trip below.
  EXPECT_NE(img, before);
  // 670 and 672 are two u16 registers, not one 32-bit value.
  EXPECT_EQ(img[670], before[671]);
  // Swapped as one 32-bit value, byte 672 would have received byte 671 instead of its neighbour
  // 673.
  EXPECT_EQ(img[672], before[673]);
  Vc1ImageFromDrive(img.data() + vc1off::ModbusSection);
  EXPECT_EQ(img, before);
}

TEST(Vc1ModbusProfile, ClampSelectorAndStateFromStatus) {
  EXPECT_EQ(Vc1ClampSelector(3), 3);
  EXPECT_EQ(Vc1ClampSelector(4), 0);
  // Only values above the range fall back to 0; a negative one passes through unchanged.
  EXPECT_EQ(Vc1ClampSelector(-1), -1);
  struct Case {
    uint16_t Status;
    int16_t State;
  };
  // Several bits may be set at once, so the order of the tests counts: 0x10 wins over the two low
  // bits in 0x0013, and 0x4000 over 0x0004 and 0x0008 in 0x400C. With none of the known bits, as
  // in 0x0020, the state is 1.
  for (const Case& c : {Case{0x0013, 7}, Case{0x4000, 6}, Case{0x0000, 1}, Case{0x0020, 1}, Case{0x0004, 4},
                        Case{0x0008, 5}, Case{0x0003, 3}, Case{0x0001, 2}, Case{0x400C, 6}})
    EXPECT_EQ(Vc1StateFromStatus(c.Status), c.State) << std::hex << c.Status;
}

TEST(Vc1ModbusProfile, ControlStepWritesUntilTheStatusMatchesTheRequest) {
  struct Case {
    uint16_t S, C;
    // Request flags: bit 0 asks for power and bit 1 for operation. Withdrawing power clears bits 0
    // to 2 and keeps bit 3, so 0x0C becomes 0x08.
    uint8_t R;
    std::vector<uint16_t> Writes;
    uint8_t RAfter;
  };
  const Case cases[] = {
      // Power and operation requested, drive off: switch on, then enable.
      {0x0000, 0x0000, 0x03, {0x0001, 0x0003}, 0x03},
      // Everything as requested: nothing.
      {0x0003, 0x0003, 0x03, {}, 0x03},
      // Power requested, operation not, drive enabled: clear bit 1.
      {0x0003, 0x0003, 0x01, {0x0001}, 0x01},
      // Power withdrawn while switched on: both bits cleared, flags 0..2 too.
      {0x0001, 0x0001, 0x0C, {0x0000}, 0x08},
      // A fault drops the requests.
      {0x0010, 0x0000, 0x07, {}, 0x00},
  };
  for (const Case& c : cases) {
    // Status, control word and requests go in as plain values, and one call returns all the writes
    // in the order they are to be sent, here 0x0001 before 0x0003.
    const Vc1ControlStep s = Vc1ModbusControlStep(c.S, c.C, c.R);
    // Only the first WriteCount entries belong to the result.
    EXPECT_EQ(std::vector<uint16_t>(s.Writes, s.Writes + s.WriteCount), c.Writes) << std::hex << c.S;
    EXPECT_EQ(s.RemoteFlags, c.RAfter);
  }
}

}  // namespace
