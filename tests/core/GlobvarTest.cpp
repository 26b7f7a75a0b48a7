/*
 * Checks the shared global records from start-up to shut-down. GlobvarInit and GlobvarDone are
 * counted: the first start-up builds the records, nested ones only raise the count, and the
 * shut-down that balances the first gives the records up. Another test pins the byte sizes of the
 * record layouts, and the last one lets two threads change the link state at once.
 */
#include <thread>

#include "CoreFixture.h"

namespace {

TEST(Globvar, RecordsStartZeroAndEmptyAfterInit) {
  GlobvarInit();
  _VC2.DriveImage[5][kDriveImageSize - 1] = 0x5A;
  _VxCm.HomeFolder = L"x";
  _OscxVar.CaptureRing[kCaptureRingSize - 1].Value[3] = 1.5;
  _VxCm._DrvAfeCm._Comx.LinkFlags[1] = 0x08;
  GlobvarDone();

  // The marks above sit in the last elements of large arrays, in a string and in a nested record,
  // so a reset that covers only part of them shows here.
  GlobvarInit();
  EXPECT_EQ(_VC2.DriveImage[5][kDriveImageSize - 1], 0);
  EXPECT_TRUE(_VxCm.HomeFolder.empty());
  EXPECT_EQ(_OscxVar.CaptureRing[kCaptureRingSize - 1].Value[3], 0.0);
  EXPECT_EQ(_VxCm._DrvAfeCm._Comx.LinkFlags[1].load(), 0);
  EXPECT_EQ(_VxCm.ActiveDeviceType, kDeviceVc1);
  EXPECT_EQ(_VC1.CurrentIdentity, nullptr);
  EXPECT_EQ(_VxCm._DebVx.DebugTextFile, nullptr);
  GlobvarDone();
}

TEST(Globvar, NestedInitRunsOnceAndKeepsTheRecords) {
  GlobvarInit();
  _VC1.DriveImage[0][0] = 7;
  GlobvarInit();  // a second start-up only counts
  EXPECT_EQ(_VC1.DriveImage[0][0], 7);
  GlobvarDone();
  EXPECT_EQ(_VC1.DriveImage[0][0], 7);  // still alive: one start-up left
  GlobvarDone();
  GlobvarDone();  // unbalanced call does nothing
}

TEST(Globvar, SizesOfSharedRecords) {
  EXPECT_EQ(sizeof(_VC2.DriveImage), 6 * 8184u);
  EXPECT_EQ(sizeof(_AFE.DriveImage), 6 * 8184u);
  EXPECT_EQ(sizeof(_VC1.DriveImage), 7 * 2412u);
  EXPECT_EQ(sizeof(_OscxVar.CaptureRing), 41002u * 4 * sizeof(double));
  EXPECT_EQ(sizeof(DriveStatusRecord), 48u);
  EXPECT_EQ(sizeof(AfeStatusRecord), 44u);
  EXPECT_EQ(sizeof(Vc1StatusRecord), 28u);
  EXPECT_EQ(sizeof(DriveIdentity), 56u);
  EXPECT_EQ(sizeof(IdentityRecord), 25u);
  EXPECT_EQ(sizeof(DataFileHeader), 28u);
  EXPECT_EQ(sizeof(_VxCm.FactorFileBuffer), 108u);
  // Forty names of 24 UTF-16 units, two bytes each: 40 * 48 = 1920.
  EXPECT_EQ(sizeof(_VxCm.AfeListNames), 1920u);
  // The live channel configuration is directly followed by the FFT one.
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&_OscxVar.LiveFft),
            reinterpret_cast<const uint8_t*>(&_OscxVar.LiveConfig) + sizeof(OscChannelConfig));
}

TEST(Globvar, LinkStateIsSharedAcrossThreads) {
  GlobvarInit();
  auto& link = _VxCm._DrvAfeCm._Comx;
  std::thread t([&] {
    for (int i = 0; i < 10000; ++i) link.Queue.Count.fetch_add(1);
    link.LinkState.store(kLinkRunning);
  });
  // Both threads add to the same atomic count; separate reads and writes could lose steps and end
  // below 20000.
  for (int i = 0; i < 10000; ++i) link.Queue.Count.fetch_add(1);
  t.join();
  EXPECT_EQ(link.Queue.Count.load(), 20000);
  EXPECT_EQ(link.LinkState.load(), kLinkRunning);
  GlobvarDone();
}

}  // namespace
