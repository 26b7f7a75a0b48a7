// The frame's remote power logic, the control timer's firmware checks, the
// developer dumps, the terminal pictures, and what the status bar and the
// monitor show for given drive states.
#include <algorithm>
#include <mutex>

#include "FrameFixture.h"
#include "platform/ui/PaintCounter.h"
#include "core/Messaggi.h"
#include "core/Utx.h"
#include "links/eth/netifx.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/WholeFile.h"
#include "tests/support/LinkStates.h"
#include "tests/support/QueuedSends.h"
#include "vc2/main/Vc2stbarcmx.h"
#include "vc2/main/logic/Vc2BusControl.h"
#include "vc2/main/logic/Vc2BusStates.h"

namespace {

using namespace queuedsends;

void Status(uint8_t flags, uint8_t byte9, uint32_t alarms = 0) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  _VC2.Status.Flags = flags;
  _VC2.Status.Byte9 = byte9;
  _VC2.Status.AlarmWord = alarms;
}

class PowerTest : public Vc2FrameTest {
 protected:
  void Quiet() {
    Frame()->Timer_com->Enabled = false;
    Frame()->Timer_ctrl->Enabled = false;
    DrvClearQueue();
  }
  void TearDown() override {
    DrvClearQueue();
    // The table the program binds at start.
    Vc2InitPowerSequences();
    g_MainFormServices.ShowFlashRx = nullptr;
    g_MainFormServices.TakeFirmwareMismatch = nullptr;
    Vc2FrameTest::TearDown();
  }
};

TEST_F(PowerTest, ARemoteRequestIsSentThenWaitedForAndGivenUpAfterFiveTries) {
  Start(1, 2);
  Quiet();
  LinkInNormalCom();
  Settings.UiLanguage = 1;
  _VxCm.ServiceModeFlags |= 4;
  _VxCm._DrvAfeCm.ControlSource[0] = 1;  // Modbus: the take-over also writes the control word
  Status(0, 0x02);  // bit 9: the drive follows its own source and never changes hands
  Frame()->SpeedButton_bus_remote->Down = true;
  FakeTickClock clock(10000);
  std::vector<Sent> sent;
  int tick = 0;
  for (; tick < 250 && Frame()->SpeedButton_bus_remote->Down(); ++tick) {  // 20 ms ticks
    Frame()->UpdatePowerControl(true);
    Drain(sent);
    clock.Advance(20);
  }
  // Five tries of three messages, 500 ms apart; then the button is released
  // with its notice, and nothing more goes out.
  EXPECT_EQ(sent.size(), 15u);
  EXPECT_EQ(Count(sent, Proc(3, 0)), 5u);
  EXPECT_EQ(Count(sent, Write(0)), 5u);
  EXPECT_EQ(Count(sent, Proc(4, 0)), 5u);
  EXPECT_EQ(tick, 5 * 25 + 1);
  EXPECT_FALSE(Frame()->SpeedButton_bus_remote->Down());
  EXPECT_EQ(Vc2FrameState.RemoteNotice, kRemoteNoticeTakeOver);
  EXPECT_EQ(Vc2RemoteNoticeText(Vc2FrameState.RemoteNotice), L"The drive did not accept remote control");
  for (int i = 0; i < 100; ++i) {
    Frame()->UpdatePowerControl(true);
    clock.Advance(20);
  }
  EXPECT_TRUE(Drain(sent).empty());

  // Pressed again, at a drive that answers at once: one take-over only, and
  // the notice goes.
  sent.clear();
  Frame()->SpeedButton_bus_remote->Down = true;
  Frame()->UpdatePowerControl(true);
  EXPECT_EQ(Vc2FrameState.RemoteNotice, 0);
  Drain(sent);
  Status(0, 0x00);
  for (int i = 0; i < 100; ++i) {
    Frame()->UpdatePowerControl(true);
    Drain(sent);
    clock.Advance(20);
  }
  EXPECT_EQ(sent, (std::vector<Sent>{Proc(3, 0), Write(0), Proc(4, 0)}));

  // Released while the drive keeps remote control: given back five times at
  // most, then the other notice.
  sent.clear();
  Frame()->SpeedButton_bus_remote->Down = false;
  for (int i = 0; i < 200; ++i) {
    Frame()->UpdatePowerControl(true);
    Drain(sent);
    clock.Advance(20);
  }
  EXPECT_EQ(Count(sent, Proc(3, 1)), 5u);
  EXPECT_EQ(sent.size(), 15u);
  EXPECT_EQ(Vc2FrameState.RemoteNotice, kRemoteNoticeRelease);
}

