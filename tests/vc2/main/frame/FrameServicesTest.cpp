// Toolbar buttons whose windows other units build: while their service is
// not filled, each says the function is not available yet instead of doing
// nothing.
#include "FrameFixture.h"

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
