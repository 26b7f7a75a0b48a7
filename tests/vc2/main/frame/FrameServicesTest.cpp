// Toolbar buttons whose windows other units build: while their service is
// not filled, each says the function is not available yet instead of doing
// nothing.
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

TEST_F(Vc2FrameTest, AButtonWhoseWindowIsNotBuiltSaysSo) {
  Start(1, 2);
  Settings.UiLanguage = 1;
  for (const Button& b : kButtons) {
    UiTest::MessageBoxRecorder boxes;
    (Frame()->*b.click)(nullptr);
    ASSERT_EQ(boxes.Count(), 1) << b.name;
    EXPECT_EQ(boxes.Last().Text, L"Function not available yet") << b.name;
  }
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