TEST_F(PowerTest, NoSecondRequestWhileTheFirstStillWaitsInTheQueue) {
  Start(1, 2);
  Quiet();
  LinkInNormalCom();
  _VxCm.ServiceModeFlags |= 4;
  _VxCm._DrvAfeCm.ControlSource[0] = 2;
  Status(0, 0x02);
  Frame()->SpeedButton_bus_remote->Down = true;
  FakeTickClock clock(10000);
  for (int tick = 0; tick < 150; ++tick) {  // three seconds, the link never sends
    Frame()->UpdatePowerControl(true);
    clock.Advance(20);
  }
  EXPECT_EQ(Queued(), (std::vector<Sent>{Proc(3, 0), Write(0), Proc(4, 0)}));
  EXPECT_TRUE(Frame()->SpeedButton_bus_remote->Down());
}

// The reset button pulses the reset bit; the frame's power tick releases it
// in the first control word written more than 800 ms later, once.
TEST_F(PowerTest, TheResetBitIsReleasedByThePowerTickAfter800ms) {
  struct Case {
    uint16_t source;
    uint16_t bit;
  } cases[] = {{2, 0x0080}, {3, 0x0080}, {5, 0x0080}, {1, 0x0004}};
  Start(1, 2);
  Quiet();
  LinkInNormalCom();
  _VxCm.ServiceModeFlags |= 4;
  Status(0, 0x00);  // the tool commands the drive
  Frame()->SpeedButton_bus_remote->Down = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    _VxCm._DrvAfeCm.ControlSource[0] = c.source;
    FakeTickClock clock(50000);
    Frame()->ComposeEditRights(1);  // the bands of the source
    Frame()->UpdatePowerControl(true);
    ASSERT_TRUE(Frame()->BitBtn_bus_reset_alarm->Enabled());
    std::vector<Sent> sent;
    Drain(sent);
    UiTest::Click(Frame()->BitBtn_bus_reset_alarm);
    ASSERT_EQ(Drain(sent).size(), 2u);  // the edge: clear, then set
    ASSERT_TRUE(Vc2BusControlWord(c.source) & c.bit);
    for (int i = 0; i < 40; ++i) {  // 800 ms of 20 ms ticks: still held
      Frame()->UpdatePowerControl(true);
      EXPECT_TRUE(Drain(sent).empty()) << i;
      clock.Advance(20);
    }
    clock.Advance(1);
    Frame()->UpdatePowerControl(true);
    const std::vector<Sent> release = Drain(sent);
    ASSERT_EQ(release.size(), 1u);
    EXPECT_EQ(release[0].Command, CMD_WRITE_VAR);
    EXPECT_EQ(release[0].A & c.bit, 0);
    EXPECT_FALSE(Vc2BusControlWord(c.source) & c.bit);
    clock.Advance(2000);
    Frame()->UpdatePowerControl(true);
    EXPECT_TRUE(Drain(sent).empty());
  }
}

