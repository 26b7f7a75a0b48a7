// The VC1 main frame against the simulated drive over its serial line:
// connect, image receipt, the model of the drive, link loss, disconnect,
// and the firmware a drive reports.
#include "FrameFixture.h"
#include "vc1/main/Vc1AlarmList.h"

using namespace vc1frame;

namespace {

class Vc1Link : public Vc1FrameTest {
 protected:
  // Pumps until cond holds, keeping each text the alarm window's panel
  // shows (one entry per change; a blink phase lasts 500 ms).
  bool PumpRecordingPanel(const std::function<bool()>& cond, uint32_t ms = 15000) {
    return PumpUntil(
        [&] {
          const UnicodeString t = VC1Form_allarmi ? VC1Form_allarmi->Panel_alarm->Caption() : UnicodeString();
          if (panel_.empty() || panel_.back() != t) panel_.push_back(t);
          return cond();
        },
        ms);
  }
  int PanelCount(const UnicodeString& text) const {
    int n = 0;
    for (const auto& t : panel_) n += t == text;
    return n;
  }
  std::vector<UnicodeString> panel_;
};

bool StartsWith(const UnicodeString& s, const wchar_t* prefix) { return s.rfind(prefix, 0) == 0; }

TEST_F(Vc1Link, ConnectShowsTheLinkAndTakesTheDrivesImage) {
  TVC1FrameMain* f = Open(0);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(StartsWith(Vc1LinkCellText(), L"COM-Off"));
  EXPECT_FALSE(form_->Menu_Stampa->Enabled());
  ConnectOnline();
  EXPECT_TRUE(PumpUntil([] { return StartsWith(Vc1LinkCellText(), L"COM-Ok [57600]"); }));
  EXPECT_EQ(Vc1MessageCellText(), L"COM-Ok");
  EXPECT_EQ(f->AlarmPanelText, L"Drive OK");
  EXPECT_TRUE(ViewIs(0, hostImage));
  EXPECT_TRUE(ViewIs(4, hostImage)) << "the copy taken at receipt";
  EXPECT_EQ(Vc1DriveStateIndicator, 2);
  // The controls of a running link.
  EXPECT_FALSE(f->BitBtn_connect->Enabled());
  EXPECT_FALSE(f->ComboBox_porta_com->Enabled());
  EXPECT_FALSE(f->ComboBox_DevType->Enabled());
  EXPECT_FALSE(form_->Menu_TipoDrive1->Enabled());
  EXPECT_TRUE(f->BitBtn_disconnect->Enabled());
  EXPECT_TRUE(form_->Menu_Stampa->Enabled());
  EXPECT_TRUE(form_->Menu_CaricaDefault->Enabled());
  // The connect sequence as the drive saw it.
  const auto log = sim->Requests();
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0][1], simvc1::CONNECT);
  EXPECT_EQ(std::vector<uint8_t>(log[1].begin() + 1, log[1].begin() + 4),
            (std::vector<uint8_t>{simvc1::SET_PROC, 2, 0}));
  EXPECT_EQ(std::vector<uint8_t>(log[2].begin() + 1, log[2].begin() + 4),
            (std::vector<uint8_t>{simvc1::SET_PROC, 4, 0}));
  EXPECT_EQ(log[3][1], simvc1::READ_BLOCK);
  // The port chosen is remembered.
  EXPECT_EQ(SerialSettingsPortName(), kPort);
}

TEST_F(Vc1Link, PowerAndOperationOfTheDriveSetTheStateIndicator) {
  ASSERT_NE(Open(0), nullptr);
  ConnectOnline();
  struct Case {
    uint16_t flags;
    uint8_t state;
  };
  for (const Case& c : {Case{0x20, 3}, Case{0x60, 4}, Case{0, 2}}) {
    simvc1::Vc1Status st;
    st.flags = c.flags;
    sim->SetStatus(st);
    EXPECT_TRUE(PumpUntil([&] { return Vc1DriveStateIndicator == c.state; })) << c.flags;
  }
}

