// The regulator-tuning window over the recording fake of the VC2 message
// layer (and the VC1 image for its limits): gain limits, the generator
// with its presets and requests, test-mode switch-off order, link loss,
// the compatibility panel by model, the regulator page reloaded after a
// gain write; and closing with the generator on over USB.
#include <cstring>

#include "core/Messaggi.h"
#include "links/Debugx.h"
#include "links/forms/TransferWaitForm.h"
#include "scope/Oscx/Oscx.h"
#include "scope/OscxPid/OscTuningLine.h"
#include "scope/OscxPid/Oscx_pid_set.h"
#include "scope/core/OscCapture.h"
#include "scope/core/OscLine.h"
#include "scope/core/OscSignals.h"
#include "tests/links/usb/UsbFixture.h"
#include "tests/scope/oscxpid/TuningClose.h"
#include "tests/support_wiring/ProgramServices.h"
#include "tests/vc2/pages/PageFixture.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/regulators/Vc2frm_pid_cor.h"

using namespace pagetest;

namespace {

using Bytes = std::vector<uint8_t>;

// Base for the tests that run without a drive: requests collect in the recording fake, and Pump
// hands over what was queued since the last call. The tests therefore pump once to drop earlier
// traffic, act, then pump again and examine what that one action sent. The window's monitor timer
// is switched off and replaced by Tick, so periodic work happens at a known point.
class TuningTest : public PageTest {
 protected:
  std::unique_ptr<testwiring::ProgramServices> wiring_;
  void SetUp() override {
    PageTest::SetUp();
    OscSettingsDefaults();
    wiring_ = std::make_unique<testwiring::ProgramServices>();
    Settings.UiLanguage = 0;
    OscDefaultChannelConfig(&_OscxVar.LiveConfig);
    _OscxVar.LiveConfig.Channel[0].SignalIndex = 7;  // the user's own set-up
    // Copied after the change to channel 0. Later tests compare the live configuration with this
    // copy byte for byte, to tell a loaded preset from a restored set-up.
    user_ = _OscxVar.LiveConfig;
  }
  // The window goes first, while the services it was opened with are still there. The page and the
  // global node pointer are cleared next, so the following test does not reload a page that is
  // gone.
  void TearDown() override {
    OscPidCloseWindow();
    EXPECT_EQ(Form_Oscx_PID, nullptr);
    Vc2frm_pid_cor::Unit().PageDestroy(0);
    _VC2.CurrentPageNode[0] = nullptr;
    wiring_.reset();
    PageTest::TearDown();
  }
  // Returns null when no window was opened, so a caller can assert on the result.
  TForm_Oscx_PID* Open() {
    OscPidOpenWindow();
    TForm_Oscx_PID* w = Form_Oscx_PID;
    if (w) w->Timer_monitor->Enabled = false;  // ticked by hand
    return w;
  }
  void Tick(TForm_Oscx_PID* w) { w->Timer_monitorTimer(nullptr); }
  // Ready with normal communication; the first tick enables the controls.
  TForm_Oscx_PID* OpenReady() {
    link->SetFwCompatible(true);
    TForm_Oscx_PID* w = Open();
    Tick(w);
    return w;
  }
  // Empties the whole queue and keeps the requests with the given command; the others are dropped,
  // so a second call does not find them.
  std::vector<FakeRequest> Taken(uint8_t command) {
    std::vector<FakeRequest> out;
    for (const FakeRequest& r : link->Pump())
      if (r.command == command) out.push_back(r);
    return out;
  }
  // Changes the bits of the mask and writes the rest back as they were.
  void SetStatusFlag(uint8_t mask, bool on) {
    const uint8_t f = DrvLink().StatusFlags.load();
    link->SetStatusFlags(static_cast<uint8_t>(on ? (f | mask) : (f & ~mask)));
  }
  OscChannelConfig user_{};
};

// Each row types one text and reads the 16-bit value back from the drive image. A refused text
// leaves the earlier value: 4001 in the VC2 position editor keeps 10, while 4000 is stored. Limits
// depend on the device type, so 0 is refused for speed Kp but accepted for speed Ki on VC2.
TEST_F(TuningTest, GainLimitsFollowTheLine) {
  const struct {
    uint8_t deviceType;
    int editor;
    const wchar_t* text;
    uint16_t before, after;  // image value before and after the typing
  } cases[] = {
      {1, 3, L"0", 500, 500},      // VC2 speed Kp: minimum 1
      {1, 4, L"0", 500, 0},        // VC2 speed Ki: 0 accepted
      {1, 0, L"65535", 10, 65535}, // VC2 current Kp up to 65535
      {1, 6, L"4001", 10, 10},     // VC2 position Kp: at most 4000
      {1, 1, L"0", 10, 0},         // VC2 current Ki
      {1, 2, L"777", 10, 777},     // VC2 current Kd
      {1, 3, L"2500", 500, 2500},  // VC2 speed Kp
      {1, 5, L"1234", 10, 1234},   // VC2 speed Kd
      {1, 6, L"4000", 10, 4000},   // VC2 position Kp
      {0, 3, L"3001", 500, 500},   // VC1 speed Kp: at most 3000
      {0, 3, L"3000", 500, 3000},  {0, 2, L"1001", 5, 5},       // VC1 current Kd: at most 1000
  };
  for (const auto& c : cases) {
    // Set before the window opens, and the window is closed at the end of each pass, so no row
    // works with a window opened for another line.
    Settings.DeviceType = c.deviceType;
    static const uint16_t vc1[7] = {156, 158, 160, 186, 188, 190, 192};
    // Byte offsets in the drive image, indexed by editor: 0 to 2 current Kp, Ki, Kd, 3 to 5 the
    // same for speed, 6 position Kp. Editor 3 on VC2 therefore reads and writes at 1364.
    static const uint16_t vc2[7] = {236, 238, 240, 1364, 1366, 1368, 1370};
    uint8_t* image = c.deviceType == 0 ? _VC1.DriveImage[0] : _VC2.DriveImage[0];
    const uint16_t off = c.deviceType == 0 ? vc1[c.editor] : vc2[c.editor];
    std::memcpy(image + off, &c.before, 2);
    TForm_Oscx_PID* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->GainEditors[c.editor]);
    // Brings the editor's tab to the front before typing: editors 0 to 2 are on page 0, 3 to 5 on
    // page 1, and 6 on page 2.
    w->PageControl_pid->ActivePageIndex = c.editor < 3 ? 0 : c.editor < 6 ? 1 : 2;
    UiTest::TypeText(w->GainEditors[c.editor]->Memo, c.text);
    uint16_t v;
    std::memcpy(&v, image + off, 2);
    EXPECT_EQ(v, c.after) << int(c.deviceType) << " editor " << c.editor << " " << c.text;
    OscPidCloseWindow();
  }
}