TEST_F(PowerTest, PowerAlarmsReleaseTheRequestsAndTheSequenceOfTheSourceRuns) {
  Start(1, 2);
  Quiet();
  LinkInNormalCom();
  _VxCm.ServiceModeFlags |= 4;
  Frame()->SpeedButton_bus_power = new TSpeedButton(Frame());
  Frame()->SpeedButton_bus_operative = new TSpeedButton(Frame());
  Frame()->BitBtn_bus_reset_alarm = new TBitBtn(Frame());
  for (TSpeedButton* b : {Frame()->SpeedButton_bus_power, Frame()->SpeedButton_bus_operative}) {
    b->GroupIndex = 30 + (b == Frame()->SpeedButton_bus_power);
    b->AllowAllUp = true;
    b->Enabled = false;
  }
  static int runs[7];
  std::fill(std::begin(runs), std::end(runs), 0);
  g_Vc2PowerSequences.BySource[2] = [] { ++runs[2]; };
  g_Vc2PowerSequences.BySource[1] = [] { ++runs[1]; };
  _VxCm._DrvAfeCm.ControlSource[0] = 2;
  Frame()->SpeedButton_bus_remote->Down = true;
  Status(0, 0x00);
  Frame()->UpdatePowerControl(true);
  EXPECT_TRUE(Frame()->SpeedButton_bus_power->Enabled());
  EXPECT_TRUE(Frame()->BitBtn_bus_reset_alarm->Enabled());
  EXPECT_EQ(runs[2], 1);
  // Power and operation requested, then an overcurrent.
  Frame()->SpeedButton_bus_power->Down = true;
  Frame()->SpeedButton_bus_operative->Down = true;
  _VxCm.BusControlState = static_cast<uint8_t>(_VxCm.BusControlState | 0x03);
  Status(0, 0x00, 1u << 2);
  Frame()->UpdatePowerControl(true);
  EXPECT_FALSE(Frame()->SpeedButton_bus_power->Down());
  EXPECT_FALSE(Frame()->SpeedButton_bus_operative->Down());
  EXPECT_EQ(_VxCm.BusControlState & 0x03, 0);
  // Modbus with a Power/Operat./Reset input keeps the power request.
  _VxCm._DrvAfeCm.ControlSource[0] = 1;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    ImgPutU16(_VC2.DriveImage[0], 6414, 5);
  }
  _VxCm.BusControlState = static_cast<uint8_t>(_VxCm.BusControlState | 0x03);
  Frame()->UpdatePowerControl(true);
  EXPECT_EQ(_VxCm.BusControlState & 0x03, 0x01);
  EXPECT_EQ(MdbPowerInputs.PowerKind, 3);
  EXPECT_EQ(runs[1], 1);
  // Remote off: requests cleared, buttons disabled and up.
  Frame()->SpeedButton_bus_remote->Down = false;
  Frame()->UpdatePowerControl(false);
  EXPECT_EQ(_VxCm.BusControlState & 0x0F, 0);
  EXPECT_FALSE(Frame()->SpeedButton_bus_power->Enabled());
  EXPECT_FALSE(Frame()->BitBtn_bus_reset_alarm->Enabled());
}

TEST_F(PowerTest, RemoteControlOfAProfidriveDriveMakesTheToolThePlc) {
  Start(1, 2);
  Quiet();
  LinkInNormalCom();
  _VxCm._DrvAfeCm.ControlSource[0] = 4;
  byteorder::PutLe16(_VC2.Live.Bytes + kVc2LivePrfControlWord1, 0x0001);
  Status(0, 0x02);
  Frame()->ComposeEditRights(1);
  EXPECT_EQ(byteorder::Le16(_VC2.Live.Bytes + kVc2LivePrfControlWord1), 0x0001);
  Status(0, 0x00);  // bit 9 clear: the tool commands the drive
  Frame()->ComposeEditRights(2);
  EXPECT_EQ(byteorder::Le16(_VC2.Live.Bytes + kVc2LivePrfControlWord1), 0x0401);
  EXPECT_TRUE(Queued().empty());  // prepared, not sent
  EXPECT_EQ(_VxCm.EditRightsWord & 0x08, 0x08);
}

TEST_F(PowerTest, FirmwareWindowReopensNoSoonerThan1001msAfterItClosed) {
  Start(1, 2);
  Quiet();
  LinkInNormalCom();
  static int shown = 0;
  shown = 0;
  static TVC2FrameMain* frame = nullptr;
  frame = Frame();
  g_MainFormServices.ShowFlashRx = [] {
    ++shown;
    frame->Timer_ctrlTimer(nullptr);  // the window is open: no second one
  };
  FakeTickClock clock(40000);
  Status(0x01, 0x02);  // boot loader waits for a download
  Frame()->Timer_ctrlTimer(nullptr);
  EXPECT_EQ(shown, 1);
  clock.Advance(1000);
  Frame()->Timer_ctrlTimer(nullptr);
  EXPECT_EQ(shown, 1);
  clock.Advance(1);
  Frame()->Timer_ctrlTimer(nullptr);
  EXPECT_EQ(shown, 2);
  // A download running, or the identity not yet taken: nothing.
  clock.Advance(5000);
  Status(0x05, 0x02);
  Frame()->Timer_ctrlTimer(nullptr);
  Status(0x01, 0x02);
  LinkFlagSet(0, LF0_IDENTITY_FRESH);
  Frame()->Timer_ctrlTimer(nullptr);
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(Frame()->Timer_ctrl->Enabled());
}

