// The VC2/AFE firmware window: its displays, the program button's checks,
// the close guard, results and messages, the file watch, and a download
// end to end against the simulated VC2 drive over USB.
#include <sys/stat.h>
#include <utime.h>

#include <memory>

#include "core/Brand.h"
#include "core/ByteOrder.h"
#include "core/Utx.h"
#include "core/forms/FormxMain.h"
#include "flash/DevFlashFile.h"
#include "flash/DevFlashState.h"
#include "flash/RxBoot.h"
#include "flash/forms/DevFlashDraw.h"
#include "flash/forms/DevFormxFlashRX63T.h"
#include "links/Debugx.h"
#include "links/msg/LinkMessage.h"
#include "links/usb/UsbExchange.h"
#include "links/usb/Usbdevlist.h"
#include "links/usb/Usbset.h"
#include "links/usb/usbcom.h"
#include "platform/sys/Tick.h"
#include "platform/ui/UiTest.h"
#include "tests/flash/FlashFixture.h"
#include "tests/sim/vc2/SimRxBoot.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/support/WaitUntil.h"
#include "tests/support_wiring/ProgramServices.h"

namespace {

class FlashWindow : public FlashTest {
 protected:
  // Starts each test with an empty service-mode word and developer mode off, so a test that needs
  // the flash access bit has to set it itself. The zone spans 512 KiB, from 0xFFF80000 to
  // 0xFFFFFFFF; the drawing and container tests rely on this base.
  void SetUp() override {
    FlashTest::SetUp();
    UiTest::EnsureApplication();
    // Each line's firmware record and frame, as the program installs them.
    wiring_ = std::make_unique<testwiring::ProgramServices>();
    InstallCoreMessageLog();
    Settings.DeviceType = kDeviceVc2Usb;
    _VxCm.ServiceModeFlags = 0;
    DeveloperMode = 0;
    DevFlashImage().ZoneBase = 0xFFF80000u;
    DevFlashImage().ZoneTop = 0xFFFFFFFFu;
  }
  // The window goes first, while the services it was opened with are still in place. The frame
  // hooks are then emptied, because several tests put in functions that count in static variables
  // or use a combo local to the test.
  void TearDown() override {
    CloseWindow();
    DevFlashFrame() = DevFlashFrameHost{};
    DeveloperMode = 0;
    wiring_.reset();
    FlashTest::TearDown();
  }
  std::unique_ptr<testwiring::ProgramServices> wiring_;

  // The global pointer is set before the hooks are installed because they and Tick reach the
  // window through it. CloseWindow owns the deletion, so a test must not delete the returned
  // pointer itself.
  TDevForm_FlashRX* OpenWindow() {
    DevForm_FlashRX = new TDevForm_FlashRX(nullptr);
    DevFlashViewHooks().fileLine = [] {
      if (DevForm_FlashRX) DevForm_FlashRX->DrawFileLine();
    };
    DevFlashViewHooks().showData = &DevShowFirmwareData;
    DevForm_FlashRX->Show();
    return DevForm_FlashRX;
  }
  // The view hooks are emptied before the window is deleted, so a later file load cannot draw into
  // it. A second call does no harm, which lets a test close the window early and TearDown call
  // this again.
  void CloseWindow() {
    DevFlashViewHooks() = DevFlashViews{};
    delete DevForm_FlashRX;
    DevForm_FlashRX = nullptr;
  }
  // Runs the refresh timer's handler directly, so a test decides when the window looks at the link
  // and flash state.
  void Tick() { DevForm_FlashRX->Timer_aggiornaTimer(nullptr); }

  // A container of `n` records from 0xFFF80000 for a device and hardware
  // version, written with this fixture's keys.
  UnicodeString WriteContainer(const wchar_t* name, uint32_t n, uint32_t device, uint16_t hw) {
    // The key file has to exist before the container is read back, and both must use the same
    // container key.
    WriteKeyFile();
    const UnicodeString path = Path(name);
    WriteBytes(path, flashtest::NumberedContainer(n, device, hw, container_));
    return path;
  }

  // The drive as the link sees it, without a link.
  static void DriveAnswers(uint32_t code, uint16_t hw) {
    {
      // The identity is written under ImageLock, the lock for data that a link thread may share.
      // The running state and the link-up flag come after it, so whoever sees the link up finds
      // the new identity.
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      DrvLink().Identity.DeviceCode = code;
      DrvLink().Identity.HardwareVersion = hw;
    }
    DrvLink().LinkState.store(kLinkRunning);
    LinkFlagSet(0, LF0_LINK_UP);
  }

  UiTest::MessageBoxRecorder boxes_;
};

}  // namespace

