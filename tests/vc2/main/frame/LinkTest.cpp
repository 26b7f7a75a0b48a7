// The frame against the simulated drive: connect and disconnect over USB
// (in-process device) and over Ethernet (UDP on loopback), the identity and
// the whole-image read, the state texts of the alarm panel, the round robin
// of frame reads, the ControlSource change behind the transfer window, the
// link checks, and the in-place switch between the two transports.
#include <algorithm>
#include <cwchar>
#include <mutex>
#include <utility>

#include "FrameFixture.h"
#include "links/msg/LinkMessage.h"
#include "links/usb/Usbdevlist.h"
#include "links/usb/usbcom.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/support/StbarCellText.h"
#include "vc2/main/Vc2stbarcmx.h"

namespace {

bool NormalCom() { return LinkFlagTest(1, LF1_NORMAL_COM); }
bool Linked() { return DrvLink().LinkState.load() == kLinkRunning; }

// The polls the drive received, in order: the length of each CMD_READ_LIST
// and kControlSourceRead for each read of the ControlSource word by its
// image offset (its key is of our own numbering).
constexpr std::size_t kControlSourceRead = 0x8000;
std::vector<std::size_t> ReadListLengths(const TSimVc2Drive& sim) {
  std::vector<std::size_t> v;
  for (const SimVc2Message& m : sim.Received()) {
    if (m.command == CMD_READ_LIST) v.push_back(m.bytes.size());
    if (m.command == CMD_READ_BLOCK && m.bytes.size() >= 6 && (m.bytes[2] | m.bytes[3] << 8) == 90 &&
        (m.bytes[4] | m.bytes[5] << 8) == 2)
      v.push_back(kControlSourceRead);
  }
  return v;
}

}  // namespace

class Vc2FrameLinkTest : public Vc2FrameTest {
 protected:
  void SetUp() override {
    Vc2FrameTest::SetUp();
    // Bit 9 of the status word: the drive is not under remote control.
    sim_.SetStatusBit(9, 1, true);
  }

  bool StartUsbAndConnect(uint8_t model = 0, const UnicodeString& commandLine = L"") {
    if (!sim_.StartUsb()) return false;
    Start(1, model, commandLine);
    if (!PumpUntil([&] { return Frame()->ComboBox_com->Items->GetCount() > 0; }, 5000)) return false;
    Frame()->ComboBox_com->ItemIndex = 0;
    UiTest::Click(Frame()->BitBtn_connect);
    return PumpUntil(NormalCom);
  }

  // The drive on Ethernet, the frame's list showing what the discovery
  // found, its first entry chosen and the connect button clicked; false
  // when the drive did not start or nothing was listed.
  bool ChooseEthernetDrive() {
    if (!sim_.StartEthernet()) return false;
    NetConfig().DiscoveryPort.store(sim_.DiscoveryPort());
    NetConfig().DataPort.store(sim_.DataPort());
    Start(2, 2);
    TVC2FrameMain* f = Frame();
    if (!PumpUntil([&] {
          return f->ComboBox_com->Items->GetCount() > 0 && f->ComboBox_com->Items->Get(0).rfind(L"01-", 0) == 0;
        }))
      return false;
    f->ComboBox_com->ItemIndex = 0;
    UiTest::Click(f->BitBtn_connect);
    return true;
  }

  // Whether the alarm panel showed `text` and then blank within the wait:
  // the blink seen both ways.
  std::pair<bool, bool> BlinkSeen(const wchar_t* text) {
    bool on = false, off = false;
    PumpUntil([&] {
      if (Frame()->AlarmPanelText == text) on = true;
      if (on && Frame()->AlarmPanelText.empty()) off = true;
      return on && off;
    });
    return {on, off};
  }

  TSimVc2Drive sim_;
};

