// Toolbar buttons whose windows other units build: while their service is
// not filled, each says the function is not available yet instead of doing
// nothing.
#include <algorithm>
#include <functional>
#include <mutex>

#include "FrameFixture.h"
#include "platform/ui/Printer.h"

namespace {
using Handler = void (TVC2FrameMain::*)(TObject*);
struct Button {
  const char* name;
  Handler click;
};
const Button kButtons[] = {
    {"alarm list", &TVC2FrameMain::BitBtn_statoClick},
    {"oscilloscope", &TVC2FrameMain::BitBtn_oscxClick},
    {"open capture", &TVC2FrameMain::BitBtn_oscx_openClick},
    {"send default data", &TVC2FrameMain::BitBtn_carica_defaultClick},
    {"open drive data", &TVC2FrameMain::BitBtn_load_dati_driveClick},
    {"save drive data", &TVC2FrameMain::BitBtn_salva_dati_driveClick},
    {"open motor data", &TVC2FrameMain::BitBtn_load_dati_motorClick},
    {"save motor data", &TVC2FrameMain::BitBtn_salva_dati_motorClick},
    {"open default drive data", &TVC2FrameMain::BitBtn_open_dati_drive_defClick},
    {"open default motor data", &TVC2FrameMain::BitBtn_open_dati_motor_defClick},
};
}  // namespace

// The frame starts with the program's wiring; the buttons' record is
// emptied for the walk only.
TEST_F(Vc2FrameTest, AButtonWhoseWindowIsNotBuiltSaysSo) {
  Start(1, 2);
  Settings.UiLanguage = 1;
  const Vc2FrameServices program = g_Vc2FrameServices;
  g_Vc2FrameServices = Vc2FrameServices{};
  for (const Button& b : kButtons) {
    UiTest::MessageBoxRecorder boxes;
    (Frame()->*b.click)(nullptr);
    ASSERT_EQ(boxes.Count(), 1) << b.name;
    EXPECT_EQ(boxes.Last().Text, L"Function not available yet") << b.name;
  }
  g_Vc2FrameServices = program;
}