// ---------------------------------------------------------------- drawings
TEST(FlashZone, The128KiBFromTheBaseFillTheTopQuarterOfTheLines) {
  const TRect zone(16, 38, 16 + 200, 38 + 160);  // 80 lines of 2 pixels
  // The last address is that of the last record, so the run is 128 KiB long counting its 256
  // bytes. That is a quarter of the 512 KiB zone: 20 of the 80 lines, or 40 pixel rows.
  const auto rects = FlashRunRects(zone, 0xFFF80000u, 0xFFFFFFFFu, 0xFFF80000u, 0xFFF80000u + 0x20000 - 256);
  ASSERT_FALSE(rects.empty());
  int top = 10000, bottom = 0;
  for (const TRect& r : rects) {
    top = std::min(top, r.Top);
    bottom = std::max(bottom, r.Bottom);
  }
  EXPECT_EQ(top, zone.Top);
  EXPECT_NEAR(bottom - zone.Top, 40, 2);  // a quarter of the 160 pixel rows
  // Nothing for a run outside the zone or an empty zone.
  EXPECT_TRUE(FlashRunRects(zone, 0xFFF80000u, 0xFFFFFFFFu, 0x1000, 0x2000).empty());
  EXPECT_TRUE(FlashRunRects(TRect(0, 0, 0, 0), 0xFFF80000u, 0xFFFFFFFFu, 0xFFF80000u, 0xFFF90000u).empty());
}

TEST(FlashZone, RecordsFollowingBy256FormOneRun) {
  // 0x100 to 0x300 follow by 256 and form one run, the step to 0x500 opens a second, and 0x900
  // stands alone, so its run has the same first and last address.
  const uint32_t a[] = {0x100, 0x200, 0x300, 0x500, 0x600, 0x900};
  const auto runs = FlashRecordRuns(a, 6, 256);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].First, 0x100u);
  EXPECT_EQ(runs[0].Last, 0x300u);
  EXPECT_EQ(runs[1].First, 0x500u);
  EXPECT_EQ(runs[2].Last, 0x900u);
}

TEST_F(FlashWindow, ZoneMapIsTealOverTheImageAndNearWhiteInTheGap) {
  _UsbFlshDat& f = DevFlashImage();
  uint32_t n = 0;
  // 512 records of 256 bytes cover the first 128 KiB. The 64 after them cover 16 KiB from
  // 0xFFFC0000, the exact middle of the zone, and leave the second quarter empty.
  for (uint32_t i = 0; i < 512; ++i) f.Records[n++].Address = 0xFFF80000u + 256 * i;  // first quarter
  for (uint32_t i = 0; i < 64; ++i) f.Records[n++].Address = 0xFFFC0000u + 256 * i;   // from the half
  f.RecordCount.store(n);
  f.ImageStart = f.Records[0].Address;
  f.ImageEnd = f.Records[n - 1].Address;
  f.ImageLoaded = 1;
  TDevForm_FlashRX* w = OpenWindow();
  DevDrawFlashZoneMap(w->Image_flash, f);
  TCanvas* c = w->Image_flash->Canvas();
  const TRect zone = FlashZoneRect(w->Image_flash->Width(), w->Image_flash->Height());
  const int h = zone.Bottom - zone.Top;
  // The probes keep a few pixels away from the edges. They look at both ends of the first run,
  // then at 3/8 of the height, which lies in the gap between a quarter and a half, at the start of
  // the second run, and at the empty bottom.
  EXPECT_EQ(c->GetPixel(zone.Left + 3, zone.Top + 1), kFlashRunColour);
  EXPECT_EQ(c->GetPixel(zone.Right - 3, zone.Top + h / 4 - 3), kFlashRunColour);
  EXPECT_EQ(c->GetPixel(zone.Left + 3, zone.Top + h * 3 / 8), kFlashZoneBackground);
  EXPECT_EQ(c->GetPixel(zone.Left + 3, zone.Top + h / 2 + 1), kFlashRunColour);
  EXPECT_EQ(c->GetPixel(zone.Left + 3, zone.Bottom - 3), kFlashZoneBackground);
}

TEST_F(FlashWindow, WithoutImageTheDataGroupShowsDashes) {
  TDevForm_FlashRX* w = OpenWindow();
  w->ShowFirmwareData(0);
  for (TStaticText* t : {w->StaticText_dat_file_dati, w->StaticText_dat_firmware, w->StaticText_dat_address_start,
                         w->StaticText_dat_address_end, w->StaticText_dat_size_firmware})
    EXPECT_EQ(t->Caption(), L"-----");
  EXPECT_EQ(w->Panel_riga_1->Caption(), L"-----");
  EXPECT_FALSE(w->GroupBox_device_data_set->Visible());
}