TEST_F(Vc2FrameLinkTest, UsbConnectIdentifiesReadsTheImageAndTakesTheDrivesModel) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(StartUsbAndConnect(0));
  TVC2FrameMain* f = Frame();
  EXPECT_EQ(f->AlarmPanelText, L"Drive OK");
  EXPECT_EQ(Vc2FrameState.ProductId, 787600u);
  EXPECT_EQ(Settings.DriveOptions & OPT_MODEL_MASK, 0x10);  // model 2 from the device code
  EXPECT_TRUE(form_->Menu_ZEB->Checked());
  EXPECT_TRUE(Has(L"Impostazione IP drive"));
  EXPECT_EQ(_VxCm._DrvAfeCm.ControlSource[0], 0);
  EXPECT_FALSE(f->BitBtn_connect->Enabled());
  EXPECT_TRUE(f->BitBtn_disconnect->Enabled());
  EXPECT_FALSE(f->ComboBox_DevType->Enabled());
  EXPECT_FALSE(form_->Menu_TipoDrive1->Enabled());
  EXPECT_TRUE(f->BitBtn_print->Enabled());
  EXPECT_TRUE(f->BitBtn_oscx->Enabled());
  EXPECT_TRUE(form_->Menu_Salva_Drive->Enabled());
  // Image, read-back copy and the drive's values.
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    EXPECT_EQ(ImgU16(_VC2.DriveImage[0], 1374), 3000);
    EXPECT_EQ(std::memcmp(_VC2.DriveImage[0], _VC2.DriveImage[4], 100), 0);
  }
  EXPECT_EQ(Vc2FrameState.DriveSizeCode, 3);
  // The size row follows once normal communication runs (next tick).
  EXPECT_TRUE(PumpUntil([&] { return f->Panel_taglia_drive->Caption() != L"-----"; }, 2000));
  EXPECT_EQ(f->Panel_taglia_drive->Caption().find(L"[230 V]["), f->Panel_taglia_drive->Caption().find(L"["));
  EXPECT_EQ(f->Panel_bus_control_type->Caption(), L"Input/OutPut");
  EXPECT_EQ(Vc2FrameState.RunState, 2);
  EXPECT_EQ(_VxCm.EditRightsWord & 1, 1);
  EXPECT_TRUE(form_->Caption().find(L"[GAV]") != std::wstring::npos) << form_->Caption();
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

// The main bar's run-state, firmware and hardware cells (painted by the
// status-bar unit the VC2 and AFE bars share) once the drive is connected:
// the frame's run state and the numbers the drive identified itself with.
TEST_F(Vc2FrameLinkTest, TheMainBarShowsTheRunStateAndTheDrivesVersions) {
  sim_.SetHardwareVersion(7);
  ASSERT_TRUE(StartUsbAndConnect(0));
  Settings.UiLanguage = 1;
  ASSERT_TRUE(PumpUntil([&] { return Vc2FrameState.RunState == 2; }, 2000));
  bool bold = false;
  EXPECT_EQ(StbarCellText(_VC2.Stbar, 2, &bold), L"Stop");
  EXPECT_TRUE(bold);
  DriveIdentity id;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    id = DrvLink().Identity;
  }
  // The simulated drive answers firmware 4.39, build 2: the build is
  // shown with two digits.
  EXPECT_EQ(StbarCellText(_VC2.Stbar, 4, &bold), L"Fir.: 4.39.02");
  EXPECT_TRUE(bold);
  EXPECT_NE(id.FwMajor, 0);
  EXPECT_EQ(StbarCellText(_VC2.Stbar, 5), L"HW.: 7");
}

