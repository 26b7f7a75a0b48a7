// The version 2 and 3 drive-data converters.
#include "FilesFixture.h"

#include "core/ByteOrder.h"

TEST_F(Vc2FilesTest, Version2WordsWidenWithTheirSign) {
  SetModel(1);
  std::vector<uint8_t> old(2400, 0);
  byteorder::PutLe16(&old[666], static_cast<uint16_t>(-100));  // Jog Speed
  byteorder::PutLe16(&old[554], 40000);                        // Maximum Speed
  byteorder::PutLe16(&old[64], 0x0004);                        // size options word
  std::vector<uint8_t> img(kDriveImageSize);
  Vc2ConvertDriveDataV2(img.data(), old.data(), old.size());
  EXPECT_EQ(static_cast<int32_t>(byteorder::Le32(&img[1328])), -100);
  EXPECT_EQ(byteorder::Le32(&img[1544]), 40000u);
  EXPECT_EQ(byteorder::Le16(&img[56]), 0x0004);
  EXPECT_EQ(img[88] & 0x08, 0);
}

TEST_F(Vc2FilesTest, ControlSourceSelectsTheOldFieldGroup) {
  SetModel(1);
  for (uint16_t cs : {1, 2}) {
    std::vector<uint8_t> old(2400, 0);
    byteorder::PutLe16(&old[110], cs);
    byteorder::PutLe32(&old[632], 11);    // group A: Pos factor - num
    byteorder::PutLe32(&old[2144], 22);   // group B: Pos factor - num
    byteorder::PutLe32(&old[644], 33);    // Min limit pos.
    byteorder::PutLe32(&old[2104], 44);   // group B: Min limit pos.
    std::vector<uint8_t> img(kDriveImageSize);
    Vc2ConvertDriveDataV2(img.data(), old.data(), old.size());
    EXPECT_EQ(byteorder::Le16(&img[90]), cs);
    EXPECT_EQ(byteorder::Le32(&img[1304]), cs == 2 ? 22u : 11u);
    EXPECT_EQ(byteorder::Le32(&img[1756]), cs == 2 ? 44u : 33u);
    EXPECT_EQ(img[88] & 0x08, 0x08);
    // Fields the old layout lacks keep their defaults.
    EXPECT_EQ(byteorder::Le16(&img[5790]), 700);
    EXPECT_EQ(byteorder::Le16(&img[1362]), 0);   // old 184 was 0: taken over
  }
}

TEST_F(Vc2FilesTest, Version3KeepsSizeOptionsButTheVoltageClass) {
  SetModel(1);
  std::vector<uint8_t> old(2400, 0);
  old[64] = 0x03;
  std::vector<uint8_t> img(kDriveImageSize);
  Vc2ConvertDriveDataV3(img.data(), old.data(), old.size());
  EXPECT_EQ(img[56], 0x09 | (3 << 1));
  EXPECT_GE(Vc2OldDriveDataMinSize(3), 2330u);
  EXPECT_GE(Vc2OldDriveDataMinSize(2), 2308u);
}