TEST_F(FlashWindow, LoadedContainerFillsTheDataGroup) {
  const UnicodeString path = WriteContainer(L"fw.cdx", 3, 787600, 2);
  TDevForm_FlashRX* w = OpenWindow();
  // The window is already open, so the group is filled through the view hooks that OpenWindow
  // installed.
  DevSetFirmwareFile(path);
  EXPECT_EQ(w->StaticText_dat_file_dati->Caption(), L"fw.cdx");
  EXPECT_EQ(w->StaticText_dat_firmware->Caption(), UnicodeString(DeviceCodeToModelName(787600)) + L" (HW-Ver: 2)");
  EXPECT_EQ(w->StaticText_dat_address_start->Caption(), L"0xFFF80000");
  // The end address shown is that of the third record, 0xFFF80000 + 2 * 256, and not that of its
  // last byte.
  EXPECT_EQ(w->StaticText_dat_address_end->Caption(), L"0xFFF80200");
  EXPECT_EQ(DevFirmwarePath(), path);
}

// ---------------------------------------------------------------- files dropped
TEST_F(FlashWindow, DroppedContainerNeedsTheFlashAccessBit) {
  const UnicodeString path = WriteContainer(L"drop.cdx", 2, 787600, 1);
  TDevForm_FlashRX* w = OpenWindow();
  // Without the bit the drop is ignored. With bit 2 set, the text file in the same list is passed
  // over and the container behind it is loaded.
  w->FormDropFiles(nullptr, {Path(L"other.txt"), path});
  EXPECT_FALSE(DevFlashImage().ImageLoaded);
  _VxCm.ServiceModeFlags = 2;
  w->FormDropFiles(nullptr, {Path(L"other.txt"), path});
  EXPECT_TRUE(DevFlashImage().ImageLoaded);
  EXPECT_EQ(DevFlashImage().RecordCount.load(), 2u);
}

// A folder named like a container, dropped on the window: the bad-file
// message, once; the file loaded before stays loaded and remembered.
TEST_F(FlashWindow, AFolderDroppedAsAContainerGetsTheBadFileMessageOnce) {
  _VxCm.ServiceModeFlags = 2;
  const UnicodeString good = WriteContainer(L"good.cdx", 2, 787600, 1);
  const UnicodeString folder = Path(L"folder.cdx");
  ASSERT_TRUE(ForceDirectories(folder));
  TDevForm_FlashRX* w = OpenWindow();
  DevSetFirmwareFile(good);
  ASSERT_TRUE(DevFlashImage().ImageLoaded);
  // The messages are cleared after the good file is loaded, so the list compared below holds what
  // the folder alone caused.
  CoreMessages().clear();
  w->FormDropFiles(nullptr, {folder});
  std::filesystem::remove_all(WideToUtf8(folder));
  EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{L"Corrupted Data or Invalid File !"});
  EXPECT_TRUE(DevFlashImage().ImageLoaded);
  EXPECT_EQ(DevFirmwarePath(), good);
}

// ---------------------------------------------------------------- the program button
// The same start over USB changes each thing the Ethernet case must leave.
TEST_F(FlashWindow, ProgramButtonOverEthernetDoesNothing) {
  // The counter is static because a lambda without captures serves as the hook; it is set back to
  // zero for each device type.
  static int released;
  DevFlashFrame().releaseForcing = [] { ++released; };
  WriteContainer(L"e.cdx", 2, 787600, 1);
  DevSetFirmwareFile(Path(L"e.cdx"));
  for (const uint8_t deviceType : {2, 1}) {
    SCOPED_TRACE(int(deviceType));
    const bool starts = deviceType == 1;
    Settings.DeviceType = deviceType;
    // Each value is set to something a start has to change: requested mode 1 becomes 0,
    // ModeChanged 0 becomes 1, phase 1 becomes 0, and the input word 0x00F5 loses its low four
    // bits and becomes 0x00F0. A value left alone therefore proves that the Ethernet case did not
    // touch it.
    DriveAnswers(787600, 1);
    LinkFlagSet(1, LF1_NORMAL_COM);
    DrvLink().RequestedLinkMode.store(1);
    DrvLink().ModeChanged.store(0);
    _VxCm.VirtualInputWord = 0x00F5;
    DevFlashImage().FlashPhase.store(1);
    released = 0;
    DevUsb_start_prog_flash();
    EXPECT_EQ(DrvLink().RequestedLinkMode.load(), starts ? 0 : 1);
    EXPECT_EQ(DrvLink().ModeChanged.load(), starts ? 1 : 0);
    EXPECT_EQ(LinkFlagTest(1, LF1_NORMAL_COM), !starts);
    EXPECT_EQ(_VxCm.VirtualInputWord, starts ? 0x00F0 : 0x00F5) << "forced inputs released only for a start";
    EXPECT_EQ(released, starts ? 1 : 0);
    EXPECT_EQ(DevFlashImage().FlashPhase.load(), starts ? 0 : 1) << "the flash state reset only for a start";
    EXPECT_EQ(boxes_.Count(), 0);
  }
}