TEST_F(PowerTest, FirmwareMismatchIsShownOnceInDeveloperMode) {
  Start(1, 2, L"-Y");
  Quiet();
  static int reports = 0;
  reports = 1;
  g_MainFormServices.TakeFirmwareMismatch = [](FirmwareMismatchReport& r) {
    if (reports == 0) return false;
    --reports;
    r = FirmwareMismatchReport{787600, 3, 787556, 2};
    return true;
  };
  Settings.UiLanguage = 1;
  UiTest::MessageBoxRecorder boxes;
  Frame()->Timer_ctrlTimer(nullptr);
  Frame()->Timer_ctrlTimer(nullptr);
  ASSERT_EQ(boxes.Count(), 1);
  const UnicodeString want = UnicodeString(L"Incompatible firmware device!:\nDevice: ") + DeviceCodeToModelName(787600) +
                             L" (HW-Ver: 3)\nFirmware: " + DeviceCodeToModelName(787556) + L" (HW-Ver: 2)";
  EXPECT_EQ(boxes.Last().Text, want);
  EXPECT_TRUE(Frame()->Timer_ctrl->Enabled());
  // Without the developer switch the report is left alone.
  Start(1, 2);
  Quiet();
  reports = 1;
  Frame()->Timer_ctrlTimer(nullptr);
  EXPECT_EQ(boxes.Count(), 1);
  EXPECT_EQ(reports, 1);
}

TEST_F(PowerTest, F5WritesOneDumpPerBusIntoTheHomeFolderAndF7ProvokesTheSizeCheck) {
  Start(1, 2, L"-Y");
  Quiet();
  EXPECT_TRUE(Frame()->Panel_debug2->Visible());
  for (const wchar_t* n : {L"DrvDizMdBus.txt", L"DrvDizCanOpen.txt", L"DrvDizPrfNet.txt", L"DrvDizPrfBus.txt",
                           L"DrvDizEipBus.txt"})
    DeleteFileW(home_ + L"/" + n);
  UiTest::Click(Frame()->BitBtn_F5);
  for (const wchar_t* n : {L"DrvDizMdBus.txt", L"DrvDizCanOpen.txt", L"DrvDizPrfNet.txt", L"DrvDizPrfBus.txt",
                           L"DrvDizEipBus.txt"}) {
    EXPECT_GT(FileSize(home_ + L"/" + n), 100) << WideToUtf8(n);
  }
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(home_ + L"/DrvDizCanOpen.txt", bytes));
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("Idx: 0x6040"), std::string::npos);
  UiTest::Click(Frame()->BitBtn_F7);
  EXPECT_EQ(_VC2.DriveImage[0][1], Vc2FrameState.DriveSize.Rows);
}

// F2 converts the developer's trace in the home folder; without a trace
// there nothing happens, and a conversion that cannot be written is told.
TEST_F(PowerTest, F2ConvertsTheTraceInTheHomeFolderAndTellsAFailedWrite) {
  Start(1, 2, L"-Y");
  Quiet();
  ASSERT_TRUE(Frame()->Panel_debug1->Visible());
  const UnicodeString in = home_ + L"/can_trace.txt", out = home_ + L"/can_trace_conv.txt";
  DeleteFileW(in);
  DeleteFileW(out);
  UiTest::MessageBoxRecorder boxes;
  UiTest::Click(Frame()->BitBtn_F2);
  EXPECT_FALSE(FileExists(out));
  EXPECT_EQ(boxes.Count(), 0);

  std::string line(100, ' ');
  line.replace(62, 3, "7FF");
  line[68] = '1';
  line.replace(72, 2, "A5");
  const std::string text = "header\r\n" + line + "\r\n";
  ASSERT_TRUE(WriteWholeFile(in, text.data(), text.size()));
  UiTest::Click(Frame()->BitBtn_F2);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(out, bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "{0x7FF,1,{0xA5,0x00,0x00,0x00,0x00,0x00,0x00,0x00,}},\r\n");
  EXPECT_EQ(boxes.Count(), 0);

  SetFileWriteLimitForTests(0);
  UiTest::Click(Frame()->BitBtn_F2);
  SetFileWriteLimitForTests(-1);
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.Last().Text, Tx(kTxtFileWriteFailed));
  ASSERT_TRUE(ReadWholeFile(out, bytes));
  EXPECT_EQ(bytes.size(), 55u);
}

