// The VC1 firmware window: loading, the start paths, the device-data
// group, the close guard, the status cell, the file state and zone view,
// and downloads end to end against the simulated drive over its serial line.
#include <sys/stat.h>
#include <utime.h>

#include <memory>

#include "core/forms/FormxMain.h"
#include "flash/forms/DevFlashDraw.h"
#include "flash/forms/VC1FlashSH7047.h"
#include "platform/sys/Tick.h"
#include "platform/ui/UiTest.h"
#include "sim/vc1/SimVc1.h"
#include "tests/flash/vc1/Vc1FlashFixture.h"
#include "tests/support/PumpUntil.h"

namespace {

using simvc1::TSimVc1;
using Bytes = std::vector<uint8_t>;

// The two device codes differ so that a container built for one can be offered to a drive linked
// as the other and be refused.
constexpr uint32_t kTor060 = 787544;
constexpr uint32_t kTor = 787557;

// Modes handed to the replaced connect hook, in call order. SetUp empties it, and a table test
// that starts once per row must empty it again before each start.
std::vector<int> g_connects;

// Base for the window tests. It keeps a copy of the frame host, so a test may replace its hooks
// freely, and works on the global window pointer that the flash code itself uses.
class Vc1FlashWindow : public Vc1FlashFixture {
 protected:
  void SetUp() override {
    Vc1FlashFixture::SetUp();
    UiTest::EnsureApplication();
    g_connects.clear();
  }
  // The window is deleted first, while the host and the fixture's state are still in place; only
  // then is the host put back and the base torn down.
  void TearDown() override {
    CloseWindow();
    Vc1FlashFrame() = saved_;
    Vc1FlashFixture::TearDown();
  }
  // Connect calls recorded instead of opening a port.
  void RecordConnects() {
    // Returning true reports a successful connect, so the start path runs on as usual while the
    // link state stays exactly as the test set it.
    Vc1FlashFrame().connect = [](uint8_t mode) {
      g_connects.push_back(mode);
      return true;
    };
  }
  // The window has no owner, so CloseWindow must delete it. Call CloseWindow before opening again,
  // because the assignment overwrites the global pointer.
  TVC1Form_FlashSH* OpenWindow() {
    VC1Form_FlashSH = new TVC1Form_FlashSH(nullptr);
    VC1Form_FlashSH->Show();
    return VC1Form_FlashSH;
  }
  // Deleting null does nothing, so TearDown may call this after a test has already closed the
  // window. Resetting the pointer is what makes the second call harmless.
  void CloseWindow() {
    delete VC1Form_FlashSH;
    VC1Form_FlashSH = nullptr;
  }
  // Calls both timer handlers directly, so a test sees their effect at once without waiting for an
  // interval. The window must be open, since the global pointer is used unchecked.
  void Tick() {
    VC1Form_FlashSH->Timer_aggiornaTimer(nullptr);
    VC1Form_FlashSH->Timer_messageTimer(nullptr);
  }
  // Stores the path and loads the file without the dialog. The load's result is dropped, so a test
  // that depends on it has to check ImageLoaded itself.
  void Choose(const UnicodeString& path) {
    Vc1StoreFirmwarePath(path);
    Vc1LoadFirmwareFile(path, 1);
  }
  // A boot-loader program of 0x1800 bytes at 0.
  UnicodeString WriteBootLoader() {
    // The pattern goes in first and the fields at 580 and 596 then overwrite it. The text has 17
    // characters, so copying 18 bytes includes its terminating zero.
    std::vector<uint8_t> b(0x1800);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = Pattern(static_cast<uint32_t>(i));
    comx::PutBe32(b.data() + 580, 649);
    std::memcpy(b.data() + 596, "BOOT PROGRAM CTRL", 18);
    std::string t;
    // 0x1800 bytes in steps of 16 give 384 S1 lines. The last address is 0x17F0, which fits the
    // 16-bit address of an S1 record; S9 is the matching end record.
    for (uint32_t i = 0; i < b.size(); i += 16)
      t += SLine('1', i, std::vector<uint8_t>(b.begin() + i, b.begin() + i + 16)) + "\r\n";
    const UnicodeString path = Path(L"boot.mot");
    WriteText(path, t + "S9030000FC\r\n");
    return path;
  }
  // Puts the link record in the state of a connected drive without any link thread. Current and
  // requested mode are set equal, so a later difference between them comes from the code under
  // test. LinkState is not touched; a test that needs a running link sets it itself.
  static void Link(uint32_t device, uint16_t flags, uint8_t mode) {
    _VC1.Link.LinkFlags[0].store(VC1_LF0_LINKED | VC1_LF0_PORT_CONNECTED);
    _VC1.Link.DeviceCode.store(device);
    _VC1.Link.Identity.Flags = flags;
    _VC1.Link.LinkMode.store(mode);
    _VC1.Link.RequestedMode.store(mode);
    _VC1.Link.StatusFlags.store(0);
  }
  std::vector<UnicodeString> Boxes() const { return boxes_.Texts(); }