TEST_F(FlashWindow, MismatchingContainerShowsBothModelsAndStartsNothing) {
  // File and drive differ in both device code and hardware version, and the message has to name
  // the drive's pair first and the file's second.
  DevSetFirmwareFile(WriteContainer(L"m.cdx", 2, 787600, 3));
  DriveAnswers(787587, 5);
  DrvLink().RequestedLinkMode.store(1);
  DevUsb_start_prog_flash();
  ASSERT_EQ(boxes_.Count(), 1);
  const UnicodeString expected = UnicodeString(L"Incompatible firmware device!:\nDevice: ") +
                                 DeviceCodeToModelName(787587) + L" (HW-Ver: 5)\nFirmware: " +
                                 DeviceCodeToModelName(787600) + L" (HW-Ver: 3)";
  EXPECT_EQ(boxes_.Last().Text, expected);
  EXPECT_EQ(DrvLink().RequestedLinkMode.load(), 1);
}

// With the window closed, the mismatch the transfer found reaches the VC2
// frame's control timer through the main form's service, once.
TEST_F(FlashWindow, AMismatchFoundWhileTheWindowIsClosedIsTakenOnceByTheFrame) {
  DevInstallFlashWindow();
  DevSetFirmwareFile(WriteContainer(L"t.cdx", 1, 787600, 3));
  DriveAnswers(787587, 5);
  FirmwareMismatchReport r;
  ASSERT_NE(g_MainFormServices.TakeFirmwareMismatch, nullptr);
  // A container that does not fit is not enough for a report: there is none until bit 0x02 of
  // FlashStatusFlags is set, which the test does in place of a transfer.
  EXPECT_FALSE(g_MainFormServices.TakeFirmwareMismatch(r));
  DevFlashImage().FlashStatusFlags.fetch_or(0x02);
  // Taking the report also uses it up, so the second call below finds nothing. Otherwise a caller
  // that asks repeatedly would show the same mismatch again and again.
  ASSERT_TRUE(g_MainFormServices.TakeFirmwareMismatch(r));
  EXPECT_EQ(r.DriveCode, 787587u);
  EXPECT_EQ(r.DriveHw, 5);
  EXPECT_EQ(r.FileCode, 787600u);
  EXPECT_EQ(r.FileHw, 3);
  EXPECT_FALSE(g_MainFormServices.TakeFirmwareMismatch(r));
  // TearDown does not put the main form's services back, so the test does it here.
  g_MainFormServices = MainFormServices{};
}

TEST_F(FlashWindow, FittingContainerRequestsFlashModeOnARunningLink) {
  DevSetFirmwareFile(WriteContainer(L"ok.cdx", 2, 787600, 3));
  DriveAnswers(787600, 3);
  DrvLink().RequestedLinkMode.store(1);
  // The request flags are cleared first, so the 0x02 found below comes from this start.
  _VxCm._DrvAfeCm._Comx._ComCtrl.RequestFlags.store(0);
  DevUsb_start_prog_flash();
  EXPECT_EQ(boxes_.Count(), 0);
  EXPECT_EQ(DrvLink().RequestedLinkMode.load(), 0);
  EXPECT_EQ(_VxCm._DrvAfeCm._Comx._ComCtrl.RequestFlags.load() & 0x07, 0x02);  // the leave request first
}

// ---------------------------------------------------------------- following
TEST_F(FlashWindow, ClosingDuringADownloadIsRefused) {
  TDevForm_FlashRX* w = OpenWindow();
  DriveAnswers(787600, 1);
  // A running link in mode 0 counts as a download in progress. Back in mode 1 the same query
  // allows closing and shows no further message, which matters because the test sets nothing else
  // in between.
  DrvLink().LinkMode.store(0);
  bool canClose = true;
  w->FormCloseQuery(nullptr, canClose);
  EXPECT_FALSE(canClose);
  ASSERT_EQ(boxes_.Count(), 1);
  EXPECT_EQ(boxes_.Last().Text, L"Wait for the end of the flash write before leaving!");
  DrvLink().LinkMode.store(1);
  w->FormCloseQuery(nullptr, canClose);
  EXPECT_TRUE(canClose);
}

