// Default drive and motor data.
#include "FilesFixture.h"

#include <string>

#include "core/ByteOrder.h"

namespace {
// Runs the default and repair functions on plain byte vectors and checks single fields by byte
// offset, with words read as little-endian. SetModel comes before the defaults, because the values
// depend on the selected model as well as on the size code and voltage class passed in. Some
// buffers are first filled with 0xEE or 0xAB, so that a cleared byte can be told from one left
// alone.
uint16_t U16(const std::vector<uint8_t>& img, uint32_t o) { return byteorder::Le16(&img[o]); }
uint32_t U32(const std::vector<uint8_t>& img, uint32_t o) { return byteorder::Le32(&img[o]); }
}  // namespace

TEST_F(Vc2FilesTest, DefaultImageChecks) {
  SetModel(1);
  for (uint8_t cls = 0; cls < 4; ++cls) {
    std::vector<uint8_t> img(kDriveImageSize, 0xEE);
    Vc2SetDefaultDriveData(img.data(), 3, cls);
    EXPECT_EQ(img[1], 3);
    // The class sits in bits 1 and 2 beside the fixed bits 0x09: class 3 gives 6 | 9 = 0x0F.
    EXPECT_EQ(img[56], ((cls & 3) << 1) | 0x09) << int(cls);
    EXPECT_EQ(img[112], 10);
    EXPECT_EQ(img[113], 1);
    EXPECT_EQ(img[114], 168);
    EXPECT_EQ(img[115], 192);
    // Stored little-endian, bytes 116 to 119 are 0x0A, 0x01, 0xA8, 0xC0, the same four values as
    // bytes 112 to 115.
    EXPECT_EQ(U32(img, 116), 0xC0A8010Au);
    EXPECT_EQ(U16(img, 216), 0x0A80);
    EXPECT_EQ(U16(img, 1362), 0x025A);
    EXPECT_EQ(img[2], 4);
    EXPECT_EQ(img[3], 39);
    EXPECT_EQ(std::memcmp(&img[1280], "Axis 1", 7), 0);
    EXPECT_EQ(static_cast<int32_t>(U32(img, 1332)), -100);
    EXPECT_EQ(static_cast<int32_t>(U32(img, 1756)), INT32_MIN);
    EXPECT_EQ(U16(img, 1782), 0x20);
    // Unlisted bytes are cleared.
    EXPECT_EQ(img[8000], 0);
  }
}

TEST_F(Vc2FilesTest, DefaultsFollowModelAndVoltageClass) {
  // The first two rows share model 0 and differ in class alone: only the brake voltage and its
  // hysteresis move, from 390 and 30 to 790 and 50.
  struct Case {
    unsigned model;
    uint8_t cls;
    uint16_t nominalVoltage, maxOver, overHyst, maxUnder, underHyst, brakeV, brakeHyst;
  } cases[] = {
      {0, 0, 60, 80, 5, 15, 5, 390, 30},
      {0, 2, 60, 80, 5, 15, 5, 790, 50},
      {1, 0, 230, 410, 10, 225, 10, 390, 30},
      {2, 2, 380, 825, 10, 450, 10, 790, 50},
  };
  for (const Case& c : cases) {
    SetModel(c.model);
    std::vector<uint8_t> img(kDriveImageSize);
    Vc2SetDefaultDriveData(img.data(), 0, c.cls);
    EXPECT_EQ(U16(img, 228), c.nominalVoltage) << c.model << "/" << int(c.cls);
    EXPECT_EQ(U16(img, 38), c.maxOver);
    EXPECT_EQ(U16(img, 40), c.overHyst);
    EXPECT_EQ(U16(img, 42), c.maxUnder);
    EXPECT_EQ(U16(img, 44), c.underHyst);
    EXPECT_EQ(U16(img, 1298), c.brakeV);
    EXPECT_EQ(U16(img, 1300), c.brakeHyst);
  }
}

TEST_F(Vc2FilesTest, SizeLookupsAreBounded) {
  // Size codes beyond every table and voltage classes above 1 give values
  // from inside the row or 0, never bytes of a neighbouring row.
  SetModel(2);
  const DriveSizeTableDescriptor& t = Vc2DriveSizeTableOfModel(2);
  ASSERT_GT(t.Rows, 0u);
  std::vector<uint8_t> img(kDriveImageSize);
  Vc2SetDefaultDriveData(img.data(), 255, 3);
  EXPECT_EQ(U16(img, 48), 0);
  Vc2SetDefaultDriveData(img.data(), 0, 3);
  // Class 3 reads W[3] and class 0 reads W[2], as if the class were held at 1 before being added
  // to 2; unbounded, class 3 would reach W[5].
  EXPECT_EQ(U16(img, 48), t.Table[0].W[3]);
  Vc2SetDefaultDriveData(img.data(), 0, 0);
  EXPECT_EQ(U16(img, 48), t.Table[0].W[2]);
}