TEST_F(Vc2FrameTest, AFilledServiceRunsInsteadOfTheMessage) {
  Start(1, 2);
  static int calls;
  calls = 0;
  g_Vc2FrameServices.ShowAlarmWindow = [] { ++calls; };
  UiTest::MessageBoxRecorder boxes;
  Frame()->BitBtn_statoClick(nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(boxes.Count(), 0);
}

// With no system printer the PDF target is still there: preview and print
// reach the print service instead of refusing with "no printer".
TEST_F(Vc2FrameTest, PreviewAndPrintWorkWithTheSystemPrinterListEmpty) {
  Start(1, 2);
  Printer()->IgnoreSystemPrinters(true);
  ASSERT_TRUE(Printer()->GetPrinters().empty());
  static std::vector<uint8_t> requests;
  requests.clear();
  g_Vc2FrameServices.PrintDriveParameters = [](uint8_t preview) { requests.push_back(preview); };
  UiTest::MessageBoxRecorder boxes;
  Frame()->BitBtn_previewClick(nullptr);
  Frame()->BitBtn_printClick(nullptr);
  EXPECT_EQ(boxes.Count(), 0);
  EXPECT_EQ(requests, (std::vector<uint8_t>{1, 0}));
  EXPECT_EQ(_VxCm.PrwDat.PrinterCount, 1u);

  // Nothing at all to print on: the message, and no service call.
  Printer()->SetPdfTargetAvailableForTest(false);
  Frame()->BitBtn_printClick(nullptr);
  Printer()->SetPdfTargetAvailableForTest(true);
  Printer()->IgnoreSystemPrinters(false);
  EXPECT_EQ(boxes.Count(), 1);
  EXPECT_EQ(requests.size(), 2u);
}

// Every enabled main-menu command whose window another unit builds: with
// the services unset, each says so (one message box) rather than doing
// nothing. The walk covers the whole menu, less the commands that work
// here (languages, models, auto-save, password, about, exit, terminal).
// The frame starts with the program's wiring; the menu's two records are
// emptied for the walk only.
TEST_F(Vc2FrameTest, AMenuItemWhoseWindowIsNotBuiltSaysSo) {
  Start(1, 2);
  Settings.UiLanguage = 1;
  const Vc2FrameServices frameServices = g_Vc2FrameServices;
  const MainFormServices formServices = g_MainFormServices;
  g_Vc2FrameServices = Vc2FrameServices{};
  g_MainFormServices = MainFormServices{};
  Printer()->IgnoreSystemPrinters(true);  // print and preview reach their service
  TFormMain* f = form_;
  const std::vector<TMenuItem*> working = {f->Menu_Exit,      f->Menu_Italiano, f->Menu_Inglese,   f->Menu_Francese,
                                           f->Menu_Cinese,    f->Menu_KELVO,    f->Menu_BRASKY,    f->Menu_ZEB,
                                           f->Menu_Autosalva, f->Menu_Password, f->Menu_Ver_Drive, f->Menu_Terminal};
  std::vector<TMenuItem*> leaves;
  std::function<void(TMenuItem*)> walk = [&](TMenuItem* m) {
    for (int i = 0; i < m->Count(); ++i) {
      TMenuItem* c = m->Items[i];
      if (c->Count() > 0)
        walk(c);
      else if (!c->IsLine() && std::find(working.begin(), working.end(), c) == working.end())
        leaves.push_back(c);
    }
  };
  walk(f->MainMenu_Main->Items);
  // Items greyed while no drive is connected are enabled as a connection
  // would: their handlers are what is walked.
  for (TMenuItem* m : leaves)
    for (TMenuItem* p = m; p; p = p->Parent()) {
      p->Enabled = true;
      p->Visible = true;
    }
  int walked = 0;
  for (TMenuItem* m : leaves) {
    ++walked;
    const UnicodeString wide = m->GetName();
    const std::string name(wide.begin(), wide.end());
    // Sensor tuning runs only on a drive whose firmware is known.
    const bool tuning = m == f->Menu_tar_sensor_pos;
    if (tuning) LinkFlagSet(0, LF0_FW_COMPATIBLE);
    UiTest::MessageBoxRecorder boxes;
    UiTest::ClickMenu(m);
    if (tuning) LinkFlagClear(0, LF0_FW_COMPATIBLE);
    EXPECT_EQ(boxes.Count(), 1) << name;
    if (boxes.Count() != 1) continue;
    EXPECT_EQ(boxes.Last().Text, L"Function not available yet") << name;
  }
  EXPECT_GE(walked, 6);
  Printer()->IgnoreSystemPrinters(false);
  g_Vc2FrameServices = frameServices;
  g_MainFormServices = formServices;
}

// The sensor-tuning button on a drive whose firmware is known: refused
// with its warning while the drive reports an alarm or while its feedback
// sensor (type 2) cannot be calibrated; else the tuning service runs.
TEST_F(Vc2FrameTest, SensorTuningIsRefusedInAlarmAndForASensorThatCannotBeCalibrated) {
  Start(1, 2);
  Frame()->Timer_com->Enabled = false;
  Frame()->Timer_ctrl->Enabled = false;
  static int calls;
  g_Vc2FrameServices.PositionSensorTuning = [] { ++calls; };
  struct Case {
    uint32_t alarms;
    uint16_t feedback;
    const wchar_t* message;  // null: the service runs
  } cases[] = {
      {1u << 3, 0, L"Sistema in Allarme !"},
      {1u << 3, 2, L"Sistema in Allarme !"},
      {0, 2, L"Funzione taratura non possibile per questo sensore di feedback!"},
      {0, 1, nullptr},
      {0, 3, nullptr},
  };
  LinkFlagSet(0, LF0_FW_COMPATIBLE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alarms + c.feedback);
    {
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      _VC2.Status.AlarmWord = c.alarms;
      ImgPutU16(_VC2.DriveImage[0], kVc2OffMotorFeedbackType, c.feedback);
    }
    calls = 0;
    UiTest::MessageBoxRecorder boxes;
    Frame()->BitBtn_tar_sensor_posClick(nullptr);
    if (c.message) {
      ASSERT_EQ(boxes.Count(), 1);
      EXPECT_EQ(boxes.Last().Text, c.message);
      EXPECT_EQ(boxes.Last().Flags & 0xF0u, static_cast<unsigned>(MB_ICONWARNING));
      EXPECT_EQ(calls, 0);
    } else {
      EXPECT_EQ(boxes.Count(), 0);
      EXPECT_EQ(calls, 1);
    }
  }
  LinkFlagClear(0, LF0_FW_COMPATIBLE);
}

// With the developer switch the frame shows the firmware file's strip at
// the bottom, drawn at the panel's size and kept up by the watch on the
// link timer; without it the strip is hidden and nothing is watched.
TEST_F(Vc2FrameTest, DeveloperModeShowsTheFirmwareFileStripAndWatchesTheFile) {
  static int draws = 0, watches = 0;
  static int width = 0;
  draws = watches = width = 0;
  g_Vc2FrameServices.DrawFirmwareFileState = [](TImage* image) {
    ++draws;
    width = image->Picture->GetBitmap()->GetWidth();
  };
  g_Vc2FrameServices.WatchFirmwareFile = [] { ++watches; };
  Start(1, 2, L"-W");
  TVC2FrameMain* f = Frame();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->Panel_file_flash->Visible());
  EXPECT_TRUE(PumpUntil([] { return watches >= 3 && draws >= 3; }, 5000));
  EXPECT_EQ(width, f->Panel_file_flash->ClientWidth() - f->Image_file_flash->Left());

  Start(1, 2);
  draws = watches = 0;
  UiTest::ProcessMessagesFor(200);
  EXPECT_FALSE(Frame()->Panel_file_flash->Visible());
  EXPECT_EQ(watches, 0);
}