TEST_F(FlashWindow, AFirstFailedRunIsReported) {
  DevSetFirmwareFile(WriteContainer(L"f.cdx", 2, 787600, 1));
  TDevForm_FlashRX* w = OpenWindow();
  // Before the first run the window remembers no result. A failure must still count as a change
  // from that state, or the first failed run would pass without a message.
  EXPECT_EQ(w->RememberedResult(), DevFlashResult::Unknown);
  DriveAnswers(787600, 1);
  DrvLink().LinkMode.store(0);
  // This tick has to come while the mode is still 0: it marks the programming as shown, and the
  // end of the run is judged against that mark.
  Tick();
  EXPECT_TRUE(DevFlashImage().ProgrammingShown);
  // The link ends without the finished bit.
  DrvLink().LinkState.store(kLinkStopped);
  LinkFlagClear(0, LF0_LINK_UP);
  DrvLink().LinkMode.store(1);
  // The mode is back at 1 but bit 0x10 of FlashStatusFlags was not set, so the run is reported as
  // failed, in red.
  Tick();
  EXPECT_EQ(w->Panel_riga_1->Caption(), L"Firmware download on flash!");
  EXPECT_EQ(w->Panel_riga_2->Caption(), L"Error flash writing!");
  EXPECT_EQ(w->Panel_riga_2->Font->Color(), clRed);
}

TEST_F(FlashWindow, ADriveSilentInsideTheTransferIsAnErrorNeverASuccess) {
  // With a fake clock the silence can be made exactly as long as needed. The second tick is the
  // first to see the link down, at 5000, and the third comes 3100 ms later.
  FakeTickClock clock(5000);
  DevSetFirmwareFile(WriteContainer(L"s.cdx", 2, 787600, 1));
  TDevForm_FlashRX* w = OpenWindow();
  DriveAnswers(787600, 1);
  DrvLink().LinkMode.store(0);
  // Phase 2 puts the run inside the container transfer. Silence there gets a message of its own,
  // because the drive is left with its boot loader and the download has to be repeated.
  DevFlashImage().ContainerTransferPhase.store(2);
  Tick();
  LinkFlagClear(0, LF0_LINK_UP);
  Tick();
  clock.Advance(3100);
  Tick();
  EXPECT_EQ(w->Panel_riga_1->Caption(), L"Error flash writing!");
  EXPECT_EQ(w->Panel_riga_2->Caption(), L"The drive keeps its boot loader: run the download again.");
  EXPECT_NE(w->Panel_riga_2->Caption(), L"Writing finishes successfully!");
}

TEST_F(FlashWindow, LoaderTimeOutIsShownAndTheLinkClosed) {
  static int closed = 0;
  closed = 0;
  DevFlashFrame().disconnectUsb = [] { ++closed; };
  TDevForm_FlashRX* w = OpenWindow();
  // Bit 0x04 stands for the expired wait and is set together with the leave request, 0x02. The
  // message timer shows the error once, closes the USB link, asks for mode 1 again and clears
  // 0x04, so its next run does not repeat the message.
  _VxCm._DrvAfeCm._Comx._ComCtrl.RequestFlags.store(0x06);
  DrvLink().RequestedLinkMode.store(0);
  w->Timer_messageTimer(nullptr);
  ASSERT_EQ(boxes_.Count(), 1);
  EXPECT_EQ(boxes_.Last().Text, L"Time out init flash-write !\nAbsence BootLoader!");
  EXPECT_EQ(boxes_.Last().Caption, L"Error");
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(DrvLink().RequestedLinkMode.load(), 1);
  EXPECT_FALSE(_VxCm._DrvAfeCm._Comx._ComCtrl.RequestFlags.load() & 0x04);
}