// The typed gain is written to the drive at once, but the regulator page catches up at the next
// tick, which reloads it through the current page node. The two checks on the page's editor, 100
// before the tick and 321 after, pin down that delay.
TEST_F(TuningTest, AGainWriteGoesToTheDriveAndReloadsTheCurrentPageShown) {
  PageUnit& cor = Vc2frm_pid_cor::Unit();
  SetLive(236, 100);
  cor.PageCreate(0, host);
  // Static because a global pointer refers to it beyond this scope, until TearDown clears that
  // pointer.
  static PageNode node{};
  node.PageLoad = &Vc2frm_pid_cor::PageLoad;
  _VC2.CurrentPageNode[0] = &node;
  TForm_Oscx_PID* w = OpenReady();
  // Drops the requests and recorded writes made while opening, so that the single write counted
  // below is the typed gain.
  link->Pump();
  link->Clear();
  UiTest::TypeText(w->GainEditors[0]->Memo, L"321");
  link->Pump();
  auto writes = link->Writes();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].place, 236u);
  auto* memo = static_cast<PageEditorT<uint16_t>*>(VC2Frame_pid_cor(0)->Editors().at(0).get())->Memo();
  EXPECT_EQ(memo->Memo->Text(), L"100") << "the page does not know yet";
  Tick(w);
  EXPECT_EQ(memo->Memo->Text(), L"321");
}