  UiTest::MessageBoxRecorder boxes_;
  // Copied when the fixture is constructed, which is before SetUp and before any test body can
  // replace a hook.
  Vc1FlashFrameHost saved_ = Vc1FlashFrame();
};

TEST_F(Vc1FlashWindow, WithoutAnImageTheStartIsDisabledAndDoesNothing) {
  RecordConnects();
  OpenWindow();
  Tick();
  EXPECT_FALSE(VC1Form_FlashSH->BitBtn_prog->Enabled());
  EXPECT_TRUE(VC1Form_FlashSH->BitBtn_load->Enabled());
  // Called directly, past the disabled button, to show that the start function makes its own check
  // for an image.
  Vc1StartProgFlash();
  EXPECT_TRUE(g_connects.empty());
}

TEST_F(Vc1FlashWindow, OnlyMotAndCdxInAnyCaseLoad) {
  struct Case {
    const wchar_t* name;
    bool loads;
  };
  WriteKeyFile();
  const std::string mot = SData(0, 0x200) + "S70500000000FA\r\n";
  // Each name gets the same valid text, so the extension alone decides the result.
  for (const Case& c : {Case{L"a.mot", true}, Case{L"b.MOT", true}, Case{L"c.Mot", true}, Case{L"d.srec", false},
                        Case{L"e.hex", false}, Case{L"f", false}}) {
    SCOPED_TRACE(WideToUtf8(c.name));
    WriteText(Path(c.name), mot);
    EXPECT_EQ(Vc1LoadFirmwareFile(Path(c.name), 0), c.loads ? 1 : 0);
    // The d.srec row follows one that loaded, so it also shows that a refused extension does not
    // leave the previous image marked as loaded.
    EXPECT_EQ(img().ImageLoaded, c.loads ? 1 : 0);
  }
  EXPECT_EQ(Vc1LoadFirmwareFile(WriteContainer(L"g.CDX", 2, kTor), 0), 1);
  EXPECT_TRUE(img().ImageFlags.load() & VC1_IMAGE_CDX);
}

// A file chosen with the load button that holds no program (no byte, or
// header and end lines only) says so, once: it is not remembered, so
// neither the window's file watch (on the window's own timer) nor a later
// opening loads it again; a file chosen before it stays loaded.
TEST_F(Vc1FlashWindow, AFileWithoutAProgramSaysSoOnceAndIsNotRemembered) {
  const UnicodeString path = Path(L"empty.mot");
  UnicodeString chosen;
  // The hook holds a reference to chosen and reads it at each click, so the test picks the file by
  // assigning the variable beforehand. It must be removed before the test returns, because the
  // reference would then dangle.
  UiTest::SetDialogHook([&chosen](TCommonDialog& d) {
    static_cast<TOpenDialog&>(d).FileName = chosen;
    return true;
  });
  struct Case {
    const char* what;
    std::string text;
    bool earlier;  // a good file chosen before
  };
  // The row with an earlier good file has to stay last: its path remains stored after the row, and
  // the other rows expect an empty path.
  const Case cases[] = {
      {"no byte", std::string(), false},
      {"header and end only", std::string("S00600004844521B\r\nS9030000FC\r\n"), false},
      {"no byte, a good file before", std::string(), true},
  };
  const UnicodeString good = WriteImage(L"good.mot", 0, 0x400);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenWindow();
    if (c.earlier) {
      chosen = good;
      UiTest::Click(VC1Form_FlashSH->BitBtn_load);
      ASSERT_EQ(img().ImageLoaded, 1);
    }
    WriteText(path, c.text);
    // Cleared after the good file was loaded, so the counts below cover the refused file alone.
    CoreMessages().clear();
    chosen = path;
    UiTest::Click(VC1Form_FlashSH->BitBtn_load);
    ASSERT_EQ(CoreMessages().size(), 1u);
    EXPECT_EQ(CoreMessages()[0].Text, L"Corrupted Data or Invalid File !");
    EXPECT_EQ(img().ImageLoaded, c.earlier ? 1 : 0);
    // The window's timer runs the file watch (at most every 301 ms).
    const uint32_t clicked = GetTickCount();
    // Waits for a check made at least 301 ms after the click. The signed difference keeps an older
    // check from passing: a last check at 5000 and a click at 5200 give -200, where an unsigned
    // value would be huge.
    ASSERT_TRUE(PumpUntil([&] { return static_cast<int32_t>(img().LastCheckTick - clicked) >= 301; }, kLong));
    EXPECT_EQ(CoreMessages().size(), 1u) << "the watch loaded the refused file again";
    EXPECT_EQ(Vc1FirmwarePath(), c.earlier ? good : UnicodeString());
    EXPECT_EQ(img().ImageLoaded, c.earlier ? 1 : 0);
    EXPECT_EQ(VC1Form_FlashSH->BitBtn_prog->Enabled(), c.earlier);
    CloseWindow();
    OpenWindow();
    // Gives messages and timers of the new window a chance to run, so a late second report would
    // be counted too.
    UiTest::ProcessMessagesFor(50);
    EXPECT_EQ(CoreMessages().size(), 1u) << "the next opening loaded the refused file again";
    CloseWindow();
  }
  UiTest::SetDialogHook({});
}