// The remote button against the simulated drive, the link thread sending
// what the frame queues: a drive that never changes hands gets five
// take-overs and the button comes up again with the notice; a drive that
// accepts gets exactly one.
TEST_F(Vc2FrameLinkTest, TheRemoteButtonTakesTheDriveOverOnceOrGivesUpAfterFiveTries) {
  ASSERT_TRUE(StartUsbAndConnect(2, L"-Y"));  // the developer switch grants remote control
  Settings.UiLanguage = 1;
  TVC2FrameMain* f = Frame();
  ASSERT_TRUE(PumpUntil([&] { return f->SpeedButton_bus_remote->Enabled(); }, 5000));
  auto takeOvers = [&] {
    std::size_t n = 0;
    for (const SimProcCall& c : sim_.Procedures()) n += c.code == 3 && c.value == 0;
    return n;
  };
  auto remoteMessages = [&] {
    std::size_t n = 0;
    for (const SimVc2Message& m : sim_.Received()) n += m.command == CMD_SET_PROC || m.command == CMD_WRITE_VAR;
    return n;
  };
  sim_.ClearLog();
  UiTest::Click(f->SpeedButton_bus_remote);
  ASSERT_TRUE(f->SpeedButton_bus_remote->Down());
  ASSERT_TRUE(PumpUntil([&] { return !f->SpeedButton_bus_remote->Down(); }, 10000));
  EXPECT_EQ(takeOvers(), 5u);
  EXPECT_LE(remoteMessages(), 3u * 5);
  EXPECT_EQ(Vc2RemoteNoticeText(Vc2FrameState.RemoteNotice), L"The drive did not accept remote control");
  UiTest::ProcessMessagesFor(700);
  EXPECT_EQ(takeOvers(), 5u);

  sim_.SetRemoteAccept(true);
  const std::size_t before = takeOvers();
  UiTest::Click(f->SpeedButton_bus_remote);
  ASSERT_TRUE(PumpUntil([&] { return (_VxCm.EditRightsWord & 0x08) != 0; }, 5000));  // the tool commands
  EXPECT_EQ(Vc2FrameState.RemoteNotice, 0);
  UiTest::ProcessMessagesFor(1500);
  EXPECT_EQ(takeOvers() - before, 1u);
  EXPECT_TRUE(f->SpeedButton_bus_remote->Down());
  // Released: given back once, and the drive follows its own source again.
  UiTest::Click(f->SpeedButton_bus_remote);
  ASSERT_TRUE(PumpUntil([&] { return (_VxCm.EditRightsWord & 0x08) == 0; }, 5000));
  UiTest::ProcessMessagesFor(1000);
  std::size_t givenBack = 0;
  for (const SimProcCall& c : sim_.Procedures()) givenBack += c.code == 3 && c.value == 1;
  EXPECT_EQ(givenBack, 1u);
}

TEST_F(Vc2FrameLinkTest, RoundRobinAlternatesTheOneVariableAndTheToolbarList) {
  ASSERT_TRUE(StartUsbAndConnect(2));
  sim_.ClearLog();
  const uint64_t start = MonotonicMs();
  ASSERT_TRUE(PumpUntil([&] { return ReadListLengths(sim_).size() >= 8; }));
  const uint64_t elapsed = MonotonicMs() - start;
  // The drive keeps a bounded log; the order of what it holds is what counts.
  const auto lengths = ReadListLengths(sim_);
  ASSERT_GE(lengths.size(), 8u);
  // The ControlSource word and the toolbar list of models 2 and 3 (the four
  // of its 25 values the drive knows by their Modbus register).
  const std::size_t one = kControlSourceRead, many = 4 + 3 * 4;
  // Under load the link may send a list a second time when its reply came
  // late; apart from such a repeat the two lists alternate.
  std::vector<std::size_t> runs;
  std::size_t run = 0;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    EXPECT_TRUE(lengths[i] == one || lengths[i] == many) << lengths[i];
    run = (i > 0 && lengths[i] == lengths[i - 1]) ? run + 1 : 1;
    EXPECT_LE(run, 2u) << "list of " << lengths[i] << " bytes sent " << run << " times in a row";
    if (run == 1) runs.push_back(lengths[i]);
  }
  EXPECT_GE(runs.size(), 4u);
  // More than 25 ms apart: never more reads than that allows.
  EXPECT_LE(lengths.size(), (MonotonicMs() - start) / 25 + 2) << elapsed;
}

TEST_F(Vc2FrameLinkTest, FieldsTheDriveChangesReachImageZeroThroughTheRoundRobin) {
  ASSERT_TRUE(StartUsbAndConnect(2));
  sim_.SetImageU16(1394, 0x1234);  // output setting 1
  sim_.SetImageU16(6416, 0x0007);  // input setting 1
  EXPECT_TRUE(PumpUntil([] {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    return ImgU16(_VC2.DriveImage[0], 1394) == 0x1234 && ImgU16(_VC2.DriveImage[0], 6416) == 7;
  }));
}