// Choosing waveform 3 has three effects: the amplitude panel changes from speed to current, the
// live channels take their signals from preset B, and one full generator request goes out.
TEST_F(TuningTest, SquareCurrentWaveLoadsTheCurrentPresetAndSendsWaveformThree) {
  TForm_Oscx_PID* w = OpenReady();
  ASSERT_EQ(w->ComboBox_waveg_type->Items->Count, 6);
  EXPECT_EQ(w->ComboBox_waveg_type->Items->Strings[3], L"Corrente Onda Quadra");
  UiTest::Click(w->CheckBox_waveg_enable);
  ASSERT_TRUE(w->CheckBox_waveg_enable->Checked());
  // Takes away the request caused by switching on, leaving the waveform change as the sole request
  // to be counted.
  link->Pump();
  w->ComboBox_waveg_type->ItemIndex = 3;
  w->ComboBox_waveg_typeChange(nullptr);
  EXPECT_EQ(Settings.GenWaveform, 3);
  EXPECT_TRUE(w->FlowPanel_ampz_cor->Visible());
  EXPECT_FALSE(w->FlowPanel_ampz_vel->Visible());
  EXPECT_EQ(w->CurrentAmplitudeEditor->Decimals, 1);
  EXPECT_EQ(_OscxVar.LiveConfig.Channel[2].SignalIndex, Settings.OscPresetB.Channel[2].SignalIndex);
  EXPECT_EQ(_OscxVar.LiveConfig.Channel[0].SignalIndex, Settings.OscPresetB.Channel[0].SignalIndex);
  auto sent = Taken(CMD_WAVEGEN);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].bytes.size(), 11u);
  EXPECT_EQ(sent[0].bytes[2], 0) << "sub-type 0: everything";
  EXPECT_EQ(sent[0].bytes[3], 1) << "enabled";
  EXPECT_EQ(sent[0].bytes[4], 3) << "waveform";
}

// The text is scaled by 100: 0.75 is stored as 75 and sent as sub-type 3 followed by the bytes 0
// and 75. Both values fit in one byte, so the high byte is 0 and comes first.
TEST_F(TuningTest, HalfPeriodIsStoredInHundredthsAndSentBigEndian) {
  TForm_Oscx_PID* w = OpenReady();
  UiTest::Click(w->CheckBox_waveg_enable);
  Tick(w);
  link->Pump();
  for (const auto& [text, stored] : {std::pair{L"0.75", 75}, std::pair{L"0.50", 50}}) {
    UiTest::TypeText(w->HalfPeriodEditor->Memo, text);
    EXPECT_EQ(Settings.GenPeriod, stored);
    auto sent = Taken(CMD_WAVEGEN);
    ASSERT_EQ(sent.size(), 1u) << text;
    // The first two bytes are copied from the message itself, so this compares the payload and the
    // total length of five bytes.
    EXPECT_EQ(sent[0].bytes, (Bytes{sent[0].bytes[0], sent[0].bytes[1], 3, 0, static_cast<uint8_t>(stored)}));
  }
}

