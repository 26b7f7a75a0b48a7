// The microcontroller boot mode against the simulated boot device, run by
// the VC2 link cycle on the test thread: the frames of a whole run, the
// skipped set-up, restarts after silence or refusals, and the limit on
// restarts.
#include <gtest/gtest.h>

#include <cstring>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "flash/DevFlashFile.h"
#include "flash/DevFlashState.h"
#include "flash/RxBoot.h"
#include "links/Debugx.h"
#include "links/msg/LinkMessage.h"
#include "links/usb/UsbExchange.h"
#include "links/usb/Usbdevlist.h"
#include "links/usb/Usbset.h"
#include "links/usb/usbcom.h"
#include "tests/sim/vc2/SimRxBoot.h"

namespace {

// RecordPause is a plain function with no access to the fixture, so the pauses are kept in a
// function-local static. It outlives a test, which is why SetUp clears it before the first cycle.
std::vector<uint32_t>& Pauses() {
  static std::vector<uint32_t> p;
  return p;
}
void RecordPause(uint32_t ms) { Pauses().push_back(ms); }

class RxBoot : public ::testing::Test {
 protected:
  // Leaves a plugged boot device, a loaded image and open pipes, with LinkState set to running by
  // hand so that the test thread can step the cycle itself. The cycle hooks are reset to empty
  // before the pause recorder and RxBootCycle go in, so a hook left by an earlier test takes no
  // part.
  void SetUp() override {
    GlobvarInit();
    std::memset(&Settings, 0, sizeof(Settings));
    Settings.DeviceType = kDeviceVc2Usb;
    DevLinkStart();
    UsbCycleHost() = UsbCycleHooks{};
    UsbCycleHost().pause = &RecordPause;
    UsbCycleHost().rxBootCycle = &RxBootCycle;
    RxBootInstallDriver();
    Pauses().clear();
    ASSERT_TRUE(dev_.Plug());
    UsbDevices().BootModeSelected.store(1);
    UsbListPrepare(&combo_);
    combo_.SetItemIndex(0);
    UsbDeviceRecord r;
    ASSERT_TRUE(UsbSelectDevice(r, &combo_));

    _UsbFlshDat& f = DevFlashImage();
    // The fourth record lies in the second slot of the next frame: its frame
    // starts 1 KiB below its own address, not at it.
    const uint32_t at[4] = {0xFFFFC000u, 0xFFFFC100u, 0xFFFFC300u, 0xFFFFC500u};
    // Record i is filled with 0x11 * (i + 1), so a byte read back tells which record it came from.
    // 0x11 and 0x22 fill offsets 0 to 0x1FF of the frame at 0xFFFFC000, 0x33 starts at its offset
    // 0x300, and 0x44 at offset 0x100 of the frame at 0xFFFFC400.
    for (uint32_t i = 0; i < 4; ++i) {
      f.Records[i].Address = at[i];
      std::memset(f.Records[i].Data, static_cast<int>(0x11 * (i + 1)), 256);
    }
    f.RecordCount.store(4);
    f.ImageStart = at[0];
    f.ImageLoaded = 1;
    f.FlashImageFlags.store(0x03);
    DevResetFlashState();

    LinkRecords& l = DrvLink();
    l.LinkMode.store(0);
    l.RequestedLinkMode.store(0);
    UsbOpenPipeFiles();
    ASSERT_NE(UsbLink().Pipe01File, nullptr);
    l.LinkState.store(kLinkRunning);
  }

  void TearDown() override {
    DrvLink().LinkState.store(kLinkStopped);
    UsbClosePipeFiles();
    DevLinkStop();
    UsbCycleHost() = UsbCycleHooks{};
    UsbBootDriverHooks() = UsbBootDriver{};
    dev_.Unplug();
    GlobvarDone();
  }

  // The condition is tested before each cycle and once more after the last, so one that already
  // holds costs no cycle and one met by the final cycle still counts. A small limit serves as a
  // deadline: the restart tests allow 20 cycles for the second sync.
  template <class Pred>
  bool CycleUntil(Pred p, int limit = 500) {
    for (int i = 0; i < limit; ++i) {
      if (p()) return true;
      DrvUsbCycle();
    }
    return p();
  }
  bool Done() const { return (DevFlashImage().RxBootFlags.load() & 0x10) != 0; }

  TSimRxBootDevice dev_;
  UsbComboModel combo_;
};

}  // namespace