// While the PC controls the drive (status word bit 9 clear) and no power
// is requested, a drive that is on is switched off through the control word
// of its bus: the Modbus register under type 1, object 6040h under type 2.
// Under the drive's own control nothing is written.
struct UpkeepCase {
  uint16_t controlType;
  uint16_t statusWord;
  uint16_t index;  // of the control word written, 0: none
};
class Vc1Upkeep : public Vc1Link, public ::testing::WithParamInterface<UpkeepCase> {};

TEST_P(Vc1Upkeep, WithoutAPowerRequestARunningDriveIsSwitchedOffByItsBusControlWord) {
  const UpkeepCase& c = GetParam();
  sim->Drive().WithImage([&](std::vector<uint8_t>& img) {
    img[110] = static_cast<uint8_t>(c.controlType >> 8);
    img[111] = static_cast<uint8_t>(c.controlType);
  });
  simvc1::Vc1Status st;
  st.statusWord = c.statusWord;
  sim->SetStatus(st);
  ASSERT_NE(Open(0), nullptr);
  ConnectOnline();
  auto wordWrites = [&](uint16_t index) {
    std::size_t n = 0;
    for (const auto& f : sim->Requests()) n += f[1] == simvc1::WRITE_VAR && (f[2] << 8 | f[3]) == index;
    return n;
  };
  if (c.index) {
    EXPECT_TRUE(PumpUntil([&] { return wordWrites(c.index) > 0; }));
  } else {
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(wordWrites(0x0300) + wordWrites(0x6040), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(ControlTypes, Vc1Upkeep,
                         ::testing::Values(UpkeepCase{1, 0x0003, 0x0300}, UpkeepCase{2, 0x0027, 0x6040},
                                           UpkeepCase{2, 0x0227, 0}));

TEST_F(Vc1Link, TheSecondFamilysProductCodeSwitchesToModelOne) {
  simvc1::Vc1Identity id;
  id.deviceCode = kVc1ProductSecond;
  sim->SetIdentity(id);
  ASSERT_NE(Open(0), nullptr);
  ConnectOnline();
  EXPECT_EQ(Settings.Vc1Options & OPT_MODEL_MASK, 0x08);
  EXPECT_TRUE(form_->Menu_BRASKY->Checked());
  EXPECT_EQ(form_->Caption(), L"FVS Configurator[TOR] Versione: 3.22");
  EXPECT_EQ(_VC1.SizeTable.Count, 5);
}

TEST_F(Vc1Link, AnAlarmBlinksAndDriveOkReturnsWhenItClears) {
  ASSERT_NE(Open(0), nullptr);
  ConnectOnline();
  simvc1::Vc1Status st;
  st.alarmWord = 0x00000004;
  sim->SetStatus(st);
  ASSERT_TRUE(PumpRecordingPanel([this] { return PanelCount(L"ALLARME") >= 2 && PanelCount(L"") >= 1; }));
  EXPECT_TRUE(PumpUntil([] { return Vc1MessageCellText() == L" AL - Sovracorrente [3]"; }));
  st.alarmWord = 0;
  sim->SetStatus(st);
  EXPECT_TRUE(PumpUntil([] { return VC1FrameMain->AlarmPanelText == L"Drive OK"; }));
}

TEST_F(Vc1Link, ASilentDriveBlinksComErAndDisconnectShowsComOffOnce) {
  TVC1FrameMain* f = Open(0);
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  sim->SetSilent(true);
  ASSERT_TRUE(PumpRecordingPanel([this] { return PanelCount(L"COM-Er") >= 2 && PanelCount(L"") >= 1; }));
  EXPECT_TRUE(
      PumpUntil([] { return StartsWith(Vc1LinkCellText(), L"COM-Er") || StartsWith(Vc1LinkCellText(), L" ["); }));
  EXPECT_EQ(Vc1DriveStateIndicator, 0);
  EXPECT_FALSE(f->BitBtn_oscx->Enabled());

  UiTest::Click(f->BitBtn_disconnect);
  ASSERT_TRUE(PumpRecordingPanel([this] { return PanelCount(L"COM-Off") == 1; }, 3000));
  // Painted once per disconnection: later ticks leave the panel alone.
  VC1Form_allarmi->Panel_alarm->Caption = L"-";
  UiTest::ProcessMessagesFor(300);
  EXPECT_EQ(VC1Form_allarmi->Panel_alarm->Caption(), L"-") << "painted once per disconnection";
  EXPECT_EQ(f->AlarmPanelText, L"COM-Off");
  EXPECT_EQ(Vc1LinkCellText(), L"COM-Off");
  EXPECT_TRUE(f->BitBtn_connect->Enabled());
  EXPECT_TRUE(f->ComboBox_DevType->Enabled());
  EXPECT_FALSE(f->BitBtn_disconnect->Enabled());

  // Speaking again, a new connect reads the image again.
  sim->SetSilent(false);
  std::memset(_VC1.DriveImage[0], 0, kVc1ImageSize);
  ConnectOnline();
  EXPECT_TRUE(ViewIs(0, hostImage));
}

TEST_F(Vc1Link, AConnectWithoutAnyPortSaysSoAndOpensNothing) {
  sim.reset();
  SerialClearTestPorts();
  TVC1FrameMain* f = Open(0);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->ComboBox_porta_com->Items->Count(), 1);
  EXPECT_EQ(f->ComboBox_porta_com->Items->Strings[0](), L"- - - - -");
  UiTest::MessageBoxRecorder boxes;
  UiTest::Click(f->BitBtn_connect);
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.Last().Text, L"ERRORE: porta seriale assente!");
  EXPECT_TRUE(f->BitBtn_connect->Enabled());
  EXPECT_NE(_VC1.Link.LinkState.load(), kLinkRunning);
}

TEST_F(Vc1Link, APortThatAppearsLaterJoinsTheCombo) {
  sim.reset();
  SerialClearTestPorts();
  TVC1FrameMain* f = Open(0);
  ASSERT_NE(f, nullptr);
  sim = std::make_unique<simvc1::TSimVc1>();
  ASSERT_TRUE(sim->Start(kPort));
  EXPECT_TRUE(PumpUntil([&] { return f->ComboBox_porta_com->Items->Strings[0]() == L"ttyVC1SIM"; }, 5000));
}

// A port the list does not hold, typed as its device path (a pseudo-
// terminal here, as a USB-serial adapter's path would be): the link runs on
// it, and the choice, too long for the settings' port field, is remembered
// beside the settings, so the next start shows it chosen. A typed text that
// is no serial terminal under /dev is refused with the port message and
// nothing is remembered.
TEST_F(Vc1Link, ATypedDevicePathIsOpenedAndRemembered) {
  const std::string path = sim->Drive().SerialDevicePath();
  ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
  SerialRemoveTestPort(kPort);  // only the path leads to the drive now
  TVC1FrameMain* f = Open(0);
  ASSERT_NE(f, nullptr);
  const UnicodeString remembered = GetAppHomeFolder() + L"/" + kSerialPortPathFile;
  DeleteFileW(remembered);

  UiTest::MessageBoxRecorder boxes;
  for (const char* refused : {"/dev/null", "/dev/tty", "/etc/passwd", "/dev/../etc/passwd", "ttyNOPE/1"}) {
    SCOPED_TRACE(refused);
    boxes.Clear();
    UiTest::TypeText(f->ComboBox_porta_com, Utf8ToWide(refused), false);
    UiTest::Click(f->BitBtn_connect);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().Text, L"ERRORE Impostazione Seriale");
    EXPECT_TRUE(f->BitBtn_connect->Enabled());
    EXPECT_FALSE(FileExists(remembered));
  }
  boxes.Clear();
  UiTest::TypeText(f->ComboBox_porta_com, Utf8ToWide(path), false);
  UiTest::Click(f->BitBtn_connect);
  ASSERT_TRUE(PumpUntil(ImageValid, 10000));
  EXPECT_EQ(boxes.Count(), 0);
  EXPECT_TRUE(ViewIs(0, hostImage));
  // The settings' field keeps short names only; the path lies beside it.
  EXPECT_EQ(Settings.SerialPortName[0], 0);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(remembered, bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), path + "\n");

  UiTest::Click(f->BitBtn_disconnect);
  CloseFrame();
  f = Open(0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(WideToUtf8(f->ComboBox_porta_com->Text()), path);
  UiTest::Click(f->BitBtn_connect);
  EXPECT_TRUE(PumpUntil(ImageValid, 10000));

  // Choosing a listed port again forgets the path.
  SerialAddTestPort("ttyVC1SIM", path);
  UiTest::Click(f->BitBtn_disconnect);
  ASSERT_TRUE(PumpUntil([&] { return f->ComboBox_porta_com->Items->IndexOf(L"ttyVC1SIM") >= 0; }, 5000));
  UiTest::SelectComboItem(f->ComboBox_porta_com, f->ComboBox_porta_com->Items->IndexOf(L"ttyVC1SIM"));
  EXPECT_EQ(SerialSettingsPortName(), "ttyVC1SIM");
  EXPECT_FALSE(FileExists(remembered));
}