// The drive must get the cleared control word before the generator stop, so the test compares the
// order of the requests as well as their content. The live configuration is overwritten by a
// preset when the generator goes on, and has to come back when it goes off.
TEST_F(TuningTest, SwitchingOffInTestModeClearsTheWordThenStopsThenRestores) {
  TForm_Oscx_PID* w = OpenReady();
  UiTest::Click(w->CheckBox_waveg_enable);
  EXPECT_EQ(_OscxVar.WaveGenEnabled, 1);
  EXPECT_NE(std::memcmp(&_OscxVar.LiveConfig, &user_, sizeof user_), 0) << "the preset is in force";
  link->Pump();
  // Test mode is set between the two clicks: the first click switched the generator on in normal
  // operation, and the second one switches it off in test mode.
  SetStatusFlag(0x20, true);
  UiTest::Click(w->CheckBox_waveg_enable);
  EXPECT_EQ(_OscxVar.WaveGenEnabled, 0);
  std::vector<std::pair<uint8_t, Bytes>> order;
  // Skips the two leading bytes of each message, so the expected lists begin with the sub-type or
  // the process item.
  for (const FakeRequest& r : link->Pump()) order.emplace_back(r.command, Bytes(r.bytes.begin() + 2, r.bytes.end()));
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0].first, CMD_SET_PROC);
  EXPECT_EQ(order[0].second, (Bytes{10, 0, 0})) << "control word cleared";
  EXPECT_EQ(order[1].first, CMD_WAVEGEN);
  EXPECT_EQ(order[1].second, (Bytes{1, 0, 0})) << "sub-type 1, off";
  EXPECT_EQ(std::memcmp(&_OscxVar.LiveConfig, &user_, sizeof user_), 0) << "the user's configuration is back";
  EXPECT_FALSE(w->HalfPeriodEditor->Memo->Enabled());
  EXPECT_FALSE(w->ComboBox_waveg_type->Enabled());
}

// Losing compatibility is noticed by the monitor tick, not by a click. That tick must do the full
// switch-off: untick the box, clear the flag, disable the controls and restore the user's
// channels.
TEST_F(TuningTest, ALostLinkClearsTheGeneratorAtTheNextTick) {
  TForm_Oscx_PID* w = OpenReady();
  UiTest::Click(w->CheckBox_waveg_enable);
  Tick(w);
  EXPECT_TRUE(w->SpeedButton_wvg_power->Enabled());
  EXPECT_TRUE(w->HalfPeriodEditor->Memo->Enabled());
  link->SetFwCompatible(false);
  Tick(w);
  EXPECT_FALSE(w->CheckBox_waveg_enable->Checked());
  EXPECT_EQ(_OscxVar.WaveGenEnabled, 0);
  EXPECT_FALSE(w->SpeedButton_wvg_power->Enabled());
  EXPECT_FALSE(w->HalfPeriodEditor->Memo->Enabled());
  EXPECT_FALSE(w->GainEditors[0]->Memo->Enabled());
  EXPECT_EQ(std::memcmp(&_OscxVar.LiveConfig, &user_, sizeof user_), 0);
}

// The word at 1466 holds 0x0008, so bit 3 is set and the box must appear ticked on the models that
// show the panel. Ticking it from the image must not count as a user's click, which would send a
// write.
TEST_F(TuningTest, CompatibilityPanelByModel) {
  const struct {
    unsigned model;
    bool shown;
    const wchar_t* caption;
  } cases[] = {
      {0, true, L"Compatibilità PID Kelvo"}, {1, true, L"Compatibilità PID Brasky"}, {2, false, L""}, {3, false, L""}};
  SetImg(0, 1466, 0x0008);
  for (const auto& c : cases) {
    SetModel(c.model);
    TForm_Oscx_PID* w = OpenReady();
    EXPECT_EQ(w->Panel_compatibility_pid->Visible(), c.shown) << c.model;
    if (c.shown) {
      EXPECT_EQ(w->CheckBox_compatibility_pid->Caption(), c.caption);
      EXPECT_TRUE(w->CheckBox_compatibility_pid->Checked());
    }
    link->Pump();
    EXPECT_TRUE(link->Writes().empty()) << "showing the state writes nothing";
    OscPidCloseWindow();
  }
}

// The click changes bit 3 and keeps its neighbours: 0x0001 becomes 0x0009, and the word is written
// to the drive once.
TEST_F(TuningTest, TheCompatibilityClickStoresBitThreeAndWritesIt) {
  SetModel(0);
  SetImg(0, 1466, 0x0001);
  TForm_Oscx_PID* w = OpenReady();
  link->Pump();
  link->Clear();
  w->PageControl_pid->ActivePageIndex = 1;
  UiTest::Click(w->CheckBox_compatibility_pid);
  EXPECT_EQ(Img(0, 1466), 0x0009);
  link->Pump();
  auto writes = link->Writes();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].place, 1466u);
}