TEST_F(PowerTest, PicturesRedrawOnlyWhenSomethingShownChanges) {
  Start(1, 2);
  Quiet();
  LinkInNormalCom();
  _VxCm._DrvAfeCm.ControlSource[0] = 2;  // CANopen: I.2 is the CW limit switch
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    _VC2.Status.Bytes24[2] = 0x04;  // input 2 on
  }
  Frame()->DrawInOutImages(1);
  const IoImageLayout& lay = Frame()->InputImageLayout;
  ASSERT_GT(lay.RowHeight, 0);
  TCanvas* cv = Frame()->Image_Input->GetCanvas();
  const int x = lay.ImageWidth - 1 - lay.RowHeight / 2, y = 2 * lay.RowHeight + lay.RowHeight / 2;
  EXPECT_EQ(cv->GetPixel(x, y), clLime);
  // Nothing changed: the picture is left alone.
  cv->Brush->Color = clWhite;
  cv->FillRect(TRect(x - 1, y - 1, x + 2, y + 2));
  Frame()->DrawInOutImages(2);
  EXPECT_EQ(cv->GetPixel(x, y), clWhite);
  // One analog value changed: the picture someone else drew on is drawn again whole.
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    _VC2.Status.Bytes24[6] = 7;
  }
  Frame()->DrawInOutImages(2);
  EXPECT_EQ(cv->GetPixel(x, y), clLime);
  // No drive: the neutral style.
  Frame()->DrawInOutImages(0);
  EXPECT_EQ(cv->GetPixel(x, y), ColorToRGB(clBtnFace));
}

// A moving analog value draws its own row of the pictures again, not the
// pictures whole: the frame keeps what each row shows.
TEST_F(PowerTest, AMovingAnalogValueDrawsItsOwnRowAlone) {
  Start(1, 2);
  Quiet();
  LinkInNormalCom();
  _VxCm._DrvAfeCm.ControlSource[0] = 2;
  Frame()->DrawInOutImages(1);
  UiTest::ProcessMessagesFor(300);
  for (int value : {6, 7, 8, 9}) {
    SCOPED_TRACE(value);
    UiTest::PaintCounter paints;
    {
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      _VC2.Status.Bytes24[6] = static_cast<uint8_t>(value);
    }
    Frame()->DrawInOutImages(2);
    UiTest::ProcessMessagesFor(100);
    if (value == 6) continue;  // the first refresh after the drawing may draw more
    int rows = 0;
    for (TImage* image : {Frame()->Image_Input, Frame()->Image_Output}) {
      const IoImageLayout& lay = image == Frame()->Image_Input ? Frame()->InputImageLayout : Frame()->OutputImageLayout;
      for (const TRect& r : paints.PaintedRectsOf(image)) {
        EXPECT_LE(r.Bottom - r.Top, lay.RowHeight) << paints.Describe();
        ++rows;
      }
    }
    EXPECT_EQ(rows, 1) << paints.Describe();
  }
}

// ---- what the status bar and the monitor show

struct Text {
  UnicodeString text;
  TColor colour;
};
std::vector<Text> Texts(const TRecordingCanvas& rec) {
  std::vector<Text> v;
  for (const CanvasOp& op : rec.Ops)
    if ((op.kind == CanvasOp::TextOut || op.kind == CanvasOp::TextRect) && !op.text.empty())
      v.push_back({op.text, op.fontColor});
  return v;
}
bool Shows(const std::vector<Text>& v, const UnicodeString& text, TColor colour) {
  for (const Text& t : v)
    if (t.text == text && t.colour == colour) return true;
  return false;
}

