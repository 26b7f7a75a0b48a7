// The .cdx transfer to the drive's boot loader and the flash check, on the
// serial link threads against the simulated VC1 drive, and the two tests
// that choose a drive's download path.
#include <memory>

#include "platform/sys/Tick.h"
#include "sim/vc1/SimVc1.h"
#include "tests/flash/vc1/Vc1FlashFixture.h"

namespace {

using simvc1::TSimVc1;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kTor060 = 787544;
constexpr uint32_t kTor = 787557;

class Vc1CdxLink : public Vc1FlashWithSim<Vc1FlashFixture, TSimVc1> {
 protected:
  void SetUp() override {
    Vc1FlashFixture::SetUp();
    StartSim("ttyVC1FL");
  }
  void Identity(uint32_t device) {
    simvc1::Vc1Identity id;
    id.deviceCode = device;
    sim->SetIdentity(id);
  }
  // Starts a run in a link mode as the window does with no drive linked.
  void Run(uint8_t mode) {
    Vc1ResetFlashState();
    img().CheckStartTick = GetTickCount();
    ASSERT_EQ(SerialConnect(mode), 1);
  }
  Bytes Containers() {
    Bytes subs;
    for (const auto& f : Frames(sim->Requests(), simvc1::FW_CONTAINER)) subs.push_back(f[2]);
    return subs;
  }
  bool Written() { return (img().FlashStatusBits.load() & VC1_FS_WRITTEN) != 0; }

};

TEST_F(Vc1CdxLink, RecordsGoOutOneByOneAfterTheStartAndTheEndCloses) {
  // In the loader already: one start, N records, one end.
  struct Case {
    bool inLoader;
    Bytes leading;  // container frames before the start frame
  };
  std::size_t recordsBefore = 0;  // the drive keeps what it received
  for (const Case& c : {Case{true, {}}, Case{false, {0x02}}}) {
    SCOPED_TRACE(c.inLoader ? "drive in its loader" : "drive restarts into its loader");
    SerialDisconnect();
    sim->ClearLog();
    Identity(kTor060);
    sim->SetLoader(true, c.inLoader);
    constexpr uint32_t n = 5;
    ASSERT_TRUE(LoadContainer(n, kTor060));
    Run(0);
    ASSERT_TRUE(WaitUntil([&] { return Written(); }, kLong));
    EXPECT_TRUE(WaitUntil([] { return _VC1.Link.LinkMode.load() == 1; }, kLong));
    Bytes expected = c.leading;
    expected.push_back(0x00);
    expected.push_back(0x11);
    for (uint32_t i = 1; i < n; ++i) expected.push_back(0x01);
    expected.push_back(0x02);
    EXPECT_EQ(Containers(), expected);
    auto recs = sim->LoaderRecords();
    recs.erase(recs.begin(), recs.begin() + static_cast<std::ptrdiff_t>(recordsBefore));
    recordsBefore += n;
    ASSERT_EQ(recs.size(), n);
    for (uint32_t i = 0; i < n; ++i) {
      EXPECT_EQ(recs[i].address, 0x1000 + 128 * i);
      EXPECT_EQ(Bytes(recs[i].data.begin(), recs[i].data.end()),
                Bytes(img().Records[i].Data, img().Records[i].Data + 128));
    }
    for (const auto& f : Frames(sim->Requests(), simvc1::FW_CONTAINER))
      EXPECT_EQ(f.size(), (f[2] & 0x0F) == 1 ? 137u : 5u);
    EXPECT_EQ(img().FlashProgress.Position.load(), n);
    EXPECT_EQ(img().FlashErrorBits.load(), 0u);
    EXPECT_FALSE(sim->InLoader());
  }
}

TEST_F(Vc1CdxLink, ARefusalStopsTheTransferWithAWriteError) {
  // start refused: no record at all; record 2 refused: nothing after it.
  struct Case {
    uint8_t startStatus;
    int refuse;
    std::size_t records;
  };
  for (const Case& c : {Case{0, -1, 0}, Case{1, 2, 3}}) {
    SCOPED_TRACE(c.refuse);
    SerialDisconnect();
    sim->ClearLog();
    Identity(kTor060);
    sim->SetLoader(true, true);
    sim->SetLoaderStatus(c.startStatus, c.refuse);
    ASSERT_TRUE(LoadContainer(6, kTor060));
    Run(0);
    ASSERT_TRUE(WaitUntil([&] { return (img().FlashErrorBits.load() & VC1_FE_WRITE) != 0; }, kLong));
    Sleep(300);
    EXPECT_EQ(Frames(sim->Requests(), simvc1::FW_CONTAINER).size(), 1 + c.records);
    EXPECT_FALSE(Written());
  }
}

TEST_F(Vc1CdxLink, ADriveLostMidWriteEndsIncompleteNeverWritten) {
  Identity(kTor060);
  sim->SetLoader(true, true);
  // The filter owns its count: the simulated drive's thread may call it
  // after this body has returned.
  sim->SetSilence([records = 0](const Bytes& f) mutable {
    return f[1] == simvc1::FW_CONTAINER && (f[2] & 0x0F) == 1 && ++records > 2;
  });
  ASSERT_TRUE(LoadContainer(6, kTor060));
  Run(0);
  ASSERT_TRUE(WaitUntil([&] { return (img().FlashErrorBits.load() & VC1_FE_INCOMPLETE) != 0; }, kLong));
  EXPECT_FALSE(Written());
}

TEST_F(Vc1CdxLink, ADriveThatStaysInItsApplicationTimesOut) {
  Identity(kTor);  // no loader needed for the fit, and none comes
  sim->SetLoader(false, false);
  ASSERT_TRUE(LoadContainer(3, kTor));
  Run(0);
  ASSERT_TRUE(WaitUntil([&] { return (img().CdxFlags.load() & VC1_CDX_TIMEOUT) != 0; }, kLong));
  EXPECT_EQ(Containers(), Bytes{0x02});
}

TEST_F(Vc1CdxLink, AContainerForAnotherDeviceIsRefusedAndTheLinkReturnsToNormal) {
  Identity(kTor060);
  sim->SetLoader(true, true);
  ASSERT_TRUE(LoadContainer(3, kTor));
  Run(0);
  ASSERT_TRUE(WaitUntil([&] { return (img().FlashStatusBits.load() & VC1_FS_INCOMPATIBLE) != 0; }, kLong));
  EXPECT_TRUE(WaitUntil([] { return _VC1.Link.LinkMode.load() == 1; }, kLong));
  EXPECT_TRUE(Containers().empty());
}

// ------------------------------------------------------------ flash check
TEST_F(Vc1CdxLink, TheCheckHandsAFittingDriveToTheBootMode) {
  Identity(kTor060);
  sim->SetLoader(false, false);
  ASSERT_TRUE(LoadImage(0, 0x400));
  Run(2);
  ASSERT_TRUE(WaitUntil([] { return _VC1.Link.LinkMode.load() == 0; }, kLong));
  EXPECT_EQ(img().CheckWaitedMs.load(), kVc1CheckMaxMs);
  EXPECT_EQ(img().FlashStatusBits.load() & VC1_FS_INCOMPATIBLE, 0);
}

TEST_F(Vc1CdxLink, TheCheckReadsADriveThatDoesNotFitAsAfterANormalConnect) {
  Identity(kTor060);
  sim->SetLoader(true, false);  // announces a loader: takes containers only
  ASSERT_TRUE(LoadImage(0, 0x400));
  Run(2);
  ASSERT_TRUE(WaitUntil([&] { return (img().FlashStatusBits.load() & VC1_FS_INCOMPATIBLE) != 0; }, kLong));
  EXPECT_EQ(_VC1.Link.LinkMode.load(), 1);
  EXPECT_TRUE(WaitUntil([] { return (_VC1.Link.LinkFlags[1].load() & VC1_LF1_IMAGE_READ) != 0; }, kLong));
}

TEST_F(Vc1CdxLink, WithNoDriveTheCheckWaitsThenAsksBeforeTheBootMode) {
  // The link thread reads the check's start tick: time passes on the
  // clock, the test does not rewrite the tick under it.
  FakeTickClock clock(100000);
  sim->SetSilence([](const Bytes&) { return true; });
  ASSERT_TRUE(LoadImage(0, 0x400));
  Run(2);
  ASSERT_TRUE(WaitUntil([&] { return (img().FlashStatusBits.load() & VC1_FS_WAITING) != 0; }, kLong));
  EXPECT_EQ(_VC1.Link.LinkMode.load(), 2);
  // Past 5000 ms the user is asked; the link does not go to the boot mode by itself.
  clock.Advance(6000);
  ASSERT_TRUE(WaitUntil([&] { return (img().FlashStatusBits.load() & VC1_FS_ASK_BOOT) != 0; }, kLong));
  EXPECT_EQ(img().FlashStatusBits.load() & VC1_FS_WAITING, 0);
  EXPECT_EQ(img().CheckWaitedMs.load(), kVc1CheckMaxMs);
  Sleep(200);
  EXPECT_EQ(_VC1.Link.RequestedMode.load(), 2);
}

// ------------------------------------------------------------ path tests
TEST(Vc1FlashPaths, WhichImageFitsWhichDrive) {
  struct Case {
    const char* name;
    bool cdx;
    uint32_t imageDevice;
    uint32_t drive;
    bool runsLoader;
    bool announcesLoader;
    bool cdxFits;
    bool srecFits;
  };
  const Case cases[] = {
      {"TOR060 application without loader, S-record", false, 0, kTor060, false, false, false, true},
      {"TOR060 application without loader, container", true, kTor060, kTor060, false, false, false, false},
      {"TOR060 announcing a loader, S-record", false, 0, kTor060, false, true, false, false},
      {"TOR060 announcing a loader, container", true, kTor060, kTor060, false, true, true, false},
      {"TOR060 in its loader, container", true, kTor060, kTor060, true, false, true, false},
      {"TOR060 in its loader, S-record", false, 0, kTor060, true, false, false, false},
      {"TOR, container", true, kTor, kTor, false, false, true, false},
      {"TOR, S-record", false, 0, kTor, false, false, false, false},
      {"container for another device", true, kTor, kTor060, true, true, false, false},
  };
  GlobvarInit();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vc1FlashDataRecord& f = _VC1.Vc1FlashData;
    f.ImageLoaded = 1;
    f.ImageFlags.store(c.cdx ? VC1_IMAGE_CDX : 0);
    comx::PutBe32(f.ContainerHeader + 192, c.imageDevice);
    _VC1.Link.DeviceCode.store(c.drive);
    _VC1.Link.StatusFlags.store(c.runsLoader ? VC1_ST_BOOT_LOADER : 0);
    _VC1.Link.Identity.Flags = c.announcesLoader ? 2 : 0;
    EXPECT_EQ(Vc1CdxFitsDrive(), c.cdxFits);
    EXPECT_EQ(Vc1SRecordFitsDrive(), c.srecFits);
    f.ImageLoaded = 0;
    EXPECT_FALSE(Vc1CdxFitsDrive());
    EXPECT_FALSE(Vc1SRecordFitsDrive());
  }
  GlobvarDone();
}

}  // namespace
