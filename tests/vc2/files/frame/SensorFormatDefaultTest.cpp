// The default drive data opened from the frame's button fill the PROFIdrive
// sensor format of the offline image from that image's motor settings (the
// bytes around the record are checked with the function alone, as the
// default data build the whole image).
#include "core/ByteOrder.h"
#include "dict/Vc2Fields.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/main/frame/FrameFixture.h"

namespace {

class SensorFormatDefaultTest : public Vc2FrameTest {
 protected:
  void SetUp() override {
    Vc2FrameTest::SetUp();
    // No editor window behind the default-data entries.
    g_Vc2OfflineEditors.ShowDriveEditor = nullptr;
    g_Vc2OfflineEditors.ShowMotorEditor = nullptr;
  }
};

TEST_F(SensorFormatDefaultTest, TheDefaultDataButtonWritesTheSensorFormat) {
  Start(1, 2);
  UiTest::MessageBoxRecorder boxes;
  uint8_t* img = _VC2.DriveImage[1];
  const uint32_t at = Vc2Fields::kSensorFormatHeader.offset;
  UiTest::Click(Frame()->BitBtn_open_dati_drive_def);
  EXPECT_EQ(img[at], 0x12);
  EXPECT_EQ(img[at + 1], 0x51);
  EXPECT_EQ(img[at + 2], 0);
  EXPECT_EQ(img[at + 3], 0);
  EXPECT_EQ(byteorder::Le32(img + Vc2Fields::kSensorResolution_7916.offset), 65536u);
  // Sensor 1 valid (bits 30 and 31), rotary for the default motor.
  EXPECT_EQ(byteorder::Le32(img + Vc2Fields::kSensorType_7912.offset) & 0xE0000007u, 0xC0000000u);
  // The default feedback is not a multi-turn absolute one: no revolutions.
  EXPECT_EQ(byteorder::Le32(img + Vc2Fields::kDeterminableAbsoluteRevolutions_7928.offset), 0u);
}

}  // namespace