TEST_F(Vc2FrameLinkTest, ComErBlinksWhileTheDriveIsSilentAndComOffAfterTheStop) {
  sim_.SetSilent(CMD_CONNECT, true);
  sim_.SetSilent(CMD_POLL, true);
  ASSERT_TRUE(sim_.StartUsb());
  Start(1, 2);
  ASSERT_TRUE(PumpUntil([&] { return Frame()->ComboBox_com->Items->GetCount() > 0; }, 5000));
  Frame()->ComboBox_com->ItemIndex = 0;
  UiTest::Click(Frame()->BitBtn_connect);
  ASSERT_TRUE(Linked());
  const auto [sawOn, sawOff] = BlinkSeen(L"COM-Er");
  EXPECT_TRUE(sawOn);
  EXPECT_TRUE(sawOff);
  EXPECT_FALSE(LinkFlagTest(0, LF0_LINK_UP));
  UiTest::Click(Frame()->BitBtn_disconnect);
  EXPECT_TRUE(PumpUntil([&] { return Frame()->AlarmPanelText == L"COM-Off"; }, 3000));
  EXPECT_TRUE(Frame()->BitBtn_connect->Enabled());
  EXPECT_FALSE(Frame()->BitBtn_disconnect->Enabled());
  EXPECT_TRUE(Frame()->ComboBox_DevType->Enabled());
  EXPECT_EQ(Vc2FrameState.RunState, 0);
}

TEST_F(Vc2FrameLinkTest, ADriveThatStopsAnsweringShowsComErThenComOffOnDisconnect) {
  ASSERT_TRUE(StartUsbAndConnect(2));
  sim_.SetSilent(CMD_POLL, true);
  sim_.SetSilent(CMD_READ_LIST, true);
  sim_.SetSilent(CMD_SET_PROC, true);
  sim_.SetSilent(CMD_CONNECT, true);
  EXPECT_TRUE(PumpUntil([&] { return Frame()->AlarmPanelText == L"COM-Er"; }));
  EXPECT_EQ(_VxCm.EditRightsWord, 0);
  EXPECT_EQ(Frame()->Panel_speed->Caption(), L"-----");
  UiTest::Click(Frame()->BitBtn_disconnect);
  EXPECT_TRUE(PumpUntil([&] { return Frame()->AlarmPanelText == L"COM-Off"; }, 3000));
  EXPECT_FALSE(Linked());
}

TEST_F(Vc2FrameLinkTest, DisconnectAndReconnectStartsFromAFreshState) {
  ASSERT_TRUE(StartUsbAndConnect(2));
  UiTest::Click(Frame()->BitBtn_disconnect);
  ASSERT_TRUE(PumpUntil([&] { return Frame()->AlarmPanelText == L"COM-Off"; }, 3000));
  EXPECT_FALSE(NormalCom());
  EXPECT_EQ(_VxCm.EditRightsWord, 0);
  sim_.ClearLog();
  UiTest::Click(Frame()->BitBtn_connect);
  ASSERT_TRUE(PumpUntil(NormalCom));
  EXPECT_EQ(Frame()->AlarmPanelText, L"Drive OK");
  EXPECT_GE(sim_.ReceivedCount(CMD_CONNECT), 1u);
  EXPECT_GE(sim_.ReceivedCount(CMD_READ_BLOCK), 1u);
}

TEST_F(Vc2FrameLinkTest, DriveAlarmBlinksAndClearingItBringsDriveOkBack) {
  ASSERT_TRUE(StartUsbAndConnect(2));
  sim_.SetAlarmWord(1u << 2);
  const auto [alarm, blank] = BlinkSeen(L"ALLARME");
  EXPECT_TRUE(alarm);
  EXPECT_TRUE(blank);
  EXPECT_EQ(Vc2FirstActiveAlarm() & 0x3F, 2);
  sim_.SetAlarmWord(0);
  EXPECT_TRUE(PumpUntil([&] { return Frame()->AlarmPanelText == L"Drive OK"; }));
}