// A remembered file that no longer loads (stored before refused files were
// forgotten, or changed since) is refused at the next opening and then
// forgotten: the opening after says nothing.
TEST_F(Vc1FlashWindow, ARememberedFileThatNoLongerLoadsIsForgottenAtTheOpening) {
  const UnicodeString path = WriteImage(L"app.mot", 0, 0x400);
  UiTest::SetDialogHook([path](TCommonDialog& d) {
    static_cast<TOpenDialog&>(d).FileName = path;
    return true;
  });
  OpenWindow();
  UiTest::Click(VC1Form_FlashSH->BitBtn_load);
  ASSERT_EQ(img().ImageLoaded, 1);
  CloseWindow();
  UiTest::SetDialogHook({});
  // Emptied while no window is open, so it is the next opening that meets the bad file, not the
  // file watch of a running window.
  WriteText(path, std::string());
  CoreMessages().clear();
  OpenWindow();
  EXPECT_EQ(CoreMessages().size(), 1u);
  EXPECT_EQ(Vc1FirmwarePath(), UnicodeString());
  CloseWindow();
  // The second opening finds no stored path, so the message count stays at one and no image is
  // loaded.
  OpenWindow();
  UiTest::ProcessMessagesFor(50);
  EXPECT_EQ(CoreMessages().size(), 1u);
  EXPECT_EQ(img().ImageLoaded, 0);
}