TEST_F(RxBoot, WholeRunErasesProgramsEachKiBFrameAndEnds) {
  ASSERT_TRUE(CycleUntil([&] { return Done(); }));
  const auto erase = dev_.Frames(0x58);
  ASSERT_EQ(erase.size(), 39u);
  // An erase frame has four bytes: the third is the block number and the last the sum of the first
  // three. Blocks 0 to 37 go out in order, then a closing frame with 0xFF as its number, which
  // makes 39.
  for (unsigned b = 0; b < 39; ++b) {
    ASSERT_EQ(erase[b].size(), 4u);
    EXPECT_EQ(erase[b][2], b < 38 ? b : 0xFF) << b;
    EXPECT_EQ(RxBootSum(erase[b].data(), 3), erase[b][3]);
  }
  const auto pages = dev_.Pages();
  ASSERT_EQ(pages.size(), 2u);
  ASSERT_EQ(pages.count(0xFFFFC000u), 1u);
  const std::vector<uint8_t>& page = pages.at(0xFFFFC000u);
  EXPECT_EQ(page[0], 0x11);
  EXPECT_EQ(page[0x100], 0x22);
  // No record covers 0xFFFFC200, so that quarter of the frame is sent as 0xFF.
  EXPECT_EQ(page[0x200], 0xFF);
  EXPECT_EQ(page[0x2FF], 0xFF);
  EXPECT_EQ(page[0x300], 0x33);
  ASSERT_EQ(pages.count(0xFFFFC400u), 1u);
  const std::vector<uint8_t>& second = pages.at(0xFFFFC400u);
  EXPECT_EQ(second[0], 0xFF);
  EXPECT_EQ(second[0x100], 0x44);
  EXPECT_EQ(second[0x1FF], 0x44);
  EXPECT_EQ(second[0x200], 0xFF);
  const auto program = dev_.Frames(0x50);
  // Two data frames and the end frame. A data frame is 1030 bytes long: the command, four address
  // bytes, 1024 data bytes and the sum. The end frame has 0xFFFFFFFF in the address place and no
  // data.
  ASSERT_EQ(program.size(), 3u);
  EXPECT_EQ(program[0].size(), 1030u);
  EXPECT_EQ(program[1].size(), 1030u);
  EXPECT_EQ(program[2], (std::vector<uint8_t>{0x50, 0xFF, 0xFF, 0xFF, 0xFF, 0xB4}));
  // The set-up frames, each with its sum.
  ASSERT_EQ(dev_.Frames(0x10).size(), 1u);
  EXPECT_EQ(dev_.Frames(0x10)[0], (std::vector<uint8_t>{0x10, 0x04, 0x52, 0x36, 0x33, 0x54, 0xDD}));
  EXPECT_EQ(dev_.Frames(0x3F)[0], (std::vector<uint8_t>{0x3F, 0x07, 0x04, 0x80, 0x04, 0xB0, 0x02, 0x08, 0x04, 0x74}));
  EXPECT_TRUE(DevFlashImage().FlashStatusFlags.load() & 0x10);
  EXPECT_EQ(DrvLink().LinkMode.load(), 1);
  EXPECT_EQ(DevFlashImage().FlashPhase.load(), 0);
  // A 20 ms pause follows the program frame.
  EXPECT_NE(std::find(Pauses().begin(), Pauses().end(), 20u), Pauses().end());
}

TEST_F(RxBoot, SyncAnsweredWith0x80SkipsTheSetUp) {
  dev_.SetSkipSetup(true);
  ASSERT_TRUE(CycleUntil([&] { return Done(); }));
  for (uint8_t c : {0x20, 0x10, 0x11, 0x3F}) EXPECT_TRUE(dev_.Frames(c).empty()) << int(c);
  EXPECT_EQ(dev_.Frames(0x58).size(), 39u);
  EXPECT_TRUE(dev_.EndFrameSeen());
}

TEST_F(RxBoot, SilenceDuringProgrammingStartsAgainAtTheSync) {
  dev_.SetSilentCommand(0x50, true);
  ASSERT_TRUE(CycleUntil([&] { return !dev_.Frames(0x50).empty(); }));
  // One sync opened the first run, so a second one on record means that the run started over.
  ASSERT_TRUE(CycleUntil([&] { return dev_.Frames(0x55).size() == 2; }, 20));
  EXPECT_EQ(dev_.Frames().back()[0], 0x55);  // the sync was sent after the silent frame
  // The device answers again once the restart has been seen, so the run that completes is the
  // second one, with 39 more erase frames.
  dev_.SetSilentCommand(0x50, false);
  ASSERT_TRUE(CycleUntil([&] { return Done(); }));
  // The second run erased again before it programmed.
  EXPECT_EQ(dev_.Frames(0x58).size(), 78u);
  EXPECT_TRUE(DevFlashImage().FlashStatusFlags.load() & 0x10);
}

