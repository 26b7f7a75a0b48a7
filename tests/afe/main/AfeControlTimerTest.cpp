// The AFE frame's control timer against the simulated AFE over the USB
// layer: the drive's EEPROM alarm bits open their dialogs (or say that the
// dialog is not available yet, never nothing), again no sooner than one
// timer period after the last one closed and only while the bit is set;
// a drive in its boot loader opens the firmware window, at most once a
// second.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "afe/main/AfeFrmMain.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "links/Debugx.h"
#include "links/msg/LinkMessage.h"
#include "links/usb/UsbExchange.h"
#include "links/usb/Usbdevlist.h"
#include "links/usb/Usbset.h"
#include "links/usb/usbcom.h"
#include "platform/sys/Tick.h"
#include "tests/afe/pages/AfeFrameFixture.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/support/CoreMessageLog.h"
#include "tests/support/WaitUntil.h"

namespace {

// What the installed dialogs saw: the tick each one opened and closed.
struct DialogLog {
  std::vector<uint32_t> Opened, Closed;
  int CloseRequests = 0;
};
DialogLog& Offset() {
  static DialogLog l;
  return l;
}
DialogLog& Checksum() {
  static DialogLog l;
  return l;
}
// While a dialog is "open" the test's event loop keeps running, as it does
// under a modal window.
void RunDialog(DialogLog& log) {
  log.Opened.push_back(GetTickCount());
  UiTest::ProcessMessagesFor(40);
  log.Closed.push_back(GetTickCount());
}

class AfeControlTimerTest : public AfeFrameTest {
 protected:
  void SetUp() override {
    AfeFrameTest::SetUp();
    UsbClearDeviceLost();
    InstallCoreMessageLog();
    Offset() = DialogLog{};
    Checksum() = DialogLog{};
    _VxCm.CommandLine = L"";
  }
  void TearDown() override {
    StopFrame(started_);
    AfeFrameTest::TearDown();
  }

  // The frame on the AFE line, then the simulated AFE connected over USB
  // until it answers.
  bool StartConnected() {
    if (!StartAfe()) return false;
    if (!sim_.StartUsb()) return false;
    started_ = true;
    UsbListPrepare(&combo_);
    if (combo_.Items().size() != 1) return false;
    combo_.SetItemIndex(0);
    if (!DevUsbConnect(&combo_)) return false;
    return WaitUntil([] {
      UiTest::ProcessMessagesFor(10);
      return LinkFlagTest(0, LF0_LINK_UP);
    });
  }
  static std::size_t NotAvailable() {
    std::size_t n = 0;
    for (const CoreMessage& m : CoreMessages()) n += std::wstring(m.Text) == L"Funzione non ancora disponibile";
    return n;
  }

  TSimVc2Drive sim_{SimLine::Afe};
  UsbComboModel combo_;
  bool started_ = false;
};

TEST_F(AfeControlTimerTest, EepromBitWithoutItsDialogSaysNotAvailable) {
  g_AfeFrameServices.ShowChecksumErrorWindow = nullptr;  // a dialog not built
  sim_.SetAlarmWord(0x01);
  ASSERT_TRUE(StartConnected());
  EXPECT_TRUE(WaitUntil([] {
    UiTest::ProcessMessagesFor(10);
    return NotAvailable() >= 2;
  }));
  // Gone from the drive: no more messages.
  sim_.SetAlarmWord(0);
  ASSERT_TRUE(WaitUntil([] {
    UiTest::ProcessMessagesFor(10);
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    return _AFE._AfeApp.Status.Bytes[4] == 0;
  }));
  UiTest::ProcessMessagesFor(40);
  const std::size_t n = NotAvailable();
  UiTest::ProcessMessagesFor(200);
  EXPECT_EQ(NotAvailable(), n);
}

TEST_F(AfeControlTimerTest, DialogsReopenAfterAPeriodOnlyWhileTheirBitIsSet) {
  g_AfeFrameServices.ShowOffsetErrorWindow = [] { RunDialog(Offset()); };
  g_AfeFrameServices.ShowChecksumErrorWindow = [] { RunDialog(Checksum()); };
  // Both bits: the offset dialog goes first.
  sim_.SetAlarmWord(0x03);
  ASSERT_TRUE(StartConnected());
  ASSERT_TRUE(WaitUntil([] {
    UiTest::ProcessMessagesFor(10);
    return Offset().Opened.size() >= 3;
  }));
  EXPECT_TRUE(Checksum().Opened.empty());
  for (std::size_t i = 1; i < Offset().Opened.size(); ++i)
    EXPECT_GE(Offset().Opened[i] - Offset().Closed[i - 1], 30u) << i;
  // Only the checksum bit left.
  sim_.SetAlarmWord(0x01);
  ASSERT_TRUE(WaitUntil([] {
    UiTest::ProcessMessagesFor(10);
    return Checksum().Opened.size() >= 2;
  }));
  // No bit: nothing opens any more.
  sim_.SetAlarmWord(0);
  ASSERT_TRUE(WaitUntil([] {
    UiTest::ProcessMessagesFor(10);
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    return _AFE._AfeApp.Status.Bytes[4] == 0;
  }));
  UiTest::ProcessMessagesFor(60);
  const std::size_t offsets = Offset().Opened.size(), checksums = Checksum().Opened.size();
  UiTest::ProcessMessagesFor(200);
  EXPECT_EQ(Offset().Opened.size(), offsets);
  EXPECT_EQ(Checksum().Opened.size(), checksums);
  EXPECT_EQ(NotAvailable(), 0u);
}

TEST_F(AfeControlTimerTest, WithoutALinkTheAlarmWordIsClearedAndNothingOpens) {
  g_AfeFrameServices.ShowChecksumErrorWindow = [] { RunDialog(Checksum()); };
  ASSERT_NE(StartAfe(), nullptr);
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    _AFE._AfeApp.Status.Bytes[4] = 0x01;
  }
  UiTest::ProcessMessagesFor(100);
  EXPECT_TRUE(Checksum().Opened.empty());
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  EXPECT_EQ(_AFE._AfeApp.Status.Bytes[4], 0);
}

TEST_F(AfeControlTimerTest, ABootLoaderDriveOpensTheFirmwareWindowAtMostOnceASecond) {
  static std::vector<uint32_t> opened;
  opened.clear();
  const auto saved = g_MainFormServices.ShowFlashRx;
  g_MainFormServices.ShowFlashRx = [] { opened.push_back(GetTickCount()); };
  sim_.SetBootLoader(true);
  ASSERT_TRUE(StartConnected());
  EXPECT_TRUE(WaitUntil([] {
    UiTest::ProcessMessagesFor(20);
    return opened.size() >= 2;
  }));
  for (std::size_t i = 1; i < opened.size(); ++i) EXPECT_GE(opened[i] - opened[i - 1], 1001u) << i;
  g_MainFormServices.ShowFlashRx = saved;
}

}  // namespace
