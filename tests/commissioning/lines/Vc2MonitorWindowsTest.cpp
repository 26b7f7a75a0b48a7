// The shared I2t monitor and current-loop window on the VC2 line, over the
// recording fake of the message layer.
#include "tests/vc2/commissioning/ProcFixture.h"
#include "vc2/commissioning/VC2PID_corrente.h"
#include "vc2/commissioning/VC2monitor_i2t.h"
#include "vc2/commissioning/Vc2InstallCommissioning.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2Commissioning.h"
#include "tests/vc2/commissioning/FreeWindow.h"

namespace proctest {
namespace {

// The window is opened and freed through the frame's service table, and its timer is off, so one
// Tick is exactly one poll and the request counts below are exact.
class I2tMonitorTest : public ProcTest {
 protected:
  void SetUp() override {
    ProcTest::SetUp();
    g_Vc2FrameServices.Tools.ShowI2tMonitor();
    m = VC2Form_monitor_I2t;
    m->Timer_check_i2t->Enabled = false;  // ticks by hand
  }
  void TearDown() override {
    // Freed while the fixture is still up, because the window is a global that would otherwise
    // carry over into the next test.
    g_Vc2FrameServices.Tools.FreeI2tMonitor();
    ProcTest::TearDown();
  }
  void Tick() { m->Timer_check_i2tTimer(nullptr); }
  TVC2Form_monitor_I2t* m = nullptr;
};

TEST_F(I2tMonitorTest, BytesShowPlus25WithTheDegreeSign) {
  // The sum needs more than a byte: 230 + 25 is still 255, but 255 + 25 must show 280 and not wrap
  // to 24.
  const struct {
    uint8_t drive, motor;
    const wchar_t* driveText;
    const wchar_t* motorText;
  } cases[] = {{40, 0, L"65 °", L"25 °"}, {230, 255, L"255 °", L"280 °"}};
  for (const auto& k : cases) {
    Deliver(3, {k.drive, k.motor});
    Tick();
    EXPECT_EQ(m->Panel_I2t_drive->Caption(), k.driveText);
    EXPECT_EQ(m->Panel_I2t_motore->Caption(), k.motorText);
  }
  EXPECT_TRUE(m->Visible());
  EXPECT_EQ(Taken(CMD_REQ_BLOCK).size(), 2u) << "one block-3 request per tick while visible";
}

TEST_F(I2tMonitorTest, NoRequestWithTenQueuedAndNoneWhileHidden) {
  for (int i = 0; i < 10; ++i) DrvSetProc(2, 1);
  Tick();
  // Pump also empties the queue, which is why the next Tick asks for its block again.
  auto taken = link->Pump();
  int asked = 0;
  for (const FakeRequest& r : taken) asked += r.command == CMD_REQ_BLOCK;
  EXPECT_EQ(asked, 0);
  Tick();
  EXPECT_EQ(Taken(CMD_REQ_BLOCK).size(), 1u);
  UiTest::Click(m->BitBtn_close);
  EXPECT_FALSE(m->Visible());
  EXPECT_EQ(VC2Form_monitor_I2t, m) << "closing only hides it";
  Tick();
  EXPECT_TRUE(Taken(CMD_REQ_BLOCK).empty());
}

TEST_F(I2tMonitorTest, DisconnectShowsDashesAndReconnectShowsTheSameValuesAgain) {
  Deliver(3, {40, 10});
  Tick();
  link->SetFwCompatible(false);
  Tick();  // the next 50 ms tick
  EXPECT_EQ(m->Panel_I2t_drive->Caption(), L"----- °");
  EXPECT_EQ(m->Panel_I2t_motore->Caption(), L"----- °");
  // Both ticks are counted together: the connected one may have asked once, the disconnected one
  // must add nothing.
  EXPECT_TRUE(Taken(CMD_REQ_BLOCK).size() <= 1u);
  link->SetFwCompatible(true);
  // No new block arrives before this tick, so 65 and 35 come from the bytes already held. The
  // window must redraw them although they have not changed since the dashes.
  Tick();
  EXPECT_EQ(m->Panel_I2t_drive->Caption(), L"65 °");
  EXPECT_EQ(m->Panel_I2t_motore->Caption(), L"35 °");
}

class CurrentLoopTest : public ProcTest {};

TEST_F(CurrentLoopTest, RefusesKpZeroAcceptsKiZeroAndSendsNothing) {
  SetImg16(1, 236, 100);
  SetImg16(1, 238, 50);
  // A different value at the same offset in image 0 would reveal an edit that landed in the wrong
  // image.
  SetImg16(0, 236, 7);
  auto* w = new TVC2Form_PID_corrente(nullptr);
  w->FormShow(nullptr);
  EXPECT_EQ(w->Caption(), L"Current PID");
  EXPECT_EQ(w->Panel_caption[0]->Caption(), L"Current Kp");
  UiTest::TypeText(w->Editors[0]->Memo, L"0");
  EXPECT_EQ(Img16(1, 236), 100) << "Kp 0 refused";
  UiTest::TypeText(w->Editors[1]->Memo, L"0");
  EXPECT_EQ(Img16(1, 238), 0) << "Ki 0 accepted";
  UiTest::TypeText(w->Editors[0]->Memo, L"321");
  EXPECT_EQ(Img16(1, 236), 321);
  EXPECT_EQ(Img16(0, 236), 7) << "the live image is not touched";
  EXPECT_TRUE(link->Pump().empty()) << "nothing goes to the drive";
  FreeWindow(w);
}

}  // namespace
}  // namespace proctest