TEST_F(Vc1FlashWindow, TheStartPathDependsOnImageAndLink) {
  RecordConnects();
  // A plain S-record needs these files: without them the start is refused before connect is
  // called, as a later test shows.
  WriteBootPrograms();
  struct Case {
    const char* name;
    int image;  // 0 plain S-record, 1 boot-loader program, 2 container
    bool linked;
    int connect;  // mode passed to connect, -1 none
    uint8_t requested;
  };
  const Case cases[] = {
      {"plain S-record, not linked: flash check", 0, false, 2, 1},
      {"boot-loader program, not linked", 1, false, 0, 1},
      {"container, not linked", 2, false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_connects.clear();
    if (c.image == 0) Choose(WriteImage(L"app.mot", 0, 0x400));
    if (c.image == 1) Choose(WriteBootLoader());
    if (c.image == 2) Choose(WriteContainer(L"fw.cdx", 3, kTor));
    ASSERT_EQ(img().ImageLoaded, 1);
    Vc1StartProgFlash();
    EXPECT_EQ(g_connects, std::vector<int>{c.connect});
    // The protocol follows the file type, not the connect mode: both S-record files give 1, though
    // they connect with modes 2 and 0, and the container gives 0.
    EXPECT_EQ(_VC1.Link.FlashBootProtocol.load(), c.image == 2 ? 0 : 1);
  }
}

TEST_F(Vc1FlashWindow, ALinkedDriveGetsAStampedBootProgramOrAFittingImage) {
  RecordConnects();
  WriteBootPrograms();
  // Linked: the running thread is asked for the mode; nothing reconnects.
  _VC1.Link.LinkState.store(kLinkRunning);
  // These three choices are what the start writes into the boot-loader image. Device index 1 is
  // the TOR, the same device that is linked below.
  Settings.Vc1FlashDevice = 1;
  Settings.Vc1FlashCurrentSize = 3;
  Settings.Vc1FlashVoltageSize = 1;
  Link(kTor, 0x0002, 1);  // a TOR with a loader: no S-record image would fit it
  Choose(WriteBootLoader());
  Vc1StartProgFlash();
  // Link set the requested mode to 1, so the 0 comes from the start, which asks the running link
  // to change mode instead of connecting.
  EXPECT_EQ(_VC1.Link.RequestedMode.load(), 0);
  uint8_t stamped[6];
  // WriteBootLoader left plain pattern bytes at 584 and 628, so the values read here were stamped
  // by the start: the device code as four big-endian bytes at 584, then current size 3 at 628 and
  // voltage size 1 at 629.
  ASSERT_TRUE(Vc1ReadImageBytes(584, stamped, 4));
  EXPECT_EQ(comx::Be32(stamped), kTor);
  ASSERT_TRUE(Vc1ReadImageBytes(628, stamped, 2));
  EXPECT_EQ(stamped[0], 3);
  EXPECT_EQ(stamped[1], 1);
  // A container for another device is refused at once.
  Link(kTor060, 0x0002, 1);
  Choose(WriteContainer(L"fw.cdx", 3, kTor));
  boxes_.Calls.clear();
  Vc1StartProgFlash();
  // The second Link call set the requested mode back to 1. Finding it unchanged proves that the
  // refusal came before any mode change.
  EXPECT_EQ(_VC1.Link.RequestedMode.load(), 1);
  EXPECT_EQ(Boxes(), std::vector<UnicodeString>{L"Incompatible firmware device!"});
  EXPECT_TRUE(g_connects.empty());
  // The running state was set by hand with no thread behind it, so it is taken back before the
  // teardown.
  _VC1.Link.LinkState.store(kLinkStopped);
}

TEST_F(Vc1FlashWindow, WithoutTheBootProgramsTheBootModeIsRefused) {
  RecordConnects();
  Choose(WriteImage(L"app.mot", 0, 0x400));
  Vc1StartProgFlash();
  EXPECT_TRUE(g_connects.empty());
  ASSERT_EQ(boxes_.Calls.size(), 1u);
  EXPECT_NE(boxes_.Last().Text.find(L"Boot program missing"), UnicodeString::npos);
}

TEST_F(Vc1FlashWindow, TheDeviceGroupFollowsABootProgramAndItsDevice) {
  OpenWindow();
  // Taken before a boot program is loaded, as the reference for the window without the device
  // group; the end of the test expects this height again.
  const int shortHeight = VC1Form_FlashSH->ClientHeight();
  Choose(WriteBootLoader());
  Tick();
  EXPECT_TRUE(VC1Form_FlashSH->GroupBox_device_data_set->Visible());
  EXPECT_EQ(VC1Form_FlashSH->ClientHeight(), VC1Form_FlashSH->FullHeight());
  EXPECT_GT(VC1Form_FlashSH->ClientHeight(), shortHeight);
  TComboBox* dev = VC1Form_FlashSH->ComboBox_index_dev;
  TComboBox* cur = VC1Form_FlashSH->ComboBox_index_taglia_cor;
  TComboBox* volt = VC1Form_FlashSH->ComboBox_index_taglia_volt;
  // Set to 1 before the device is chosen, to show that the TOR keeps it and that the TOR060 later
  // forces it to 0.
  Settings.Vc1FlashVoltageSize = 1;
  UiTest::SelectComboItem(dev, 1);  // TOR
  Tick();
  EXPECT_EQ(cur->Items->Count(), 5);
  EXPECT_EQ(volt->Items->Count(), 2);
  EXPECT_EQ(volt->Items->Get(0), L"230");
  EXPECT_EQ(volt->Items->Get(1), L"460");
  EXPECT_TRUE(volt->Enabled());
  EXPECT_EQ(Settings.Vc1FlashVoltageSize, 1);
  // Index 4 is the last of the TOR's five sizes and also valid among the TOR060's six, so the
  // choice must survive the change of device.
  UiTest::SelectComboItem(cur, 4);
  UiTest::SelectComboItem(dev, 0);  // TOR060: six sizes, voltage forced to 0
  Tick();
  EXPECT_EQ(Settings.Vc1FlashDevice, 0);
  EXPECT_EQ(cur->Items->Count(), 6);
  // The label counts from 1 while the setting and the name lookup count from 0.
  EXPECT_EQ(cur->Items->Get(0), L" [ 1 ]  " + Vc1CurrentSizeName(0, 0));
  EXPECT_EQ(Settings.Vc1FlashCurrentSize, 4);
  EXPECT_EQ(Settings.Vc1FlashVoltageSize, 0);
  EXPECT_FALSE(volt->Enabled());
  // Another image: the group goes.
  Choose(WriteImage(L"app.mot", 0, 0x400));
  Tick();
  EXPECT_FALSE(VC1Form_FlashSH->GroupBox_device_data_set->Visible());
  EXPECT_EQ(VC1Form_FlashSH->ClientHeight(), shortHeight);
}

TEST_F(Vc1FlashWindow, ClosingDuringALinkedDownloadIsRefused) {
  OpenWindow();
  Link(kTor060, 0, 0);
  bool can = true;
  VC1Form_FlashSH->FormCloseQuery(nullptr, can);
  EXPECT_FALSE(can);
  EXPECT_EQ(Boxes(), std::vector<UnicodeString>{L"Wait for the end of the flash write before leaving!"});
  // Not linked in mode 0: allowed, and the link is asked back to mode 1.
  _VC1.Link.LinkFlags[0].store(0);
  // The flag is still false from the refused call, so the handler has to set it to true itself.
  // LinkMode is still 0 here; only the cleared link flags make closing possible.
  VC1Form_FlashSH->FormCloseQuery(nullptr, can);
  EXPECT_TRUE(can);
  EXPECT_EQ(_VC1.Link.RequestedMode.load(), 1);
}

TEST_F(Vc1FlashWindow, ThePhaseCellTellsTheRunsState) {
  _VC1.Link.LinkState.store(kLinkRunning);
  struct Case {
    bool linked;
    uint8_t phase;
    uint16_t status;
    uint32_t errors;
    const wchar_t* text;
    TColor patch;
  };
  // The rows fix the precedence within phase 1. An unlinked drive shows dashes whatever the phase,
  // errors win over status bits, and a bit rate error wins over a verify error. Among the status
  // bits, verified beats written and written beats setup done.
  const Case cases[] = {
      {false, 1, 0, 0, L"- - - - - - -", clBtnFace},
      {true, 1, 0, 0, L"Setup Com", static_cast<TColor>(0x008000)},
      {true, 1, VC1_FS_SETUP_OK, 0, L"Setup-Ok", clLime},
      {true, 1, VC1_FS_SETUP_OK | VC1_FS_WRITTEN, 0, L"Write-Ok", clLime},
      {true, 1, VC1_FS_WRITTEN | VC1_FS_VERIFIED, 0, L"Verify-Ok", clLime},
      {true, 1, VC1_FS_WRITTEN, VC1_FE_BITRATE | VC1_FE_VERIFY, L"Bit rate - Er", clRed},
      {true, 1, VC1_FS_WRITTEN, VC1_FE_VERIFY, L"Verify Error", clRed},
      {true, 1, VC1_FS_WRITTEN, VC1_FE_INCOMPLETE, L"Incomplete", clRed},
      {true, 2, 0, 0, L"Flash Writing", clYellow},
      {true, 3, 0, 0, L"Flash Verifing", clYellow},
      {true, 0, 0, 0, L"", clBtnFace},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    _VC1.Link.LinkFlags[0].store(c.linked ? VC1_LF0_LINKED : 0);
    img().FlashPhase.store(c.phase);
    img().FlashStatusBits.store(c.status);
    img().FlashErrorBits.store(c.errors);
    const Vc1PhaseView v = Vc1FlashPhaseView();
    EXPECT_TRUE(v.Drawn);
    EXPECT_EQ(v.Text, c.text);
    EXPECT_EQ(v.Patch, c.patch);
  }
  _VC1.Link.LinkState.store(kLinkStopped);
  // With the link stopped the cell is not drawn at all, unlike phase 0 on a running link, which is
  // drawn with an empty text.
  EXPECT_FALSE(Vc1FlashPhaseView().Drawn);
}

TEST_F(Vc1FlashWindow, TheFrameOpensTheWindowForADriveInItsLoader) {
  struct Case {
    const char* name;
    uint8_t mode;
    uint8_t flags;
    uint16_t status;
    uint32_t sinceConnect;
    bool opens;
  };
  const uint8_t up = VC1_LF0_LINKED | VC1_LF0_PORT_CONNECTED;
  // The first row meets every condition for opening, and each later row breaks exactly one of
  // them, so a failing row names the condition that was lost.
  const Case cases[] = {
      {"drive in its loader", 1, up, VC1_ST_BOOT_LOADER, 1500, true},
      {"application", 1, up, 0, 1500, false},
      {"loader held for keep-alive polls", 1, up, VC1_ST_BOOT_LOADER | VC1_ST_BOOT_HOLD, 1500, false},
      {"within 1000 ms of the connect", 1, up, VC1_ST_BOOT_LOADER, 500, false},
      {"not linked", 1, VC1_LF0_PORT_CONNECTED, VC1_ST_BOOT_LOADER, 1500, false},
      {"a download runs", 0, up, VC1_ST_BOOT_LOADER, 1500, false},
  };
  // Ends the modal window as soon as it shows; otherwise the automatic opening would wait for a
  // user.
  UiTest::ModalAnswerer modal([](TForm& f) { f.ModalResult = mrOk; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    _VC1.Link.LinkMode.store(c.mode);
    _VC1.Link.LinkFlags[0].store(c.flags);
    _VC1.Link.StatusFlags.store(c.status);
    // Back-dates the connect instead of sleeping: 1500 lies beyond the 1000 ms limit and 500
    // within it.
    _VC1.Link.ConnectTick.store(GetTickCount() - c.sinceConnect);
    const int before = modal.Calls;
    EXPECT_EQ(Vc1FlashAutoOpen(), c.opens);
    EXPECT_EQ(modal.Calls - before, c.opens ? 1 : 0);
    // Holds for both outcomes: a window that was opened has also been destroyed and its global
    // pointer cleared by the time the call returns.
    EXPECT_EQ(VC1Form_FlashSH, nullptr);
  }
}

// ------------------------------------------------------------ file state
TEST_F(Vc1FlashWindow, TheFileStateFollowsTheFileOnDisk) {
  OpenWindow();
  Vc1WatchFirmwareFile();
  EXPECT_EQ(img().FirmwareFileState, 0);  // no path
  Vc1StoreFirmwarePath(Path(L"gone.mot"));
  // Longer than the 300 ms between two checks; without the wait the next call would keep the old
  // state.
  Sleep(310);
  Vc1WatchFirmwareFile();
  EXPECT_EQ(img().FirmwareFileState, 1);
  const UnicodeString path = WriteImage(L"app.mot", 0, 0x400);
  Vc1StoreFirmwarePath(path);
  img().FirstCheck = 1;
  Vc1LoadFirmwareFile(path, 0);
  Sleep(310);
  Vc1WatchFirmwareFile();
  EXPECT_EQ(img().FirmwareFileState, 3);
  // Changed on disk: yellow at the next check, not within 300 ms of it.
  struct utimbuf t{};
  // Two minutes ahead, because these file times count whole seconds and a rewrite within the same
  // second could leave the time unchanged.
  t.actime = t.modtime = time(nullptr) + 120;
  ASSERT_EQ(utime(WideToUtf8(path).c_str(), &t), 0);
  // Comes right after the previous check, so the new file time is not noticed yet and the state
  // stays 3.
  Vc1WatchFirmwareFile();
  EXPECT_EQ(img().FirmwareFileState, 3);
  Sleep(310);
  Vc1WatchFirmwareFile();
  EXPECT_EQ(img().FirmwareFileState, 2);
  EXPECT_EQ(img().FileStateDrawn, 2);
}

// ------------------------------------------------------------ zone view
TEST(Vc1FlashZone, RunsCoverTheirShareOfTheCells) {
  // The view spans 0x40000 bytes, so a row of 2 pixels holds 0x1000 bytes and one cell 20.48.
  // Address 0x400 is cell 50, x = 10 + 50 = 60, and 0x800 is cell 100, x = 110. 0xF00 gives 187.5,
  // cut to 187, so x = 197.
  const TRect inner(10, 20, 210, 148);  // 200 cells a row, 64 rows
  struct Case {
    uint32_t first, last;
    std::vector<std::vector<TPoint>> polys;
  };
  auto rect = [](int l, int t, int r, int b) {
    return std::vector<TPoint>{TPoint(l, t), TPoint(r, t), TPoint(r, b), TPoint(l, b)};
  };
  // A run over several full rows is one outline of eight points, some of them doubled. The
  // comparison is exact, so point order and doubled points count. The end address 0x40000 would
  // fall in a 65th row and is held at the last cell, x = 209 and y = 146 to 148.
  const Case cases[] = {
      // 0..0x1FFF is 1/32 of 256 KiB: the first two of 64 rows.
      {0, 0x1FFF,
       {{TPoint(10, 22), TPoint(10, 22), TPoint(10, 20), TPoint(209, 20), TPoint(209, 22), TPoint(209, 22),
         TPoint(209, 24), TPoint(10, 24)}}},
      // Up to the top address: to the bottom-right corner.
      {0x20000, 0x40000,
       {{TPoint(10, 86), TPoint(10, 86), TPoint(10, 84), TPoint(209, 84), TPoint(209, 146), TPoint(209, 146),
         TPoint(209, 148), TPoint(10, 148)}}},
      // Within one row.
      {0x400, 0x800, {rect(60, 20, 110, 22)}},
      // Shorter than a row, wrapping into the next.
      {0xF00, 0x1400, {rect(197, 20, 210, 22), rect(10, 22, 60, 24)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    EXPECT_EQ(FlashZoneRunPolygons(inner, 0, 0x40000, c.first, c.last), c.polys);
  }
  // A run that begins at the end of the view has no cell to cover and gives no polygon.
  EXPECT_TRUE(FlashZoneRunPolygons(inner, 0, 0x40000, 0x40000, 0x50000).empty());
}

}  // namespace

// ------------------------------------------------------------ end to end
class Vc1FlashEndToEnd : public Vc1FlashWithSim<Vc1FlashWindow, TSimVc1> {
 protected:
  // The simulated drive is started before the port list is refreshed, so the refresh can find its
  // port. The drive then takes the TOR060 identity, which the containers below are built for, and
  // is put in its loader.
  void SetUp() override {
    Vc1FlashWindow::SetUp();
    StartSim("ttyVC1E2E");
    SerialRefreshPortList();
    simvc1::Vc1Identity id;
    id.deviceCode = kTor060;
    sim->SetIdentity(id);
    sim->SetLoader(true, false);
  }
  // Closes the window before the base teardown, so its timer handlers can no longer run while the
  // rest is taken down.
  void TearDown() override {
    CloseWindow();
    Vc1FlashWithSim::TearDown();
  }
  // Runs the window's timer handlers and pending messages on every round of the wait, which lets
  // the download advance and its boxes appear. It needs an open window; plain WaitUntil is used
  // where the window should not act.
  bool Pump(const std::function<bool()>& until) {
    return WaitUntil(until, kLong, [&] {
      Tick();
      UiTest::ProcessMessagesFor(5);
    });
  }
  UnicodeString Line(int i) {
    return (i == 1 ? VC1Form_FlashSH->Panel_riga_1 : VC1Form_FlashSH->Panel_riga_2)->Caption();
  }
};

TEST_F(Vc1FlashEndToEnd, AContainerWrittenWithTheKeysIsFlashedOverTheSerialLine) {
  OpenWindow();
  Choose(WriteContainer(L"fw.cdx", 4, kTor060));
  Tick();
  ASSERT_TRUE(VC1Form_FlashSH->BitBtn_prog->Enabled());
  // The connect hook is not replaced in this test, so the click opens the simulated serial port.
  VC1Form_FlashSH->BitBtn_progClick(nullptr);
  ASSERT_TRUE(Pump([&] { return Line(2) == L"Writing finishes successfully!"; }));
  EXPECT_EQ(Line(1), L"Firmware download on flash!");
  EXPECT_EQ(VC1Form_FlashSH->Panel_riga_1->Font->Color, clBlack);
  EXPECT_EQ(VC1Form_FlashSH->Panel_riga_2->Font->Color, clBlack);
  const auto recs = sim->LoaderRecords();
  ASSERT_EQ(recs.size(), 4u);
  // Four records of 128 bytes must arrive in order without gaps or repeats: 0x1000, 0x1080, 0x1100
  // and 0x1180.
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(recs[i].address, 0x1000 + 128 * i);
  EXPECT_FALSE(sim->InLoader());
  EXPECT_TRUE(Boxes().empty());
  // The link is back in normal operation with the restarted drive.
  EXPECT_TRUE(WaitUntil([] { return (_VC1.Link.LinkFlags[1].load() & VC1_LF1_IMAGE_READ) != 0; }, kLong));
}

TEST_F(Vc1FlashEndToEnd, ADriveThatStopsAnsweringMidWriteEndsInTheIncompleteMessage) {
  // The filter owns its count: the simulated drive's thread may call it
  // after the test body has returned.
  sim->SetSilence([records = 0](const Bytes& f) mutable {
    // Returning true keeps the drive silent. Among container frames only those with 1 in the low
    // half of byte 2 are counted: the first two give 1 and 2 and are answered, the third gives 3
    // and is not. Other container frames are still answered, while frames of other kinds go silent
    // once the count has passed 2.
    return f[1] == simvc1::FW_CONTAINER ? (f[2] & 0x0F) == 1 && ++records > 2 : records > 2;
  });
  OpenWindow();
  Choose(WriteContainer(L"fw.cdx", 6, kTor060));
  VC1Form_FlashSH->BitBtn_progClick(nullptr);
  ASSERT_TRUE(Pump([&] { return !boxes_.Calls.empty(); }));
  EXPECT_NE(boxes_.Last().Text.find(L"Flash write incomplete"), UnicodeString::npos);
  EXPECT_EQ(_VC1.Link.LinkState.load(), kLinkStopped);  // disconnected
  // The box appears and the link stops first; one more pass of the handlers brings the two message
  // lines up to date.
  Tick();
  EXPECT_EQ(Line(2), L"Error flash writing!");
  EXPECT_EQ(VC1Form_FlashSH->Panel_riga_2->Font->Color, clRed);
  EXPECT_FALSE(img().FlashStatusBits.load() & VC1_FS_WRITTEN);
}

TEST_F(Vc1FlashEndToEnd, NoDriveForFiveSecondsLeadsToTheBootModeQuestion) {
  sim->SetSilence([](const Bytes&) { return true; });
  WriteBootPrograms();
  OpenWindow();
  Choose(WriteImage(L"app.mot", 0, 0x400));
  VC1Form_FlashSH->BitBtn_progClick(nullptr);
  // A plain S-record starts with the flash check, mode 2. The test waits for the link thread to
  // enter it before looking at the waiting time.
  ASSERT_TRUE(WaitUntil([] { return _VC1.Link.LinkMode.load() == 2; }, kLong));
  uint32_t waited = 0;
  ASSERT_TRUE(Pump([&] { return Vc1FlashCheckWaiting(waited); }));
  EXPECT_LE(waited, kVc1CheckMaxMs);
  Tick();
  EXPECT_EQ(Line(1), L"Comunication verify");
  // Six seconds pass on the clock the link thread reads (the test does not
  // rewrite the check's start tick under it).
  FakeTickClock clock(GetTickCount() + 6000);
  // Queued before pumping, because the question is answered from this list at the moment it
  // appears.
  boxes_.Answers.push_back(IDNO);
  ASSERT_TRUE(Pump([&] { return !boxes_.Calls.empty(); }));
  EXPECT_NE(boxes_.Last().Text.find(L"boot mode"), UnicodeString::npos);
  EXPECT_EQ(boxes_.Last().Flags & MB_YESNO, MB_YESNO);
  // "No": back to normal and disconnected; the boot mode never started.
  EXPECT_EQ(_VC1.Link.RequestedMode.load(), 1);
  // Together with the requested mode of 1 this shows that the refusal ended the attempt instead of
  // leaving the link waiting in the check.
  EXPECT_EQ(_VC1.Link.LinkState.load(), kLinkStopped);
}