// ---------------------------------------------------------------- the file watch
TEST_F(FlashWindow, WatchTurnsATouchedFileYellowAndReloadsItOnTheFourthRun) {
  FakeTickClock clock(10000);
  const UnicodeString path = WriteContainer(L"w.cdx", 2, 787600, 1);
  DevStoreFirmwarePath(path);
  DevFlashImage().FirstWatch = 1;
  ASSERT_TRUE(DevLoadFirmwareFile(path, 0));
  _UsbFlshDat& f = DevFlashImage();
  // State 3 needs the date of the programmed file to match the file on disk. The test copies the
  // date here instead of running a download.
  f.FileDateLoaded = f.FileDateNow;  // as after programming: green
  // The watch does its work only when more than 300 ms have passed since its last run. That is why
  // 301 is used here, while the step of 300 further down changes nothing until one more
  // millisecond is added.
  clock.Advance(301);
  DevWatchFirmwareFile();
  EXPECT_EQ(f.FirmwareFileState, 3);

  // Touched: a later modification time.
  struct stat st {};
  ASSERT_EQ(::stat(WideToUtf8(path).c_str(), &st), 0);
  // Ten seconds are added so that the change shows even where file times are kept in whole seconds
  // or coarser.
  struct utimbuf t {
    st.st_atime, st.st_mtime + 10
  };
  ASSERT_EQ(::utime(WideToUtf8(path).c_str(), &t), 0);
  // FileDateRead changes when the file is read again, so comparing it with this copy shows on
  // which run the reload happens.
  const TDateTime before = f.FileDateRead;
  clock.Advance(300);
  DevWatchFirmwareFile();  // too early
  EXPECT_EQ(f.FirmwareFileState, 3);
  clock.Advance(1);
  DevWatchFirmwareFile();
  EXPECT_EQ(f.FirmwareFileState, 2);
  // The run that turned the file yellow counts as the first. Runs two and three still leave the
  // file unread, which gives a program that is writing it time to finish, and the fourth reads it.
  for (int run = 2; run <= 3; ++run) {
    clock.Advance(301);
    DevWatchFirmwareFile();
    EXPECT_EQ(f.FileDateRead, before) << run;
  }
  clock.Advance(301);
  DevWatchFirmwareFile();
  EXPECT_NE(f.FileDateRead, before);
}

TEST_F(FlashWindow, DeletedFileTurnsRedAndNoFileStaysGrey) {
  const UnicodeString path = WriteContainer(L"gone.cdx", 2, 787600, 1);
  DevStoreFirmwarePath(path);
  DevFlashImage().FirstWatch = 1;
  ASSERT_TRUE(DevLoadFirmwareFile(path, 0));
  EXPECT_EQ(DevFlashImage().FirmwareFileState, 3);
  DeleteFileW(path);
  FakeTickClock clock(100000);
  DevWatchFirmwareFile();
  // The states met here are 3 for a file that is present and loaded, 1 for a remembered path whose
  // file is gone and 0 for no path at all.
  EXPECT_EQ(DevFlashImage().FirmwareFileState, 1);
  DevStoreFirmwarePath(L"");
  clock.Advance(400);
  DevWatchFirmwareFile();
  EXPECT_EQ(DevFlashImage().FirmwareFileState, 0);
}

// ---------------------------------------------------------------- end to end
namespace {
// The connect hook passes a mode but no combo, so the combo of the running test is reached through
// this pointer.
UsbComboModel* g_combo = nullptr;
bool TestConnect(uint8_t mode) { return DevUsbConnect(g_combo, mode); }
void TestDisconnect() { DevUsbDisconnect(); }

// The window's USB connect and disconnect go over `combo`, its first
// device chosen.
void ChooseFirstUsbDevice(UsbComboModel& combo) {
  // The combo must outlive the run, because the connect hook uses it until EndUsbRun clears the
  // pointer.
  g_combo = &combo;
  UsbListPrepare(&combo);
  combo.SetItemIndex(0);
  DevFlashFrame().connectUsb = &TestConnect;
  DevFlashFrame().disconnectUsb = &TestDisconnect;
}

// Pumps the window's messages until it reports the write finished.
bool WaitForWriteEnd(TDevForm_FlashRX* w) {
  // The window is driven by timers on this thread, so its messages have to be pumped while
  // waiting. Only the success text ends the wait early: a failed run uses up the 20 seconds and
  // returns false.
  return WaitUntil(
      [&] {
        UiTest::ProcessMessagesFor(10);
        return w->Panel_riga_2->Caption() == L"Writing finishes successfully!";
      },
      20000);
}

// After a run over USB (the window closed): the link stopped and the
// cycle's and boot driver's hooks put back.
void EndUsbRun() {
  // The link is stopped before the hooks are emptied, so a cycle that is still running does not
  // lose them halfway.
  DevLinkStop();
  UsbCycleHost() = UsbCycleHooks{};
  UsbBootDriverHooks() = UsbBootDriver{};
  g_combo = nullptr;
}
}  // namespace