TEST_F(TuningTest, TheAfeLineOpensNoTuningWindow) {
  Settings.DeviceType = kDeviceAfe;
  OscPidOpenWindow();
  EXPECT_EQ(Form_Oscx_PID, nullptr);
}

// A line whose start-up left an entry of its record empty: the window says
// the function is not available and does not open half working.
// The line's installed record is replaced by a copy whose tuning record
// lacks one entry, and put back.
TEST_F(TuningTest, ALineRecordWithAnEmptyEntryIsSaidAndOpensNothing) {
  // Treats the record as a row of pointer-sized entries, which holds as long as it contains
  // nothing but pointers of that size. A new entry is then covered without changing the test.
  constexpr std::size_t kSlots = sizeof(OscTuningLine) / sizeof(void*);
  for (const uint8_t dt : {uint8_t{0}, uint8_t{1}}) {
    const OscLine* installed = OscLines().Of(dt);
    ASSERT_TRUE(installed && installed->Tuning);
    OscTuningLine tuning = *installed->Tuning;
    OscLine line = *installed;
    // The installed line points at the local record, so emptying an entry inside the loop takes
    // effect without another Install.
    line.Tuning = &tuning;
    OscLines().Install(dt, line);
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
      SCOPED_TRACE(testing::Message() << "line " << int(dt) << " entry " << slot);
      Settings.DeviceType = dt;
      tuning = *installed->Tuning;
      void* empty = nullptr;
      // Overwrites one entry with a null pointer by position, whatever its type. With 8-byte
      // pointers, slot 2 covers bytes 16 to 23.
      std::memcpy(reinterpret_cast<unsigned char*>(&tuning) + slot * sizeof(void*), &empty, sizeof empty);
      boxes->Calls.clear();
      OscPidOpenWindow();
      EXPECT_EQ(Form_Oscx_PID, nullptr);
      ASSERT_EQ(boxes->Calls.size(), 1u);
      EXPECT_EQ(boxes->Calls[0].Text, L"Funzione non ancora disponibile");
    }
    OscLines().Install(dt, *installed);
  }
}

// With the generator off there is nothing to stop, so the close sends no request. The form object
// survives and keeps its address; OscPidCloseWindow in TearDown is what frees it and resets the
// pointer.
TEST_F(TuningTest, ClosingWithoutAnActiveGeneratorOnlyHides) {
  TForm_Oscx_PID* w = OpenReady();
  EXPECT_EQ(_OscxVar.TuningWindowOpen, 1);
  link->Pump();
  UiTest::Click(w->BitBtn_Close);
  EXPECT_FALSE(w->Visible());
  EXPECT_EQ(Form_Oscx_PID, w);
  EXPECT_EQ(_OscxVar.TuningWindowOpen, 0);
  EXPECT_TRUE(link->Pump().empty());
}

// ---------------------------------------------------------------- over USB

class TuningUsb : public UsbTest {
 protected:
  std::unique_ptr<testwiring::ProgramServices> wiring_;
  // The services are in place before the drive is started and connected, and a failed connection
  // ends the set-up before the test body runs.
  void SetUp() override {
    UsbTest::SetUp();
    UiTest::EnsureApplication();
    boxes_ = std::make_unique<UiTest::MessageBoxRecorder>();
    OscSettingsDefaults();
    wiring_ = std::make_unique<testwiring::ProgramServices>();
    Start(1);
    ASSERT_TRUE(sim_.StartUsb());
    UsbListPrepare(&combo_);
    ASSERT_TRUE(ConnectForWindows());
  }
  void TearDown() override {
    OscPidCloseWindow();
    wiring_.reset();
    boxes_.reset();
    UsbTest::TearDown();
  }
  TSimVc2Drive sim_;
  std::unique_ptr<UiTest::MessageBoxRecorder> boxes_;
};

