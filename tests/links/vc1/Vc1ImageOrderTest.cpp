// An image read from the simulated drive arrives in host byte order once
// the program's VC1 image hooks are installed.
#include <memory>

#include "Vc1TestSupport.h"
#include "core/ByteOrder.h"
#include "platform/io/SerialPort.h"
#include "sim/vc1/SimVc1.h"
#include "tests/support/WaitUntil.h"
#include "vc1/model/Vc1Image.h"

using namespace vc1test;
using byteorder::Le16;
using byteorder::Le32;
using byteorder::PutBe16;
using byteorder::PutBe32;

namespace {

// Checks the byte order of a drive image read over a simulated serial link. The fixture installs
// the image conversion, starts the simulated drive and selects its port, all before the connect
// that triggers the read. The test stores known big-endian values on the drive, waits for the
// image-read flag and compares three image views.
class Vc1ImageOrder : public Vc1Fixture {
 protected:
  void SetUp() override {
    Vc1Fixture::SetUp();
    Vc1InstallDriveImage();  // as app/main.cpp at start-up
    sim = std::make_unique<simvc1::TSimVc1>();
    ASSERT_TRUE(sim->Start("ttyVC1ORD"));
    UseTestPort("ttyVC1ORD");
  }
  void TearDown() override {
    StopSimulatedLink(sim);
    Vc1Fixture::TearDown();
  }
  std::unique_ptr<simvc1::TSimVc1> sim;
};

TEST_F(Vc1ImageOrder, FieldsTheDriveHoldsBigEndianReadBackAsTheirValues) {
  sim->Drive().WithImage([](std::vector<uint8_t>& img) {
    // Neighbouring bytes differ, so a byte that is moved by mistake shows up.
    for (std::size_t i = 0; i < img.size(); ++i) img[i] = static_cast<uint8_t>(i * 7 + 1);
    img[20] = 3;
    img[21] = 22;
    PutBe16(&img[110], 2);            // Vc1ControlType: CANopen
    PutBe16(&img[162], 3);            // Vc1FeedbackType
    PutBe32(&img[152], 0x00012345);   // motor record u32
    PutBe16(&img[670], 0x0600);
    PutBe16(&img[672], 0x061E);
    PutBe32(&img[644], 0x80000000u);
    PutBe32(&img[1580], 0x85);
    PutBe32(&img[2104], 0x80000001u);
    img[1537] = 0x99;
  });
  ASSERT_EQ(SerialConnect(1), 1);
  ASSERT_TRUE(WaitUntil([] { return (_VC1.Link.LinkFlags[1].load() & VC1_LF1_IMAGE_READ) != 0; }));
  // The views are compared under the image lock, since the link's threads are still running.
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  for (int view : {5, 0, 2}) {
    const uint8_t* v = _VC1.DriveImage[view];
    EXPECT_EQ(Vc1ControlType(v), 2);
    EXPECT_EQ(Vc1FeedbackType(v), 3);
    // The drive holds 00 01 23 45; an unconverted copy would read here as 0x45230100.
    EXPECT_EQ(Le32(v + 152), 0x00012345u);
    EXPECT_EQ(Le16(v + 670), 0x0600);
    EXPECT_EQ(Le16(v + 672), 0x061E);
    EXPECT_EQ(Le32(v + 644), 0x80000000u);
    EXPECT_EQ(Le32(v + 1580), 0x85u);
    EXPECT_EQ(Le32(v + 2104), 0x80000001u);
    EXPECT_EQ(v[1537], 0x99);
    // Byte 5 is 36 from the fill pattern and must not be swapped with a neighbour.
    EXPECT_EQ(v[5], static_cast<uint8_t>(5 * 7 + 1));  // the drive's head bytes as sent
  }
}

}  // namespace