TEST_F(Vc2FilesTest, MotorDefaultsLeaveTheRestOfTheBlock) {
  SetModel(1);
  std::vector<uint8_t> block(kVc2MotorBlockSize, 0xAB);
  Vc2SetDefaultMotorData(block.data(), 1);
  // The motor block starts at image offset 196, so image offset 216 is index 20 of the block.
  EXPECT_EQ(byteorder::Le16(&block[216 - 196]), 0x0A80);
  EXPECT_EQ(byteorder::Le16(&block[228 - 196]), 380);
  EXPECT_EQ(block[248 - 196], 0);   // cleared span
  EXPECT_EQ(block[246 - 196], 0xAB);  // unlisted word keeps its bytes
  // Nothing from index 858 on may be written. ASSERT stops at the first changed byte instead of
  // reporting every one after it.
  for (std::size_t i = 858; i < kVc2MotorBlockSize; ++i) ASSERT_EQ(block[i], 0xAB) << i;
}

TEST_F(Vc2FilesTest, RepairFillsZeroFieldsOnly) {
  // The vector starts zeroed, so apart from the three words set below every field counts as
  // missing to the repair.
  std::vector<uint8_t> img(kDriveImageSize);
  byteorder::PutLe16(&img[590], 777);   // Kp desaturation Vd keeps its own
  byteorder::PutLe16(&img[58], 2000);   // above 1000
  byteorder::PutLe16(&img[90], 2);
  Vc2RepairDriveData(img.data());
  EXPECT_EQ(U16(img, 588), 1000);  // Volt 5
  EXPECT_EQ(U16(img, 590), 777);
  EXPECT_EQ(U16(img, 58), 1000);
  EXPECT_EQ(img[88] & 0x08, 0x08);
  EXPECT_EQ(U16(img, 626), 1300);
  EXPECT_EQ(U16(img, 622), 1);
  EXPECT_EQ(U16(img, 1528), 2047);
  EXPECT_EQ(U32(img, 3084), 1u);
  EXPECT_EQ(U16(img, 5790), 700);
  float f;
  // Copied bytewise because the image is raw bytes, not a float object; 1.0 has an exact
  // representation, so a plain equality check holds.
  std::memcpy(&f, &img[636], 4);
  EXPECT_EQ(f, 1.0f);
}

TEST_F(Vc2FilesTest, DefaultImageFillsTheFieldbusSections) {
  SetModel(2);
  std::vector<uint8_t> img(kDriveImageSize, 0xEE);
  Vc2SetDefaultDriveData(img.data(), 3, 1);
  // CANopen objects for the default node id 1.
  EXPECT_EQ(U16(img, 100), 1);
  // CANopen identifiers are a base plus the node id: 0x80, 0x200 and 0x180 with node 1 give 0x81,
  // 0x201 and 0x181.
  EXPECT_EQ(U32(img, 6516), 0x81u);
  EXPECT_EQ(U32(img, 6528), 0x201u);
  EXPECT_EQ(U32(img, 6704), 0x181u);
  EXPECT_EQ(img[6592], 3);  // entries of the first RPDO map
  // Modbus options, CiA 402 record, Profinet section, EtherNet/IP map.
  EXPECT_EQ(U32(img, 6384), 1000u);
  EXPECT_EQ(U16(img, 6418), 7);
  EXPECT_EQ(img[7128], 2);
  EXPECT_EQ(U32(img, 7248), 0xFFFFFFFFu);
  // The string is built up to the first zero byte, so this also checks that a terminator follows
  // the name over the 0xEE fill.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&img[7740])), "zeb");
  EXPECT_EQ(U16(img, 7772), 967);
  EXPECT_EQ(U16(img, 7868), 9);
  EXPECT_EQ(U16(img, 5880), 0x6664);
  EXPECT_EQ(U16(img, 5928), 0x6665);
  EXPECT_EQ(U16(img, 5976), 13);
  EXPECT_EQ(U16(img, 5978), 9);
  EXPECT_EQ(U16(img, 5980), 3);
  // The wire guide after the map, bytes no section names cleared.
  EXPECT_EQ(U32(img, 5996), 10000u);
  EXPECT_EQ(img[6440], 0);
  EXPECT_EQ(img[7000], 0);
  // The last byte of the 8184-byte image: clearing has to reach the very end.
  EXPECT_EQ(img[8183], 0);
}