// Runs against the simulated drive instead of the recording fake, so the off request has to travel
// over a working link before the close may return.
TEST_F(TuningUsb, ClosingWithTheGeneratorOnWaitsUntilTheDriveHasTheOffRequest) {
  CloseWithTheGeneratorOn(sim_, *boxes_);
}

}  // namespace

// ---------------------------------------------------------------- the oscilloscope's side

#include "tests/scope/ScopeFixture.h"

namespace {

// Opens the tuning window through the oscilloscope, which then owns its lifetime: closing the
// oscilloscope must also leave the tuning pointer null, and TearDown checks this after each test.
class TuningFromScope : public scopetest::ScopeTest {
 protected:
  std::unique_ptr<testwiring::ProgramServices> wiring_;
  void SetUp() override {
    ScopeTest::SetUp();
    UiTest::EnsureApplication();
    OscSettingsDefaults();
    wiring_ = std::make_unique<testwiring::ProgramServices>();
    OscDefaultChannelConfig(&_OscxVar.LiveConfig);
    OscDefaultFftConfig(&_OscxVar.LiveFft);
    // Puts the link records straight into the running, compatible state, so the windows see a
    // usable link although this set-up connects no drive.
    LinkRecords& l = DrvLink();
    l.LinkState.store(kLinkRunning);
    l.LinkMode.store(1);
    LinkFlagSet(0, LF0_LINK_UP | LF0_FW_COMPATIBLE);
  }
  void TearDown() override {
    OscxCloseWindow();
    EXPECT_EQ(Form_Oscx_PID, nullptr) << "the oscilloscope frees the tuning window";
    wiring_.reset();
    ScopeTest::TearDown();
  }
};

// Type 1 runs the same steps as type 3 and must succeed, which shows that the refusal comes from
// the line and not from the set-up.
TEST_F(TuningFromScope, TheAfeLineKeepsTheTuningMenuOffAndOpensNothing) {
  for (const uint8_t dt : {uint8_t{3}, uint8_t{1}}) {
    Settings.DeviceType = dt;
    OscxShowWindow();
    TForm_Oscx* w = Form_Oscx;
    ASSERT_NE(w, nullptr);
    w->MonitorButtons();
    EXPECT_EQ(w->Menu_Regolatori->Enabled(), dt != 3);
    // Calls the handler directly, past the disabled menu, so the handler itself has to refuse the
    // AFE line.
    w->BitBtn_PIDClick(nullptr);
    EXPECT_EQ(Form_Oscx_PID != nullptr, dt != 3);
    OscxCloseWindow();
  }
}

// While the generator runs, the live channels belong to its preset. Restoring the defaults must
// therefore leave preset A live for waveform 0 and put the defaults in the stored line
// configuration, from which the later restore takes them.
TEST_F(TuningFromScope, DefaultsWithTheGeneratorOnKeepThePresetAndStoreTheDefaultsForTheRestore) {
  Settings.DeviceType = kDeviceVc2Usb;
  OscxShowWindow();
  _OscxVar.WaveGenEnabled = 1;
  Settings.GenWaveform = 0;
  // A value of its own in the live channel, so the handler has to load the preset signal again for
  // the check to hold.
  _OscxVar.LiveConfig.Channel[0].SignalIndex = 9;
  Form_Oscx->Menu_Set_defaultClick(nullptr);
  OscChannelConfig defaults;
  OscDefaultChannelConfig(&defaults);
  EXPECT_EQ(_OscxVar.LiveConfig.Channel[0].SignalIndex, Settings.OscPresetA.Channel[0].SignalIndex);
  EXPECT_EQ(Settings.OscLineConfig[1].Channel[0].SignalIndex, defaults.Channel[0].SignalIndex);
  // The flag was set by hand without a request, so it is cleared before TearDown closes the
  // windows.
  _OscxVar.WaveGenEnabled = 0;
}

}  // namespace