TEST_F(Vc2FrameLinkTest, UnknownDriveSizeIsReportedAndDisconnects) {
  sim_.SetImageU8(1, 200);
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(sim_.StartUsb());
  Start(1, 2);
  ASSERT_TRUE(PumpUntil([&] { return Frame()->ComboBox_com->Items->GetCount() > 0; }, 5000));
  Frame()->ComboBox_com->ItemIndex = 0;
  UiTest::Click(Frame()->BitBtn_connect);
  ASSERT_TRUE(PumpUntil([&] { return boxes.Count() > 0; }));
  EXPECT_EQ(boxes.Calls[0].Text, L"Taglia drive sconosciuta. Aggiornare il software!");
  EXPECT_TRUE(PumpUntil([&] { return !Linked() && Frame()->BitBtn_connect->Enabled(); }));
}

TEST_F(Vc2FrameLinkTest, ControlSourceChangeRereadsTheImageBehindTheTransferWindow) {
  ASSERT_TRUE(StartUsbAndConnect(2));
  UiTest::ModalAnswerer modal([](TForm&) {});  // the window closes itself
  sim_.ClearLog();
  sim_.SetImageU16(90, 2);
  ASSERT_TRUE(PumpUntil([&] { return _VxCm._DrvAfeCm.ControlSource[0] == kBusCanOpen && NormalCom(); }));
  EXPECT_GE(modal.Calls, 1);
  ASSERT_FALSE(modal.Captions.empty());
  EXPECT_EQ(modal.Captions[0], L"Trasferimento dati");
  EXPECT_GE(sim_.ReceivedCount(CMD_READ_BLOCK), 8u);  // 8184 bytes in chunks of 1017
  EXPECT_TRUE(PumpUntil([&] { return Has(L"CanOpen CiA301") && Has(L"CanOpen CiA402"); }));
  EXPECT_FALSE(Has(L"Tipo Controllo"));
  EXPECT_EQ(Frame()->Panel_bus_control_type->Caption(), L"CanOpen");
}

TEST_F(Vc2FrameLinkTest, InPlaceSwitchBetweenUsbAndEthernetKeepsTheFrame) {
  Start(1, 2);
  TVC2FrameMain* f = Frame();
  UiTest::SelectComboItem(f->ComboBox_DevType, 2);
  EXPECT_EQ(Settings.DeviceType, kDeviceVc2Ethernet);
  EXPECT_EQ(Frame(), f);
  EXPECT_TRUE(Has(L"Ethernet"));
  EXPECT_FALSE(Has(L"Impostazione IP drive"));
  EXPECT_FALSE(form_->Menu_TipoDrive1->Enabled());
  EXPECT_TRUE(f->Timer_com->Enabled());
  UiTest::ProcessMessagesFor(100);
  UiTest::SelectComboItem(f->ComboBox_DevType, 1);
  EXPECT_EQ(Settings.DeviceType, kDeviceVc2Usb);
  EXPECT_EQ(Frame(), f);
  EXPECT_TRUE(Has(L"Impostazione IP drive"));
  EXPECT_FALSE(Has(L"Ethernet"));
  // Another product line replaces the frame from the main form's timer.
  UiTest::SelectComboItem(f->ComboBox_DevType, 0);
  EXPECT_EQ(Settings.DeviceType, kDeviceVc1);
  EXPECT_TRUE(PumpUntil([] { return VC2FrameMain == nullptr; }, 3000));
  // The frame that went stopped the USB link it had started, though the
  // line had already changed.
  EXPECT_EQ(UsbLink().LinkThread, nullptr);
  EXPECT_EQ(UsbDevices().Lock, nullptr);
  EXPECT_EQ(LinkQueue().Lock, nullptr);
  EXPECT_EQ(LinkQueue().PollMessage, nullptr);
}

TEST_F(Vc2FrameLinkTest, EthernetDiscoversConnectsAndDisconnects) {
  ASSERT_TRUE(ChooseEthernetDrive());
  TVC2FrameMain* f = Frame();
  ASSERT_TRUE(PumpUntil(NormalCom));
  EXPECT_EQ(f->AlarmPanelText, L"Drive OK");
  EXPECT_TRUE(sim_.Claimed());
  EXPECT_TRUE(Has(L"Ethernet"));
  sim_.ClearLog();
  ASSERT_TRUE(PumpUntil([&] { return sim_.ReceivedCount(CMD_READ_LIST) >= 4; }));
  UiTest::Click(f->BitBtn_disconnect);
  EXPECT_TRUE(PumpUntil([&] { return f->AlarmPanelText == L"COM-Off"; }, 5000));
  EXPECT_TRUE(f->BitBtn_connect->Enabled());
  EXPECT_FALSE(Linked());
}

