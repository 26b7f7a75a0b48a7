// The sin/cos encoder calibration window over the recording fake of the
// message layer, block 13 through the real reply handler.
#include "CalibFixture.h"
#include "tests/sim/vc2/SimVc2Calib.h"
#include "vc2/commissioning/Vc2CalibSinCos.h"
#include "vc2/commissioning/Vc2InstallCommissioning.h"
#include "vc2/main/Vc2Commissioning.h"

namespace proctest {
namespace {

// It stands outside the fixture so that the page hook's lambda can count without a capture. SetUp
// puts it back to 0 for each test.
int g_feedbackLoads = 0;

class SinCosTest : public ProcTest {
 protected:
  TVC2Form_tar_sin_cos* w = nullptr;

  void SetUp() override {
    ProcTest::SetUp();
    SetImg16(0, 242, 9);  // EnDat sin/cos
    g_feedbackLoads = 0;
  }
  // The window is closed while the page hooks are still in place; then they are emptied, so that a
  // test's counting hook does not reach the next test.
  void TearDown() override {
    CloseWindow(w, VC2Form_tar_sin_cos);
    g_Vc2PageRefresh = Vc2PageRefreshHooks{};
    ProcTest::TearDown();
  }
  void Open() {
    w = OpenWindow<TVC2Form_tar_sin_cos>(VC2Form_tar_sin_cos, [](auto* f) { return f->Timer_monitor_com; });
  }
  void Tick(uint32_t ms = 10) {
    clock->Advance(ms);
    w->Timer_monitor_comTimer(nullptr);
  }
  // Value 1 with mode 13 starts the run, and SetTestMode then plays the drive's part of entering
  // it. ProcCalls gives only the calls since it was last asked, so a later check sees its own
  // calls alone. A failed ASSERT leaves this helper but not the test that called it.
  void StartRun() {
    Tick();
    UiTest::Click(w->BitBtn_start);
    ASSERT_EQ(ProcCalls(), (std::vector<std::pair<uint8_t, uint16_t>>{{13, 1}}));
    SetTestMode(true);
  }
  UnicodeString Message() const { return MessageText(w->RichEdit_taratura); }
};

TEST(SinCosFeedbackTypes, OnlySinCosEncodersAskForResults) {
  const struct {
    uint16_t type;
    uint8_t flags;
    bool asks;
  } cases[] = {{8, 0, true},   {9, 0, true},  {11, 0, true}, {13, 0, true}, {10, 0, false},
               {10, 0x80, true}, {0, 0x80, false}, {12, 0, false}, {3, 0, false}};
  // Types 8, 9, 11 and 13 ask whatever the flags are. Type 10 asks only with bit 0x80 set, and
  // that bit does not help type 0.
  for (const auto& k : cases) EXPECT_EQ(SinCosFeedback(k.type, k.flags), k.asks) << k.type << "/" << int(k.flags);
}

TEST_F(SinCosTest, TypeTenWithoutStatusBitSevenStartsButNeverAsks) {
  SetImg16(0, 242, 10);
  Open();
  StartRun();
  EXPECT_EQ(Message(), L"Sin-Cos channels data acquisition");
  EXPECT_EQ(w->RichEdit_taratura->SelAttributes->Size(), 14);
  // With a type that asks, the first of these ticks would already send a request. Here the run
  // goes on without one, and Close stays usable because no result is awaited.
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_TRUE(Taken(CMD_REQ_BLOCK).empty());
  EXPECT_TRUE(w->BitBtn_close->Enabled());
  EXPECT_TRUE(w->Run.S.Running);
}

TEST_F(SinCosTest, StateThreeFillsThePanelsAndTheImage) {
  // Only a call for view 0 is counted, so the 1 expected at the end also checks the view.
  g_Vc2PageRefresh.MotFeedbackPageLoad = [](uint8_t view) { g_feedbackLoads += view == 0; };
  Open();
  EXPECT_EQ(w->Panel_SinOffset->Caption(), L"---");
  EXPECT_EQ(w->Caption(), L"Calibration Encoder Sin-Cos");
  StartRun();
  Tick();
  EXPECT_EQ(Taken(CMD_REQ_BLOCK).size(), 1u);
  clock->Advance(400);
  // State 2 is an intermediate report: it moves the progress bar and locks Close, but the zeros it
  // carries must not reach the panels.
  Deliver(13, simvc2::SinCosBlock(2, 0, 0, 0, 0));
  Tick();
  EXPECT_EQ(w->ProgressBar_tar_sensor->Position(), 5);
  EXPECT_FALSE(w->BitBtn_close->Enabled());
  EXPECT_EQ(w->Panel_SinOffset->Caption(), L"---");
  // Both gains are exact in binary (17/16 and 31/32), so the five decimals expected below do not
  // depend on rounding.
  const Bytes block = simvc2::SinCosBlock(3, -12, 345, 1.0625f, 0.96875f);
  Deliver(13, block);
  Tick();
  EXPECT_FALSE(w->Run.S.Running);
  EXPECT_EQ(w->Panel_SinOffset->Caption(), L"-12");
  EXPECT_EQ(w->Panel_CosOffset->Caption(), L"345");
  EXPECT_EQ(w->Panel_SinKgain->Caption(), L"1.06250");
  EXPECT_EQ(w->Panel_CosKgain->Caption(), L"0.96875");
  EXPECT_EQ(Message(), L"Compensated Sin-Cos channels Ok!");
  EXPECT_EQ(w->ProgressBar_tar_sensor->Position(), 100);
  EXPECT_TRUE(w->BitBtn_close->Enabled());
  // The 12 bytes after the block's first two land unchanged at offset 632 of image 0.
  EXPECT_EQ(std::memcmp(_VC2.DriveImage[0] + 632, block.data() + 2, 12), 0);
  EXPECT_EQ(g_feedbackLoads, 1);
  EXPECT_TRUE(WritePlaces().empty()) << "only the host image takes the values";
}

TEST_F(SinCosTest, StopSendsModeThirteenZeroWithTheSmallerStopText) {
  Open();
  StartRun();
  Tick();
  UiTest::Click(w->BitBtn_stop);
  // The same mode with value 0 ends the run. The start call was already taken by StartRun.
  EXPECT_EQ(ProcCalls(), (std::vector<std::pair<uint8_t, uint16_t>>{{13, 0}}));
  EXPECT_EQ(Message(), L"Procedure completed");
  EXPECT_EQ(w->RichEdit_taratura->SelAttributes->Size(), 14);
  // No procedure-code check: a foreign code during a run changes nothing.
  SetTestMode(false);
  StartRun();
  Bytes b = simvc2::SinCosBlock(1, 0, 0, 0, 0);
  // Byte 1 is the procedure code. The block is otherwise a plain state 1, so the run would stop
  // here only if the code were checked.
  b[1] = 7;
  Deliver(13, b);
  Tick();
  EXPECT_TRUE(w->Run.S.Running);
}

TEST_F(SinCosTest, TheInstalledOpenerShowsTheWindow) {
  std::vector<UnicodeString> shown;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    shown.push_back(f.Name());
    f.ModalResult = mrCancel;
  });
  Vc2OpenCommissioning(g_Vc2Commissioning.SinCosCalibration);
  EXPECT_EQ(shown, (std::vector<UnicodeString>{L"VC2Form_tar_sin_cos"}));
  // The opener frees the window after the modal call and clears the global pointer, so the next
  // call can build a new one.
  EXPECT_EQ(VC2Form_tar_sin_cos, nullptr);
}

}  // namespace
}  // namespace proctest
