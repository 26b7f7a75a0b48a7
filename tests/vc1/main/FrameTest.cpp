// The VC1 main frame reached through the device selector: title and model,
// access rights, the main-menu commands and their windows, closing with the
// save question.
#include "FrameFixture.h"
#include "core/Brand.h"

using namespace vc1frame;

namespace {

// Each test opens the frame through the fixture's Open, links it to the simulated drive with
// ConnectOnline where a command needs one, then clicks menu items and reads captions, flags and
// recorded message boxes. Service calls are watched by putting lambdas into g_Vc1FrameServices,
// which count or answer through namespace-scope variables. That state outlives a frame, so tests
// and loop rows set it again before relying on it. Drive status, alarms and image changes reach
// the frame only while messages are pumped, so the tests wait with PumpUntil before the click that
// depends on them.
const wchar_t* const kNotAvailable = L"Funzione non ancora disponibile";

class Vc1Frame : public Vc1FrameTest {};

TEST_F(Vc1Frame, TitleAndVersionItemFollowTheModel) {
  TVC1FrameMain* f = Open(0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(form_->Caption(), L"FVS Configurator[TOR060] Versione: 3.22");
  EXPECT_EQ(form_->Menu_Ver_Drive->Caption(), L"TOR060 Drive");
  EXPECT_TRUE(form_->Menu_KELVO->Checked());
  EXPECT_EQ(_VC1.SizeTable.Count, 6);

  UiTest::ClickMenu(form_->Menu_BRASKY);
  EXPECT_EQ(form_->Caption(), L"FVS Configurator[TOR] Versione: 3.22");
  EXPECT_EQ(form_->Menu_Ver_Drive->Caption(), L"TOR Drive");
  EXPECT_EQ(_VC1.SizeTable.Count, 5);
  // The mask leaves only the model bits, so other options stored in the same word cannot affect
  // the check.
  EXPECT_EQ(Settings.Vc1Options & OPT_MODEL_MASK, 0x08);

  UiTest::ClickMenu(form_->Menu_Inglese);
  EXPECT_EQ(form_->Caption(), L"FVS Configurator[TOR] Version: 3.22");
}

// Either switch alone gives flags 7 and shows both items; both together count as none, giving 0
// and hiding them. Starting from 1 makes each result proof that opening rewrote the flags: a frame
// that left them alone would still read 1.
TEST_F(Vc1Frame, OnlyADeveloperSwitchKeepsTheRights) {
  struct Case {
    const wchar_t* commandLine;
    uint16_t flags;
    bool monitor;
  };
  for (const Case& c : {Case{L"-W", 7, true}, Case{L"-Y", 7, true}, Case{L"-W -Y", 0, false}, Case{L"", 0, false}}) {
    SCOPED_TRACE(WideToUtf8(c.commandLine));
    _VxCm.ServiceModeFlags = 0x01;  // as if a password had given them
    ASSERT_NE(Open(0, c.commandLine), nullptr);
    EXPECT_EQ(_VxCm.ServiceModeFlags, c.flags);
    EXPECT_EQ(form_->Menu_Monitor->Visible(), c.monitor);
    EXPECT_EQ(form_->Menu_FlashWrite->Visible(), c.monitor);
    // Each row needs a frame opened under its own command line, so the old form goes first and its
    // pending messages are handled before the next Open.
    delete form_;
    form_ = nullptr;
    UiTest::ProcessMessages();
  }
}

TEST_F(Vc1Frame, FirmwareItemOpensTheVc1WindowOnTheFramesPortCombo) {
  TVC1FrameMain* f = Open(0, L"-W");
  ASSERT_NE(f, nullptr);
  bool shown = false;
  TComboBox* seen = nullptr;
  UiTest::ModalAnswerer modal([&](TForm& form) {
    shown = dynamic_cast<TVC1Form_FlashSH*>(&form) != nullptr;
    // The hook is tested before it is called; if it is empty, seen stays null and the final
    // comparison fails instead of the call.
    if (Vc1FlashFrame().portCombo) seen = Vc1FlashFrame().portCombo();
    // Setting a modal result ends the window's modal loop, without which the menu click would not
    // return.
    form.ModalResult = mrCancel;
  });
  UiTest::ClickMenu(form_->Menu_FlashWrite);
  EXPECT_TRUE(shown);
  EXPECT_EQ(seen, f->ComboBox_porta_com);
}

// Every command the VC1 line's main menu shows (the terminal item stays
// hidden on this line), each with the entry of the services it calls.
struct MenuCase {
  const char* name;
  // A pointer to member lets the table be built without a form; the test applies it to whichever
  // form is open.
  TMenuItem* TFormMain::*item;
  std::function<void()> clear;  // the entry left empty
  std::function<void(int&)> install;
};

// Kept at namespace scope so that the captureless service lambdas can reach it; it must be zeroed
// before each measured click.
int g_calls = 0;

// Preview and print share one service and differ only in its argument, 1 for preview and 0 for
// print. Their lambdas add the result of that comparison, so a swapped argument adds 0 and the
// expected single call is missed.
std::vector<MenuCase> MenuCases() {
  return {
      {"load drive", &TFormMain::Menu_Carica_Drive, [] { g_Vc1FrameServices.Files.OpenDriveFile = nullptr; },
       [](int&) { g_Vc1FrameServices.Files.OpenDriveFile = [](const UnicodeString&) { ++g_calls; }; }},
      {"save drive", &TFormMain::Menu_Salva_Drive, [] { g_Vc1FrameServices.Files.SaveDriveFile = nullptr; }, [](int&) { g_Vc1FrameServices.Files.SaveDriveFile = [] { ++g_calls; }; }},
      {"load motor", &TFormMain::Menu_Carica_Motore, [] { g_Vc1FrameServices.Files.OpenMotorFile = nullptr; },
       [](int&) { g_Vc1FrameServices.Files.OpenMotorFile = [](const UnicodeString&) { ++g_calls; }; }},
      {"save motor", &TFormMain::Menu_Salva_Motore, [] { g_Vc1FrameServices.Files.SaveMotorFile = nullptr; }, [](int&) { g_Vc1FrameServices.Files.SaveMotorFile = [] { ++g_calls; }; }},
      {"defaults", &TFormMain::Menu_CaricaDefault, [] { g_Vc1FrameServices.SendDefaultData = nullptr; },
       [](int&) { g_Vc1FrameServices.SendDefaultData = [] { ++g_calls; }; }},
      {"sensor", &TFormMain::Menu_tar_sensor_pos, [] { g_Vc1FrameServices.PositionSensorTuning = nullptr; },
       [](int&) { g_Vc1FrameServices.PositionSensorTuning = [] { ++g_calls; }; }},
      {"preview", &TFormMain::Menu_AnteprimadiStampa, [] { g_Vc1FrameServices.PrintDriveParameters = nullptr; },
       [](int&) { g_Vc1FrameServices.PrintDriveParameters = [](uint8_t p) { g_calls += p == 1; }; }},
      {"print", &TFormMain::Menu_Stampa, [] { g_Vc1FrameServices.PrintDriveParameters = nullptr; },
       [](int&) { g_Vc1FrameServices.PrintDriveParameters = [](uint8_t p) { g_calls += p == 0; }; }},
      {"i2t", &TFormMain::Menu_MonitorI2t, [] { g_Vc1FrameServices.Tools.ShowI2tMonitor = nullptr; }, [](int&) { g_Vc1FrameServices.Tools.ShowI2tMonitor = [] { ++g_calls; }; }},
  };
}

TEST_F(Vc1Frame, EveryMenuCommandOpensItsWindowOrSaysItIsNotAvailable) {
  ASSERT_NE(Open(0), nullptr);
  // Online, so that the commands that need the drive's image are enabled.
  ConnectOnline();
  for (const MenuCase& c : MenuCases()) {
    SCOPED_TRACE(c.name);
    TMenuItem* item = form_->*c.item;
    EXPECT_TRUE(item->Enabled());
    c.clear();
    {
      // The inner scope ends this recorder before the second one starts, so the box from the empty
      // service is not counted against the installed one.
      UiTest::MessageBoxRecorder boxes;
      UiTest::ClickMenu(item);
      ASSERT_EQ(boxes.Count(), 1);
      EXPECT_EQ(boxes.Last().Text, kNotAvailable);
    }
    int unused = 0;
    c.install(unused);
    g_calls = 0;
    UiTest::MessageBoxRecorder boxes;
    UiTest::ClickMenu(item);
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(boxes.Count(), 0);
  }
}

TEST_F(Vc1Frame, WithoutACompatibleDriveDefaultsAndCalibrationDoNothing) {
  ASSERT_NE(Open(0), nullptr);
  g_Vc1FrameServices.SendDefaultData = [] { ++g_calls; };
  g_Vc1FrameServices.PositionSensorTuning = [] { ++g_calls; };
  g_calls = 0;
  UiTest::MessageBoxRecorder boxes;
  // The handlers are called directly because the menu item is disabled without a drive; this
  // exercises their own guard rather than the menu's.
  VC1FrameMain->BitBtn_carica_defaultClick(nullptr);
  VC1FrameMain->BitBtn_tar_sensor_posClick(nullptr);
  EXPECT_EQ(g_calls, 0);
  EXPECT_EQ(boxes.Count(), 0);
  EXPECT_FALSE(form_->Menu_CaricaDefault->Enabled());
}

TEST_F(Vc1Frame, CalibrationIsRefusedWhileTheDriveIsInAlarm) {
  simvc1::Vc1Status st;
  // Bit 14 alone is set (1 << 14 = 0x4000), which is why the wait below expects first alarm code
  // 14.
  st.alarmWord = 0x00004000;
  sim->SetStatus(st);
  ASSERT_NE(Open(0), nullptr);
  ConnectOnline();
  g_Vc1FrameServices.PositionSensorTuning = [] { ++g_calls; };
  g_calls = 0;
  // The alarm must have reached the frame before the click, or the calibration would be tested
  // against a drive still without one.
  ASSERT_TRUE(PumpUntil([] { return Vc1FirstAlarmCode() == 14; }));
  UiTest::MessageBoxRecorder boxes;
  UiTest::ClickMenu(form_->Menu_tar_sensor_pos);
  EXPECT_EQ(g_calls, 0);
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.Last().Text, L"Sistema in Allarme !");
}

// Closing: the question comes only with the link up, auto-save off and the
// live image changed; the program closes only once the drive has the data.
struct CloseCase {
  const char* name;
  int answer;                   // IDYES, IDNO, IDCANCEL
  int store;                    // -1 no store window; else a Vc1StoreResult
  bool closes;
  const wchar_t* told;          // the second box, or null
};

Vc1StoreResult g_storeResult = Vc1StoreResult::Stored;
uint32_t g_storeLimit = 0;

TEST_F(Vc1Frame, ClosingWithChangesAsksAndStaysOpenUnlessTheDataAreSafe) {
  const CloseCase cases[] = {
      {"no", IDNO, -1, true, nullptr},
      {"cancel", IDCANCEL, -1, false, nullptr},
      {"yes without a store window", IDYES, -1, false, kNotAvailable},
      {"stored", IDYES, static_cast<int>(Vc1StoreResult::Stored), true, nullptr},
      {"store failed", IDYES, static_cast<int>(Vc1StoreResult::Failed), false,
       L"Dati non salvati nel drive: il programma resta aperto."},
      {"store timed out", IDYES, static_cast<int>(Vc1StoreResult::TimedOut), false,
       L"Il drive non ha confermato il salvataggio in tempo.\nDati non salvati nel drive: il programma resta aperto."},
      {"store cancelled", IDYES, static_cast<int>(Vc1StoreResult::Cancelled), false,
       L"Dati non salvati nel drive: il programma resta aperto."},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the service left by the previous row; the row without a store window depends on
    // finding it empty.
    g_Vc1FrameServices.SaveAllData = nullptr;
    if (c.store >= 0) {
      g_storeResult = static_cast<Vc1StoreResult>(c.store);
      g_Vc1FrameServices.SaveAllData = [](uint32_t limit) {
        g_storeLimit = limit;
        return g_storeResult;
      };
    }
    ASSERT_NE(Open(0), nullptr);
    ConnectOnline();
    // An edit of a page changes the live image; the next tick marks it.
    {
      // The link shares this image, so the edit is made under its lock, and the scope releases it
      // before messages are pumped. XOR guarantees a different byte whatever value was there.
      std::lock_guard<std::mutex> g(_VC1.ImageLock);
      _VC1.DriveImage[0][vc1off::CanNodeId] ^= 0x01;
    }
    // Closing before the change is marked would ask nothing, and the first box would be missing.
    ASSERT_TRUE(PumpUntil([] { return (_VC1.Vc1RemoteFlags & kVc1ImageChanged) != 0; }));
    UiTest::MessageBoxRecorder boxes;
    boxes.Answers.push_back(c.answer);
    UiTest::ClickMenu(form_->Menu_Exit);
    ASSERT_GE(boxes.Count(), 1);
    EXPECT_EQ(boxes.Calls[0].Text, L"Salvare i dati?");
    // The low four bits of the flags hold the button set; masking ignores the icon and other bits.
    EXPECT_EQ(boxes.Calls[0].Flags & 0x0F, MB_YESNOCANCEL);
    EXPECT_EQ(VC1FrameMain == nullptr, c.closes);
    if (c.told) {
      ASSERT_EQ(boxes.Count(), 2);
      EXPECT_EQ(boxes.Calls[1].Text, c.told);
    } else {
      EXPECT_EQ(boxes.Count(), 1);
    }
    if (c.store >= 0) { EXPECT_EQ(g_storeLimit, kVc1StoreLimitMs); }
    // A row that closed the program may already have freed the form, so it is deleted only if
    // still alive.
    if (form_ && TComponent::IsAlive(form_)) delete form_;
    form_ = nullptr;
    UiTest::ProcessMessages();
  }
}

TEST_F(Vc1Frame, WithAutoSaveTheImageNeverCountsAsChangedAndClosingAsksNothing) {
  ASSERT_NE(Open(0, L"-W", true), nullptr);
  ConnectOnline();
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    _VC1.DriveImage[0][vc1off::CanNodeId] ^= 0x01;
  }
  // An absent change offers no condition to wait for, so a fixed time gives the ticks a chance to
  // mark one.
  UiTest::ProcessMessagesFor(200);
  EXPECT_EQ(_VC1.Vc1RemoteFlags & kVc1ImageChanged, 0);
  UiTest::MessageBoxRecorder boxes;
  UiTest::ClickMenu(form_->Menu_Exit);
  EXPECT_EQ(boxes.Count(), 0);
  EXPECT_EQ(VC1FrameMain, nullptr);
  form_ = nullptr;
}

}  // namespace

namespace {

// A closing positioning test arms the close hold: the program's close is
// refused silently and completed by the timer once the drive's queue drained.
TEST_F(Vc1Frame, ACloseDuringTheHoldWaitsThenClosesByItself) {
  ASSERT_NE(Open(0), nullptr);
  ConnectOnline();
  Vc1ArmCloseHold(true);
  UiTest::MessageBoxRecorder boxes;
  UiTest::ClickMenu(form_->Menu_Exit);
  // Checked straight after the click, before further pumping lets the timer finish the close. The
  // image was not edited, so no save question is due either.
  EXPECT_NE(VC1FrameMain, nullptr) << "refused while the hold lasts";
  EXPECT_EQ(boxes.Count(), 0);
  EXPECT_TRUE(PumpUntil([] { return VC1FrameMain == nullptr; }, 5000));
  form_ = nullptr;
}

}  // namespace