namespace {
int g_oscRunStateCalls = 0;
}

TEST_F(Vc2FrameLinkTest, ConnectedFrameScreenshot) {
  g_oscRunStateCalls = 0;
  g_Vc2FrameServices.OscRunStateChanged = [] { ++g_oscRunStateCalls; };
  // Live values of a running drive: 1500 rpm, 3.25 A, 560 V, 42.5 °C, 1234.5 W.
  sim_.SetStatusBytes(12, {0xDC, 0x05, 0, 0});
  sim_.SetStatusBytes(16, {0x45, 0x01, 0x30, 0x02});
  sim_.SetStatusBytes(20, {0x02, 0x00, 0x00, 0x40, 0xA9, 0x01});
  sim_.SetStatusBytes(40, {0x39, 0x30, 0, 0});
  sim_.SetStatusBit(0, 5, true);
  ASSERT_TRUE(StartUsbAndConnect(2));
  form_->SetBounds(0, 0, 1100, 720);
  UiTest::SelectTreeNode(Tree(), FindCaption(L"Setup Avanzato"));
  Tree()->FullExpand();
  ASSERT_TRUE(PumpUntil([&] { return Frame()->Panel_speed->Caption() == L"1500"; }, 3000));
  UiTest::ProcessMessagesFor(300);
  EXPECT_EQ(Frame()->Panel_corr->Caption(), L"3.25");
  EXPECT_EQ(Frame()->Panel_radtemp->Caption(), L"42.5");
  EXPECT_EQ(Vc2FrameState.RunState, 3);
  EXPECT_GE(g_oscRunStateCalls, 1);  // the oscilloscope window follows the state
  const char* dir = std::getenv("FVS_TEST_TMP");
  const UnicodeString path = (dir ? Utf8ToWide(dir) : GetAppHomeFolder()) + L"/vc2frame_connected.png";
  ForceDirectories(dir ? Utf8ToWide(dir) : GetAppHomeFolder());
  EXPECT_TRUE(UiTest::GrabToPng(form_, path));
}

namespace {

// The lamp colour of a cell of the main status bar.
TColor Lamp(uint16_t cell) {
  Stbarx* bar = _VC2.Stbar;
  if (!bar || !bar->cells[cell]) return clNone;
  const StbarCell& c = *bar->cells[cell];
  const int right = c.x + c.width - 1, top = c.y + 1, bottom = c.y + c.height - 2;
  return bar->canvas->GetPixel(right - 6, (top + bottom) / 2);
}

}  // namespace

TEST_F(Vc2FrameLinkTest, StatusBarLampsFollowTheLink) {
  ASSERT_TRUE(sim_.StartUsb());
  Start(1, 2);
  ASSERT_NE(_VC2.Stbar, nullptr);
  EXPECT_EQ(Lamp(0), ColorToRGB(clBtnFace));  // USB-Off
  EXPECT_EQ(Lamp(2), ColorToRGB(clBtnFace));  // run state "----"
  ASSERT_TRUE(PumpUntil([&] { return Frame()->ComboBox_com->Items->GetCount() > 0; }, 5000));
  Frame()->ComboBox_com->ItemIndex = 0;
  UiTest::Click(Frame()->BitBtn_connect);
  ASSERT_TRUE(PumpUntil(NormalCom));
  EXPECT_TRUE(PumpUntil([] { return Lamp(0) == clLime && Lamp(1) == clLime && Lamp(2) == clLime; }, 3000))
      << std::hex << Lamp(0) << " " << Lamp(1) << " " << Lamp(2);
  sim_.SetStatusBit(0, 5, true);  // power stage on: "Power On", orange
  EXPECT_TRUE(PumpUntil([] { return Lamp(2) == TColor(0x4080FF); }, 3000));
  sim_.SetAlarmWord(1u << 11);  // an alarm: red while the blink phase is on
  EXPECT_TRUE(PumpUntil([] { return Lamp(1) == clRed; }, 3000));
}