TEST_F(FlashWindow, ContainerIsProgrammedIntoTheSimulatedDriveOverUsb) {
  TSimVc2Drive sim;
  // The same hardware version as in the container below; any other would be stopped by the
  // mismatch message before the transfer.
  sim.SetHardwareVersion(3);
  ASSERT_TRUE(sim.StartUsb());
  DevLinkStart();
  DevFlashInstallLinkHooks();
  UsbComboModel combo;
  ChooseFirstUsbDevice(combo);
  DevFlashFrame().disconnect = &TestDisconnect;
  ASSERT_TRUE(DevUsbConnect(&combo, 1));
  // The program button compares the container with the drive's identity, so the test waits until
  // the drive's image has been read.
  ASSERT_TRUE(WaitUntil([] { return LinkFlagTest(1, LF1_IMAGE_READ); }, 10000));

  TDevForm_FlashRX* w = OpenWindow();
  DevSetFirmwareFile(WriteContainer(L"e2e.cdx", 5, 787600, 3));
  ASSERT_TRUE(DevFlashImage().ImageLoaded);
  UiTest::Click(w->BitBtn_prog);
  EXPECT_EQ(boxes_.Count(), 0);
  const bool done = WaitForWriteEnd(w);
  EXPECT_TRUE(done);
  EXPECT_EQ(w->Panel_riga_2->Font->Color(), clBlack);
  // Each of the five records arrived once, the drive took over the new firmware once, and it is no
  // longer in its boot loader.
  EXPECT_EQ(sim.FirmwareRecords(), 5u);
  EXPECT_EQ(sim.FirmwareUpdates(), 1u);
  EXPECT_FALSE(sim.BootLoader());
  // The window is closed before the link is taken down, so its timer cannot treat the
  // disconnection as a failed run.
  CloseWindow();
  DevUsbDisconnect();
  EndUsbRun();
}

TEST_F(FlashWindow, EverySuccessfulRunIsShownAgain) {
  DevSetFirmwareFile(WriteContainer(L"twice.cdx", 2, 787600, 3));
  TDevForm_FlashRX* w = OpenWindow();
  DriveAnswers(787600, 3);
  // The second pass is the one that matters. The finished bit and the remembered success of the
  // first run must not hide the new one: the window has to go back to the warning and then show
  // success again.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    DrvLink().LinkMode.store(1);
    DevUsb_start_prog_flash();
    ASSERT_EQ(DrvLink().RequestedLinkMode.load(), 0);
    DrvLink().LinkMode.store(0);  // the link takes the mode over
    Tick();
    EXPECT_EQ(w->Panel_riga_2->Caption(), L"Not turn off or disconnect the device!");
    DrvLink().LinkMode.store(1);  // the transfer ended
    DevFlashImage().FlashStatusFlags.fetch_or(0x10);
    Tick();
    EXPECT_EQ(w->Panel_riga_2->Caption(), L"Writing finishes successfully!");
  }
}

// A boot-loader program is stamped with the stamping group's choices and
// started; an application S-record image for the boot mode is refused.
TEST_F(FlashWindow, BootProgramIsStampedAndAnApplicationImageRefused) {
  TDevForm_FlashRX* w = OpenWindow();
  _UsbFlshDat& f = DevFlashImage();
  f.Records[0].Address = kBootProgramBase;
  f.RecordCount.store(1);
  f.ImageStart = kBootProgramBase;
  f.ImageLoaded = 1;
  // The first choice, 3, selects the fourth device of the combo, which gives 787603 in the header;
  // the last one, 4, is the hardware version.
  Settings.FlashChoiceUsb = FlashChoice{3, 2, 0, 4};
  DriveAnswers(787600, 1);

  f.FlashImageFlags.store(0x01);  // application image for the boot mode
  DrvLink().RequestedLinkMode.store(1);
  DevUsb_start_prog_flash();
  ASSERT_EQ(boxes_.Count(), 1);
  EXPECT_EQ(boxes_.Last().Text, L"ERRORE DevUsb_start_prog_flash: (VC2FLASH_DAT_FILE_MOT)!");
  EXPECT_NE(DrvLink().RequestedLinkMode.load(), 0);

  DrvLink().RequestedLinkMode.store(1);
  f.FlashImageFlags.store(0x03);  // boot-loader program
  Tick();
  EXPECT_TRUE(w->GroupBox_device_data_set->Visible());
  EXPECT_EQ(w->ComboBox_index_dev->Items->Count(), 4);
  EXPECT_EQ(w->ComboBox_index_dev->ItemIndex(), 3);
  DevUsb_start_prog_flash();
  // The count is still the one from the refusal above, so this start brought no message of its
  // own.
  EXPECT_EQ(boxes_.Count(), 1);
  EXPECT_EQ(DrvLink().RequestedLinkMode.load(), 0);
  // The stamp goes straight into the loaded record, so the device code and hardware version are
  // part of what is sent. They are little-endian here.
  const uint8_t* h = f.Records[0].Data;
  EXPECT_EQ(byteorder::Le32(h + FWH_DEVICE), 787603u);
  EXPECT_EQ(byteorder::Le16(h + FWH_HW_VERSION), 4);
  EXPECT_EQ(h[FWH_CURRENT_SIZE], Settings.FlashChoiceUsb.CurrentSize);
  EXPECT_EQ(h[FWH_VOLTAGE_SIZE], 0);

  f.FlashImageFlags.store(0x00);
  Tick();
  EXPECT_FALSE(w->GroupBox_device_data_set->Visible());
}