// The firmware window, opened from its menu item while the program is
// connected, offers the port of the connection: a listed port as listed, a
// device path typed into the frame's list (a pseudo-terminal here) as
// typed, never another port of the list.
TEST_F(Vc1Link, TheFirmwareWindowOffersThePortOfTheConnection) {
  const std::string path = sim->Drive().SerialDevicePath();
  ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
  // A port listed before the drive's, no drive behind it.
  SerialRemoveTestPort(kPort);
  SerialAddTestPort("ttyS0", "/dev/null");
  SerialAddTestPort(kPort, path);
  struct Case {
    const char* what;
    std::string port;
    bool typed;
  };
  for (const Case& c : {Case{"listed", kPort, false}, Case{"typed", path, true}}) {
    SCOPED_TRACE(c.what);
    if (c.typed) SerialRemoveTestPort(kPort);  // only the typed path leads to the drive
    TVC1FrameMain* f = Open(0);
    ASSERT_NE(f, nullptr);
    const int listed = f->ComboBox_porta_com->Items->IndexOf(Utf8ToWide(c.port));
    if (c.typed) {
      ASSERT_LT(listed, 0) << "the path is not one of the listed ports";
      UiTest::TypeText(f->ComboBox_porta_com, Utf8ToWide(c.port), false);
    } else {
      ASSERT_GT(listed, 0) << "the drive's port is not the list's first";
      UiTest::SelectComboItem(f->ComboBox_porta_com, listed);
    }
    UiTest::Click(f->BitBtn_connect);
    ASSERT_TRUE(PumpUntil(ImageValid, 10000));
    UnicodeString offered, shown;
    bool window = false;
    UiTest::ModalAnswerer modal([&](TForm& form) {
      if (auto* w = dynamic_cast<TVC1Form_FlashSH*>(&form)) {
        window = true;
        TComboBox* ports = w->ComboBox_porta_com;
        if (ports->ItemIndex() >= 0) offered = ports->Items->Get(ports->ItemIndex());
        shown = ports->Text();
      }
      form.ModalResult = mrCancel;
    });
    UiTest::ClickMenu(form_->Menu_FlashWrite);
    EXPECT_TRUE(window);
    EXPECT_EQ(WideToUtf8(offered), c.port);
    EXPECT_EQ(WideToUtf8(shown), c.port);
    UiTest::Click(f->BitBtn_disconnect);
    CloseFrame();
  }
  SerialRemoveTestPort("ttyS0");
}

TEST_F(Vc1Link, ADriveInItsBootLoaderGetsTheFirmwareWindowNotTheImageRead) {
  sim->SetLoader(true, true);
  ASSERT_NE(Open(0), nullptr);
  int flashWindows = 0;
  UnicodeString message;
  UiTest::ModalAnswerer modal([&](TForm& form) {
    if (dynamic_cast<TVC1Form_FlashSH*>(&form)) {
      ++flashWindows;
      message = Vc1MessageCellText();
    }
    form.ModalResult = mrCancel;
  });
  Connect();
  ASSERT_TRUE(PumpUntil([&] { return flashWindows == 1; }));
  EXPECT_TRUE(StartsWith(message, L"BootLoader Control")) << WideToUtf8(message);
  EXPECT_FALSE(ImageValid());
  EXPECT_EQ(_VC1.Link.LinkFlags[0].load() & VC1_LF0_COMPATIBLE, 0);
  EXPECT_EQ(sim->CountOf(simvc1::READ_BLOCK), 0u);
}

}  // namespace