namespace {

UnicodeString FirstItem(TVC2FrameMain* f) {
  return f->ComboBox_com->Items->GetCount() > 0 ? f->ComboBox_com->Items->Get(0) : UnicodeString();
}

}  // namespace

TEST_F(Vc2FrameLinkTest, AnUnpluggedDriveStopsTheLinkAndCanBeConnectedAgainOncePluggedIn) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(StartUsbAndConnect(2));
  TVC2FrameMain* f = Frame();
  sim_.Drive().Disconnect();
  // No click: the frame stops the link itself and shows the stopped link.
  ASSERT_TRUE(PumpUntil([&] { return !Linked() && f->AlarmPanelText == L"COM-Off"; }));
  EXPECT_FALSE(UsbDeviceLost());
  EXPECT_FALSE(NormalCom());
  EXPECT_EQ(_VxCm.EditRightsWord, 0);
  EXPECT_EQ(Vc2FrameState.RunState, 0);
  EXPECT_TRUE(f->BitBtn_connect->Enabled());
  EXPECT_FALSE(f->BitBtn_disconnect->Enabled());
  EXPECT_TRUE(f->ComboBox_com->Enabled());
  EXPECT_TRUE(f->ComboBox_DevType->Enabled());
  EXPECT_EQ(f->ComboBox_com->Font->Color(), clWindowText);
  EXPECT_TRUE(form_->Menu_TipoDrive1->Enabled());
  EXPECT_TRUE(PumpUntil([] { return Lamp(0) == ColorToRGB(clBtnFace); }, 3000)) << "USB-Off";
  // The device list follows the unplugged drive.
  EXPECT_TRUE(PumpUntil([&] { return FirstItem(f) == L"- - - - -"; }, 5000));
  UiTest::ProcessMessagesFor(300);
  EXPECT_EQ(f->AlarmPanelText, L"COM-Off") << "stays stopped";

  sim_.Drive().Reconnect();
  ASSERT_TRUE(PumpUntil([&] { return FirstItem(f).find(L"SIM-VC2") != UnicodeString::npos; },
                        5000));
  f->ComboBox_com->ItemIndex = 0;
  UiTest::Click(f->BitBtn_connect);
  ASSERT_TRUE(PumpUntil(NormalCom));
  EXPECT_EQ(f->AlarmPanelText, L"Drive OK");
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(Vc2FrameLinkTest, UnsavedChangesAreFlaggedWithoutAutoSave) {
  ASSERT_TRUE(sim_.StartUsb());
  Start(1, 2);
  Settings.DriveOptions = static_cast<uint8_t>(Settings.DriveOptions & ~OPT_AUTOSAVE);
  ASSERT_TRUE(PumpUntil([&] { return Frame()->ComboBox_com->Items->GetCount() > 0; }, 5000));
  Frame()->ComboBox_com->ItemIndex = 0;
  UiTest::Click(Frame()->BitBtn_connect);
  ASSERT_TRUE(PumpUntil(NormalCom));
  UiTest::ProcessMessagesFor(100);
  EXPECT_FALSE(Vc2UnsavedData());
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    ImgPutU16(_VC2.DriveImage[0], 1374, 2500);
  }
  EXPECT_TRUE(PumpUntil(Vc2UnsavedData, 3000));
  // The close question comes up; Cancel keeps the program and the link.
  UiTest::MessageBoxRecorder boxes;
  boxes.Answers = {IDCANCEL};
  EXPECT_EQ(Frame()->CanClose(), 0);
  EXPECT_EQ(boxes.Count(), 1);
  EXPECT_TRUE(Linked());
}

TEST_F(Vc2FrameLinkTest, DriveHeldByAnotherPcIsReportedAndDisconnects) {
  sim_.SetHeldByOther(true);
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(ChooseEthernetDrive());
  TVC2FrameMain* f = Frame();
  ASSERT_TRUE(PumpUntil([&] { return boxes.Count() > 0; }));
  EXPECT_EQ(boxes.Calls[0].Text, L"Dispositivo già connesso con un altro utente");
  EXPECT_TRUE(PumpUntil([&] { return !Linked() && f->BitBtn_connect->Enabled(); }, 8000));
}

