// The shared I2t monitor on the VC1 line, reached through the main form's
// "Monitor I2t" menu item on the VC1 frame, against the simulated drive's
// temperature block; the current-loop gain dialog over the motor editor's
// record.
#include <mutex>

#include "vc1/files/Vc1FileCommands.h"
#include "vc1/files/Vc1SendData.h"
#include "vc1/files/Vc1load_data_drive.h"
#include "vc1/files/Vc1monitor_i2t.h"
#include "vc1/files/Vc1pid_corrente.h"
#include "vc1/main/FrameFixture.h"

using namespace vc1frame;

namespace {

class Vc1I2tMonitor : public Vc1FrameTest {
 protected:
  void TearDown() override {
    // The form is deleted without the frame's shutdown, which frees the
    // monitor in the program; left to the application it would outlive Qt.
    if (g_Vc1FrameServices.Tools.FreeI2tMonitor) g_Vc1FrameServices.Tools.FreeI2tMonitor();
    Vc1FrameTest::TearDown();
  }
  static UnicodeString Drive() { return VC1Form_monitor_I2t->Panel_I2t_drive->Caption(); }
  static UnicodeString Motor() { return VC1Form_monitor_I2t->Panel_I2t_motore->Caption(); }
};

}  // namespace

TEST_F(Vc1I2tMonitor, TheMenuOpensTheMonitorWhichShowsTheDrivesTemperaturesPlus25) {
  ASSERT_NE(Open(0), nullptr);
  sim->ClearLog();
  UiTest::ClickMenu(form_->Menu_MonitorI2t);
  ASSERT_NE(VC1Form_monitor_I2t, nullptr);
  EXPECT_TRUE(VC1Form_monitor_I2t->Visible());
  EXPECT_EQ(VC1Form_monitor_I2t->Caption(), L"Monitor I2t");
  EXPECT_EQ(VC1Form_monitor_I2t->GroupBox_I2t_drive->Caption(), L"Temperatura Drive");
  // No drive: the placeholder, and nothing asked.
  ASSERT_TRUE(PumpUntil([] { return Drive() == L"----- °" && Motor() == L"----- °"; }, 2000));
  UiTest::ProcessMessagesFor(150);
  EXPECT_EQ(_VC1.Link.QueueCount.load(), 0);

  sim->SetTemperatures(0, 255);
  ConnectOnline();
  EXPECT_TRUE(PumpUntil([] { return Drive() == L"25 °" && Motor() == L"280 °"; }, 5000))
      << Drive().c_str() << " " << Motor().c_str();
  sim->SetTemperatures(40, 1);
  EXPECT_TRUE(PumpUntil([] { return Drive() == L"65 °" && Motor() == L"26 °"; }, 5000));

  // Closing hides it; the menu shows the same window again.
  TVC1Form_monitor_I2t* first = VC1Form_monitor_I2t;
  UiTest::Click(first->BitBtn_close);
  EXPECT_FALSE(first->Visible());
  UiTest::ClickMenu(form_->Menu_MonitorI2t);
  EXPECT_EQ(VC1Form_monitor_I2t, first);
  EXPECT_TRUE(first->Visible());
}

TEST_F(Vc1I2tMonitor, TheGainDialogKeepsTheGainsWithinTheirLimitsInTheMotorRecord) {
  Vc1MotorEditRecord = Vc1MotorRecord{};
  Vc1MotorEditRecord.CurrentKp = 100;
  Vc1MotorEditRecord.CurrentKi = 50;
  Vc1MotorEditRecord.CurrentKd = 5;
  bool checked = false;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    auto* w = dynamic_cast<TVC1Form_PID_corrente*>(&f);
    if (!w) return;
    EXPECT_EQ(VC1Form_PID_corrente, w);
    EXPECT_EQ(w->Caption(), L"PID Corrente");
    EXPECT_EQ(w->Panel_caption[0]->Caption(), L"Kp Corrente");
    EXPECT_EQ(w->Panel_caption[2]->Caption(), L"Kd Corrente");
    EXPECT_EQ(w->Editors[0]->Memo->Text(), L"100");
    struct Case {
      int editor;
      const wchar_t* typed;
      uint16_t want;
    };
    for (const Case& c : {Case{0, L"0", 100}, Case{0, L"2001", 100}, Case{0, L"2000", 2000}, Case{0, L"1", 1},
                          Case{1, L"2001", 50}, Case{1, L"0", 0}, Case{2, L"1001", 5}, Case{2, L"1000", 1000}}) {
      SCOPED_TRACE(c.typed);
      UiTest::TypeText(w->Editors[c.editor]->Memo, c.typed);
      const uint16_t gains[3] = {Vc1MotorEditRecord.CurrentKp, Vc1MotorEditRecord.CurrentKi,
                                 Vc1MotorEditRecord.CurrentKd};
      EXPECT_EQ(gains[c.editor], c.want);
    }
    checked = true;
    UiTest::Click(w->BitBtn_chiudi);
  });
  Vc1OpenCurrentLoopGains();
  EXPECT_TRUE(checked);
  EXPECT_EQ(VC1Form_PID_corrente, nullptr);
}