TEST_F(FlashWindow, BootProgramIsWrittenThroughTheSimulatedBootDeviceAndTheLinkClosed) {
  TSimRxBootDevice dev;
  ASSERT_TRUE(dev.Plug());
  DevLinkStart();
  DevFlashInstallLinkHooks();
  _UsbFlshDat& f = DevFlashImage();
  for (uint32_t i = 0; i < 8; ++i) {
    f.Records[i].Address = kBootProgramBase + 256 * i;
    std::memset(f.Records[i].Data, static_cast<int>(i + 1), 256);
  }
  f.RecordCount.store(8);
  f.ImageStart = kBootProgramBase;
  f.ImageEnd = kBootProgramBase + 7 * 256;
  f.ImageLoaded = 1;
  f.FlashImageFlags.store(0x03);
  // Selects the microcontroller's boot mode for the USB connection, so the boot frames are used in
  // place of the container transfer. No drive identity is set in this test.
  UsbDevices().BootModeSelected.store(1);
  UsbComboModel combo;
  ChooseFirstUsbDevice(combo);

  TDevForm_FlashRX* w = OpenWindow();
  // The test makes no connection beforehand: the click has to open the link through the connect
  // hook and then start the run.
  UiTest::Click(w->BitBtn_prog);
  const bool done = WaitForWriteEnd(w);
  EXPECT_TRUE(done);
  EXPECT_TRUE(dev.EndFrameSeen());
  EXPECT_EQ(dev.Pages().size(), 2u);  // 8 records in two frames of 1 KiB
  EXPECT_EQ(DrvLink().LinkState.load(), kLinkStopped);  // the window closed the link after the run
  // The driver's finished bit is dropped again after the run, so it cannot make a later run look
  // complete before it has begun.
  EXPECT_FALSE(f.RxBootFlags.load() & 0x10);
  EXPECT_EQ(boxes_.Count(), 0);
  CloseWindow();
  EndUsbRun();
}

// ---------------------------------------------------------------- refused files
// A file the window refuses is not remembered: the accepted one before it
// stays loaded and is the data file at the next start; with none before,
// no file is.
TEST_F(FlashWindow, ARefusedFileIsNotRememberedAcrossARestart) {
  LoadSettings();  // the settings file of this home, as at start
  const UnicodeString good = WriteContainer(L"good.cdx", 2, 787600, 3);
  const UnicodeString bad = Path(L"bad.cdx");
  // 300 equal bytes do not form a container, so the reader refuses them.
  WriteBytes(bad, std::vector<uint8_t>(300, 0x5A));
  struct Case {
    bool goodFirst;
    UnicodeString remembered;
  } const cases[] = {{true, good}, {false, L""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goodFirst);
    Settings.DeviceType = kDeviceVc2Usb;
    // Clears the path that the previous case left behind, since the second case has to begin with
    // no remembered file.
    DevStoreFirmwarePath(L"");
    OpenWindow();
    if (c.goodFirst) DevSetFirmwareFile(good);
    DevSetFirmwareFile(bad);
    // Checked twice: here for the value in memory, and once more after the settings are loaded
    // again, which shows that the refused path was not saved to the file either.
    EXPECT_EQ(DevFirmwarePath(), c.remembered);
    EXPECT_EQ(DevFlashImage().ImageLoaded != 0, c.goodFirst);
    CloseWindow();
    // What the next start reads.
    LoadSettings();
    EXPECT_EQ(DevFirmwarePath(), c.remembered);
  }
}

// The buttons that carry only a sign show their hints, and every caption
// of the window follows the language.
TEST_F(FlashWindow, SignButtonsShowHintsAndTheDataGroupIsTranslated) {
  const wchar_t* const kData[4] = {L"Dati Flash", L"Flash data", L"Données flash", L"闪存数据"};
  for (uint8_t lang = 0; lang < 4; ++lang) {
    SCOPED_TRACE(lang);
    // The language is set before the window is opened, and each language gets a window of its own,
    // so the captions checked are those given while it is built and shown.
    Settings.UiLanguage = lang;
    TDevForm_FlashRX* w = OpenWindow();
    EXPECT_EQ(w->GroupBox_dati_flash->Caption(), kData[lang]);
    for (TControl* b : std::initializer_list<TControl*>{w->BitBtn_disconnect, w->BitBtn_prog, w->BitBtn_load}) {
      EXPECT_FALSE(b->Hint().empty()) << b->Caption();
      EXPECT_TRUE(UiTest::HintShown(b)) << b->Caption();
    }
    CloseWindow();
  }
}