TEST_F(Vc2FrameLinkTest, PasswordRightsAppendTheReservedFolderAtTheEnd) {
  Start(1, 2);
  EXPECT_FALSE(Has(L"Setup Riservato"));
  _VxCm.ServiceModeFlags = 1;
  Frame()->FrameRevealServiceFolder();
  auto top = TopCaptions();
  ASSERT_FALSE(top.empty());
  EXPECT_EQ(top.back(), L"Setup Riservato");
  EXPECT_TRUE(FindCaption(L"Setup Riservato")->Expanded());
  EXPECT_EQ(ChildCaptions(L"Setup Riservato"),
            (std::vector<std::wstring>{L"Test I2t", L"Soglie Tensioni", L"Ventola", L"Impostazioni"}));
  Frame()->FrameRevealServiceFolder();  // once only
  EXPECT_EQ(TopCaptions().size(), top.size());
}

TEST_F(Vc2FrameLinkTest, IncompatibleFirmwareAnswersButGetsNoSetUp) {
  sim_.SetFirmware(3, 10, 1);  // another data-version major
  ASSERT_TRUE(sim_.StartUsb());
  Start(1, 2);
  ASSERT_TRUE(PumpUntil([&] { return Frame()->ComboBox_com->Items->GetCount() > 0; }, 5000));
  Frame()->ComboBox_com->ItemIndex = 0;
  UiTest::Click(Frame()->BitBtn_connect);
  ASSERT_TRUE(PumpUntil([&] { return Frame()->AlarmPanelText == L"Drive OK"; }));
  UiTest::ProcessMessagesFor(300);
  EXPECT_FALSE(LinkFlagTest(0, LF0_FW_COMPATIBLE));
  EXPECT_FALSE(NormalCom());
  EXPECT_FALSE(Frame()->BitBtn_print->Enabled());
  EXPECT_FALSE(Frame()->BitBtn_salva_dati_drive->Enabled());
  EXPECT_FALSE(Frame()->BitBtn_oscx->Enabled());
  EXPECT_EQ(_VxCm.EditRightsWord, 0);
  EXPECT_EQ(sim_.ReceivedCount(CMD_READ_LIST), 0u);
}

// Connecting to an Ethernet address where no drive answers ends with a
// message naming the address and gives Connect back, both for an address
// typed in (fixed IP) and for a discovered drive that fell silent.
TEST_F(Vc2FrameLinkTest, AnEthernetDriveThatNeverAnswersIsReportedWithinTheLinksBound) {
  for (const bool fixedIp : {true, false}) {
    SCOPED_TRACE(fixedIp ? "fixed IP" : "discovered");
    TSimVc2Drive sim;
    ASSERT_TRUE(sim.StartEthernet());
    NetConfig().DiscoveryPort.store(sim.DiscoveryPort());
    NetConfig().DataPort.store(sim.DataPort());
    NetConfig().ClaimWaitMs.store(60);
    NetConfig().LinkDownTimeoutMs.store(60);
    UiTest::MessageBoxRecorder boxes;
    Start(2, 2);
    TVC2FrameMain* f = Frame();
    if (fixedIp) {
      Settings.EthFixedIp = 1;
      Settings.EthDriveIp = IpToHostOrder(sim.Address());
    } else {
      ASSERT_TRUE(PumpUntil([&] {
        return f->ComboBox_com->Items->GetCount() > 0 && f->ComboBox_com->Items->Get(0).rfind(L"01-", 0) == 0;
      }));
      f->ComboBox_com->ItemIndex = 0;
    }
    sim.Drive().DropReplies(1000000);
    const uint64_t start = MonotonicMs();
    UiTest::Click(f->BitBtn_connect);
    ASSERT_TRUE(PumpUntil([&] { return boxes.Count() > 0; }, 10000));
    // Not before the bound (5 × (60 + 100) ms), and the link is stopped.
    EXPECT_GE(MonotonicMs() - start, NetNoAnswerBoundMs());
    EXPECT_EQ(boxes.Calls[0].Text, L"Nessun drive risponde all'indirizzo 127.0.0.1");
    EXPECT_FALSE(Linked());
    EXPECT_TRUE(f->BitBtn_connect->Enabled());
    Settings.EthFixedIp = 0;
  }
}