// A reply that is not the step's acknowledgement fails the step; a device
// that keeps failing is given up after three restarts.
TEST_F(RxBoot, RefusalsRestartAtMostThreeTimes) {
  struct Case {
    uint8_t command;
    uint8_t reply;
  };
  for (const Case c : {Case{0x10, 0x90}, Case{0x58, 0x15}, Case{0x43, 0xC3}}) {
    SCOPED_TRACE(int(c.command));
    // Each case has to begin as a fresh run. Without the reset, the given-up flag of the case
    // before would end the wait at once with no frame sent. The pipes are reopened if that case
    // left them closed.
    dev_.ClearLog();
    DevResetFlashState();
    DrvLink().LinkMode.store(0);
    DrvLink().RequestedLinkMode.store(0);
    if (!UsbLink().Pipe01File) UsbOpenPipeFiles();
    dev_.SetRefusal(c.command, c.reply);
    ASSERT_TRUE(CycleUntil([&] { return (DevFlashImage().RxBootFlags.load() & RXB_GIVEN_UP) != 0; }));
    // The first attempt and its three restarts each open with a sync, hence four.
    EXPECT_EQ(dev_.Frames(0x55).size(), 4u);
    EXPECT_FALSE(DevFlashImage().FlashStatusFlags.load() & 0x10);
    // Given up: nothing more goes out.
    const std::size_t n = dev_.Frames().size();
    for (int i = 0; i < 10; ++i) DrvUsbCycle();
    EXPECT_EQ(dev_.Frames().size(), n);
    dev_.SetRefusal(c.command, 0);
  }
}

TEST_F(RxBoot, InquiryWithABadSumFailsTheStep) {
  dev_.SetBadInquirySum(true);
  // The 0x10 frame follows the inquiry, so a rejected inquiry reply shows as a second sync with no
  // 0x10 frame on record.
  ASSERT_TRUE(CycleUntil([&] { return dev_.Frames(0x55).size() == 2; }, 20));
  EXPECT_TRUE(dev_.Frames(0x10).empty());
}

TEST(RxBootInquiry, LengthsAreBoundedByTheReply) {
  // Appends the byte that brings the total to zero modulo 256, so a refused table row built with
  // it fails for its lengths or first byte and not for its sum.
  auto sealed = [](std::vector<uint8_t> r) {
    unsigned s = 0;
    for (uint8_t v : r) s += v;
    r.push_back(static_cast<uint8_t>(0u - s));
    return r;
  };
  // One device whose product name has the given length.
  auto Named = [](std::size_t name) {
    // The second byte counts the device count, the entry's length byte, four code bytes and the
    // name; the entry length counts code and name. A name of 49 gives 55 and 53.
    std::vector<uint8_t> r = {0x30, static_cast<uint8_t>(name + 6), 1, static_cast<uint8_t>(name + 4), 1, 2, 3, 4};
    r.insert(r.end(), name, 'N');
    return r;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> reply;
    bool ok;
    uint8_t count;
  };
  const Case cases[] = {
      {"one device", sealed({0x30, 7, 1, 5, 1, 2, 3, 4, 'A'}), true, 1},
      {"two devices", sealed({0x30, 13, 2, 5, 1, 2, 3, 4, 'A', 5, 5, 6, 7, 8, 'B'}), true, 2},
      {"entry past the end", sealed({0x30, 7, 1, 40, 1, 2, 3, 4, 'A'}), false, 0},
      {"entry without a code", sealed({0x30, 4, 1, 2, 1, 2}), false, 0},
      {"length byte past the bytes", {0x30, 60, 1, 5, 1, 2, 3, 4, 'A', 0}, false, 0},
      {"wrong first byte", sealed({0x31, 7, 1, 5, 1, 2, 3, 4, 'A'}), false, 0},
      {"too short", {0x30}, false, 0},
      {"two announced, one carried", {0x30, 0x06, 0x02, 0x04, 0x00, 0x00, 0x00, 0x00, 0xC4}, false, 0},
      {"second device cut", sealed({0x30, 12, 2, 5, 1, 2, 3, 4, 'A', 5, 5, 6, 7, 8}), false, 0},
      {"name of 49 characters", sealed(Named(49)), true, 1},
      {"name of 50 characters", sealed(Named(50)), false, 0},
  };
  for (const Case& c : cases) {
    RxBootInquiry out;
    // A refused reply must not leave what an earlier one filled.
    out.Count = 2;
    std::memset(out.Devices, 0x5A, sizeof out.Devices);
    EXPECT_EQ(RxBootParseInquiry(c.reply.data(), static_cast<uint32_t>(c.reply.size()), out), c.ok) << c.what;
    EXPECT_EQ(out.Count, c.count) << c.what;
    if (!c.ok) {
      const RxBootDevice empty{};
      for (const RxBootDevice& d : out.Devices) EXPECT_EQ(std::memcmp(&d, &empty, sizeof d), 0) << c.what;
    }
  }
  RxBootInquiry out;
  const auto two = sealed({0x30, 13, 2, 5, 1, 2, 3, 4, 'A', 5, 5, 6, 7, 8, 'B'});
  ASSERT_TRUE(RxBootParseInquiry(two.data(), static_cast<uint32_t>(two.size()), out));
  EXPECT_EQ(out.Devices[1].Code[0], 5);
  EXPECT_STREQ(out.Devices[1].Name, "B");
}

TEST(RxBootSum, IsTheTwosComplementOfTheByteSum) {
  // The five bytes add up to 0x44C. The low byte is 0x4C, and 0x100 - 0x4C = 0xB4. A length of
  // zero gives 0.
  const uint8_t end[] = {0x50, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(RxBootSum(end, 5), 0xB4);
  EXPECT_EQ(RxBootSum(end, 0), 0);
}