TEST_F(PowerTest, StatusBarCellsShowTheDriveState) {
  Start(1, 2);
  Quiet();
  LinkInNormalCom();
  ASSERT_NE(_VC2.Stbar, nullptr);
  TRecordingCanvas rec(2000, 40);
  TCanvas* saved = _VC2.Stbar->canvas;
  _VC2.Stbar->canvas = &rec;
  // An alarm on error bit 2, blink phase on.
  Status(0, 0x02, 1u << 2);
  LinkFlagSet(1, LF1_ALARM_PHASE);
  _VC2.Stbar->RedrawCell(1);
  EXPECT_TRUE(Shows(Texts(rec), L" AL - Sovracorrente [3]", clRed));
  // Firmware 4.5 build 12.
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    DrvLink().Identity.FwMajor = 4;
    DrvLink().Identity.FwMinor = 5;
    DrvLink().Identity.FwBuild = 12;
  }
  rec.Clear();
  _VC2.Stbar->RedrawCell(4);
  EXPECT_TRUE(Shows(Texts(rec), L"4.05.12", clNavy));
  // A started USB link that never answers blinks "USB-Er".
  LinkFlagClear(0, LF0_LINK_UP);
  LinkFlagSet(0, LF0_COM_ER_PHASE);
  rec.Clear();
  _VC2.Stbar->RedrawCell(0);
  EXPECT_TRUE(Shows(Texts(rec), L"USB-Er", clRed));
  LinkFlagClear(0, LF0_COM_ER_PHASE);
  rec.Clear();
  _VC2.Stbar->RedrawCell(0);
  EXPECT_TRUE(Texts(rec).empty());
  // Ethernet while the link runs: the drive it talks to, red until it
  // answers, blue once it does.
  Settings.DeviceType = kDeviceVc2Ethernet;
  EthState().DestAddress.store(IpMake(127, 0, 0, 9));
  rec.Clear();
  _VC2.Stbar->RedrawCell(0);
  EXPECT_TRUE(Shows(Texts(rec), L"127.0.0.9", clRed));
  LinkFlagSet(0, LF0_LINK_UP);
  rec.Clear();
  _VC2.Stbar->RedrawCell(0);
  EXPECT_TRUE(Shows(Texts(rec), L"127.0.0.9", clBlue));
  // Without a running link: the chosen adapter in blue, none as 0.0.0.0 in
  // red.
  DrvLink().LinkState.store(kLinkStopped);
  AdapterEntry chosen;
  NetSelectAdapter(0, chosen, false);
  rec.Clear();
  _VC2.Stbar->RedrawCell(0);
  EXPECT_TRUE(Shows(Texts(rec), L"127.0.0.3", clBlue));
  NetSelectAdapter(-1, chosen, false);
  rec.Clear();
  _VC2.Stbar->RedrawCell(0);
  EXPECT_TRUE(Shows(Texts(rec), L"0.0.0.0", clRed));
  Settings.DeviceType = kDeviceVc2Usb;
  _VC2.Stbar->canvas = saved;
}

TEST_F(PowerTest, MonitorShowsExternalPositionsAndTheDriveSize) {
  Start(1, 1);
  Quiet();
  LinkInNormalCom();
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    uint8_t* img = _VC2.DriveImage[0];
    ImgPutU16(img, 1510, 1);  // incremental external sensor
    const uint32_t pulses = 1000;
    std::memcpy(img + 1512, &pulses, 4);
    ImgPutU16(img, 1466, 0);  // x4
    img[1] = 0;
    img[56] = 0x02;  // voltage class 1
    ImgPutU16(img, 54, 80);
    _VC2.Status.Flags = 0x02;  // external sensor
    _VC2.Status.Turns = -1;
    _VC2.Status.PositionInTurn = 0xFFFF;  // P = -1
  }
  Frame()->RefreshMonitor(1);
  EXPECT_EQ(Frame()->Panel_giri->Caption(), L"-1");
  EXPECT_EQ(Frame()->Panel_offset_giro->Caption(), L"3999");
  const DriveSizeTableDescriptor& d = Vc2FrameState.DriveSize;
  ASSERT_GT(d.Rows, 0u);
  char name[13] = {};
  std::memcpy(name, d.Table[0].Name, 12);
  EXPECT_EQ(Frame()->Panel_taglia_drive->Caption(), Utf8ToWide(name) + L"[460 V][8.0kHz]");
  // P = -4000 is turn -1 at position 0.
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    _VC2.Status.Turns = -1;
    _VC2.Status.PositionInTurn = static_cast<uint16_t>(65536 - 4000);
  }
  Frame()->RefreshMonitor(2);
  EXPECT_EQ(Frame()->Panel_giri->Caption(), L"-1");
  EXPECT_EQ(Frame()->Panel_offset_giro->Caption(), L"0");
}

}  // namespace
