// The position-sensor calibration: its settings dialog and its window,
// over the recording fake of the message layer with block 2 through the
// real reply handler.
#include "CalibFixture.h"
#include "core/forms/Graph_rotx.h"
#include "tests/sim/vc2/SimVc2Calib.h"
#include "vc2/commissioning/Vc2CalibPosSensor.h"
#include "vc2/commissioning/Vc2InstallCommissioning.h"
#include "vc2/main/VC2FrmMain.h"

namespace proctest {
namespace {

using simvc2::PosSensorBlock;

// Each test plays the drive by hand: a result block goes into the shared record through the reply
// handler, then one call of the window's timer handler makes the window act on it. The clock moves
// only when a test advances it, so timing is exact.
class PosSensorTest : public ProcTest {
 protected:
  TVC2Form_tar_pos_sensor* w = nullptr;

  // The window goes first, while the fake link, the clock and the globals it works with still
  // exist; the base TearDown destroys those. The run flags are global, so they are cleared to keep
  // one test's run out of the next.
  void TearDown() override {
    CloseWindow(w, VC2Form_tar_pos_sensor);
    _VxCm.RunFlags = 0;
    ProcTest::TearDown();
  }
  void Open(bool polesOnly) {
    SetPosSensorCalPolesOnly(polesOnly);
    w = OpenWindow<TVC2Form_tar_pos_sensor>(VC2Form_tar_pos_sensor, [](auto* f) { return f->Timer_monitor_seriale; });
  }
  void Tick(uint32_t ms = 10) {
    clock->Advance(ms);
    w->Timer_monitor_serialeTimer(nullptr);
  }
  // Mode 0 tunes poles and offset, mode 5 poles only, and value 1 starts the run. ProcCalls
  // empties the whole request queue, so later checks see only what came after the start. Test mode
  // is set last, as the drive would report it once it has accepted the request.
  void StartRun(uint8_t mode) {
    Tick();
    UiTest::Click(w->BitBtn_start);
    ASSERT_EQ(ProcCalls(), (std::vector<std::pair<uint8_t, uint16_t>>{{mode, 1}}));
    SetTestMode(true);
  }
  // The block only fills the record; the Tick after it is what makes the window read it. Code 3
  // stands for a run still in order, and tests pass 0 to change it.
  void Block(uint8_t step, uint8_t poles, uint16_t angle, uint8_t code = 3) {
    Deliver(2, PosSensorBlock(step, poles, angle, code));
    Tick();
  }
};

// The angle is a 16-bit fraction of a turn, stored as angle * 36000 / 65536. So 32768 gives 18000,
// and 65535 gives 35999.45, stored as 35999 and never as a full 36000.
TEST_F(PosSensorTest, TheOffsetFoundIsShownAndStoredInHundredthsOfADegree) {
  const struct {
    uint16_t angle;
    const wchar_t* text;
    uint16_t stored;
  } cases[] = {{32768, L"180.00 °", 18000}, {65535, L"359.99 °", 35999}, {0, L"0.00 °", 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    // A start value that no case expects, so that a stored 0 in the third case can be told from
    // nothing being stored.
    SetImg16(0, 214, 1234);
    Open(false);
    StartRun(0);
    EXPECT_EQ(MessageText(w->RichEdit_taratura), L"Tuning Motor Poles + Offset....");
    EXPECT_EQ(w->RichEdit_taratura->SelAttributes->Size(), 15);
    // The block carries 4 and the panel shows 8: the display doubles the count, while the image
    // keeps it undoubled, as the 5 at offset 212 shows further down.
    Block(2, 4, 100);
    EXPECT_EQ(w->Panel_poli_motore->Caption(), L"8  ");
    Block(6, 5, k.angle);
    EXPECT_FALSE(w->Run.S.Running);
    EXPECT_EQ(w->Panel_posizione->Caption(), k.text);
    EXPECT_EQ(w->Panel_offset_pos_sensor_grad->Caption(), k.text);
    EXPECT_EQ(w->Panel_offset_pos_sensor->Caption(), CalibDec(k.angle));
    EXPECT_EQ(Img16(0, 214), k.stored);
    EXPECT_EQ(Img16(0, 212), 5);
    EXPECT_EQ(MessageText(w->RichEdit_taratura), L"Tuning Motor Poles + Offset Ok!");
    EXPECT_EQ(w->ProgressBar_tar_resolv->Position(), 100);
    EXPECT_TRUE(w->BitBtn_close->Enabled());
    EXPECT_TRUE(WritePlaces().empty()) << "host image only";
    CloseWindow(w, VC2Form_tar_pos_sensor);
    // The status record outlives the window, so test mode must be taken back before the next case
    // starts its own run.
    SetTestMode(false);
  }
}

// The last block carries a valid angle of 32768 on purpose: the offset must stay at 1234 and its
// panels at dashes even though a result is there to be taken.
TEST_F(PosSensorTest, PolesOnlyLeavesTheOffsetAloneAndStopsWithModeZero) {
  SetImg16(0, 214, 1234);
  Open(true);
  StartRun(5);
  EXPECT_EQ(MessageText(w->RichEdit_taratura), L"Tuning Motor Poles....");
  Block(6, 3, 32768);
  EXPECT_EQ(Img16(0, 214), 1234);
  EXPECT_EQ(Img16(0, 212), 3);
  EXPECT_EQ(w->Panel_offset_pos_sensor->Caption(), L"-----");
  EXPECT_EQ(w->Panel_offset_pos_sensor_grad->Caption(), L"-----");
  SetTestMode(false);
  // A second run in the same window, this time stopped by the user. StartRun has already taken the
  // start request from the queue, so the list below holds the stop request alone.
  StartRun(5);
  Tick();
  UiTest::Click(w->BitBtn_stop);
  EXPECT_EQ(ProcCalls(), (std::vector<std::pair<uint8_t, uint16_t>>{{0, 0}}));
  EXPECT_EQ(MessageText(w->RichEdit_taratura), L"Attention: Incomplete Tuning!\r\nRestart Tuning to complete it!");
  EXPECT_EQ(w->RichEdit_taratura->SelAttributes->Size(), 12);
  EXPECT_EQ(w->RichEdit_taratura->SelAttributes->Color(), clRed);
}

// A code going from 3 to 0 ends the run either way, and the step decides how. At step 6 the result
// is taken, 16384 being a quarter turn and stored as 9000; at step 4 the tuning counts as
// incomplete.
TEST_F(PosSensorTest, ACodeChangeFinishesAtStepSixAndAbortsBefore) {
  Open(false);
  StartRun(0);
  Block(2, 4, 0);
  Block(6, 4, 16384, 0);
  EXPECT_EQ(MessageText(w->RichEdit_taratura), L"Tuning Motor Poles + Offset Ok!");
  EXPECT_EQ(Img16(0, 214), 9000);
  SetTestMode(false);
  StartRun(0);
  // This block puts code 3 in the record first, so that the 0 in the next one is a change.
  Block(2, 4, 0);
  Block(4, 4, 0, 0);
  EXPECT_FALSE(w->Run.S.Running);
  EXPECT_EQ(MessageText(w->RichEdit_taratura), L"Attention: Incomplete Tuning!");
  EXPECT_TRUE(w->RichEdit_taratura->SelAttributes->Style().count(fsBold));
}

TEST_F(PosSensorTest, TheSearchBlinksAndTheQueueHoldsRequestsBack) {
  Open(false);
  StartRun(0);
  // Nothing is taken from the queue: each tick adds a request until ten wait.
  for (int i = 0; i < 15; ++i) Tick();
  // Taken also empties the queue, which is why the single tick after it can add one request again.
  EXPECT_EQ(Taken(CMD_REQ_BLOCK).size(), 10u) << "no request is added while ten wait";
  Tick();
  ASSERT_EQ(Taken(CMD_REQ_BLOCK).size(), 1u);
  std::vector<unsigned> flags;
  for (int i = 0; i < 3; ++i) {
    // With the 10 ms that Tick adds, 311 ms pass between blocks, and the needle flag flips on each
    // pass while step 1 lasts.
    clock->Advance(301);
    Block(1, 0, 100);
    flags.push_back(w->DialFlags);
  }
  EXPECT_EQ(flags, (std::vector<unsigned>{DIAL_NEEDLE, 0, DIAL_NEEDLE}));
  // Step 3 ends the blinking: needle and sector show together, and 8192 of 65536 is an eighth of a
  // turn, 45 degrees.
  Block(3, 2, 8192);
  EXPECT_EQ(w->DialFlags, unsigned{DIAL_NEEDLE | DIAL_SECTOR});
  EXPECT_EQ(w->Panel_posizione->Caption(), L"45.00 °");
}

// ---------------------------------------------------------------- settings dialog
class PosSensorDialogTest : public ProcTest {
 protected:
  TVC2Form_tar_pos_sensor_ck* d = nullptr;
  void TearDown() override {
    Close();
    _VxCm.RunFlags = 0;
    ProcTest::TearDown();
  }
  // The feedback type has to be in the image before FormShow runs, because the dialog chooses its
  // mode from it there. The handler is called directly, so no modal loop starts.
  void Open(uint16_t feedback) {
    SetImg16(0, 242, feedback);
    // The dictionary the VC2 frame puts in force: the current's editor
    // takes its limits from it.
    DevSelectVc2Dictionary();
    d = new TVC2Form_tar_pos_sensor_ck(nullptr);
    VC2Form_tar_pos_sensor_ck = d;
    d->Timer_monitor_seriale->Enabled = false;
    d->FormShow(nullptr);
  }
  // Deleting a null pointer does nothing, so TearDown may call this after a test has closed the
  // dialog itself.
  void Close() {
    delete d;
    d = nullptr;
    VC2Form_tar_pos_sensor_ck = nullptr;
  }
};

TEST_F(PosSensorDialogTest, TheFeedbackTypeSetsTheMode) {
  const struct {
    uint16_t type;
    bool polesOnly, comboEnabled, grey, pagesVisible;
  } cases[] = {
      {0, false, true, false, true},  {10, false, true, false, true}, {3, false, false, true, true},
      {11, false, false, true, true}, {5, false, false, false, false}, {12, false, false, false, false},
      {4, true, false, true, true},    {2, true, false, true, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.type);
    // The global mode is first set to the opposite of what is expected, so the check passes only
    // if opening the dialog really sets it.
    SetPosSensorCalPolesOnly(!k.polesOnly);
    Open(k.type);
    EXPECT_EQ(PosSensorCalPolesOnly(), k.polesOnly);
    EXPECT_EQ(d->ComboBox_modo_tar->ItemIndex(), k.polesOnly ? 1 : 0);
    EXPECT_EQ(d->ComboBox_modo_tar->Enabled(), k.comboEnabled);
    EXPECT_EQ(d->Panel_modo->Font->Color() == TColor(0x808080), k.grey);
    EXPECT_EQ(d->PageControl_feedback_type->Visible(), k.pagesVisible);
    Close();
  }
  // An incremental encoder lets the user choose; the choice lasts until
  // the next opening.
  Open(1);
  UiTest::SelectComboItem(d->ComboBox_modo_tar, 1);
  EXPECT_TRUE(PosSensorCalPolesOnly());
  Close();
  Open(1);
  EXPECT_FALSE(PosSensorCalPolesOnly());
  EXPECT_EQ(d->ComboBox_modo_tar->Items->Get(0), L"Motor Poles + Offset");
}

TEST_F(PosSensorDialogTest, ContinueWaitsForTheCurrentConfirmation) {
  // The panel shows four times the stored resolution: 1024 becomes 4096 counts per turn.
  SetImg32(0, 204, 1024);
  Open(0);
  EXPECT_EQ(d->Panel_encoder_risoluzione_giro_dat_increment->Caption(), L"4096");
  EXPECT_FALSE(d->BitBtn_continua->Enabled());
  EXPECT_EQ(d->BitBtn_continua->Hint(), L"Press \"Confirm current\" first");
  UiTest::Click(d->BitBtn_conferma_corrente);
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text, L"Incorrect setting of the current\n can damage the motor!");
  EXPECT_EQ(boxes->Last().Caption, L"Attention");
  EXPECT_TRUE(d->BitBtn_continua->Enabled());
  EXPECT_TRUE(WritePlaces().empty()) << "opening and confirming write nothing";
}

// With 11 multi-turn bits, 20 single-turn bits make exactly 31 and are stored, while 21 make 32
// and are refused. The refusal only arms Timer_chk; its handler disarms itself and shows the
// message, so no box opens from inside the edit.
TEST_F(PosSensorDialogTest, ABitSumAboveThirtyOneIsRefusedWithALateMessage) {
  SetImg16(0, 208, 12);
  SetImg16(0, 210, 11);
  Open(3);
  UiTest::TypeText(d->EditSingleTurn->Memo, L"20");
  EXPECT_EQ(Img16(0, 208), 20);
  UiTest::TypeText(d->EditSingleTurn->Memo, L"21");
  EXPECT_EQ(Img16(0, 208), 20) << "the old value stays";
  EXPECT_EQ(boxes->Count(), 0);
  EXPECT_TRUE(d->Timer_chk->Enabled());
  d->Timer_chkTimer(nullptr);
  EXPECT_FALSE(d->Timer_chk->Enabled());
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text,
            L"The sum of 'Single-turn bits'  and  'Multi-turn bits'\n must not exceed the value 31!");
}

TEST_F(ProcTest, TheMainFramesButtonOpensTheDialogThenTheWindow) {
  ASSERT_NE(g_Vc2FrameServices.PositionSensorTuning, nullptr);
  std::vector<UnicodeString> shown;
  bool confirm = false;
  // Called for each modal form as it opens. The first pass closes the dialog, so the window must
  // not follow. The second confirms the current, without which Continue stays disabled, and the
  // else branch then ends the window that opens.
  UiTest::ModalAnswerer modal([&](TForm& f) {
    shown.push_back(f.Name());
    if (auto* dlg = dynamic_cast<TVC2Form_tar_pos_sensor_ck*>(&f)) {
      if (!confirm) {
        UiTest::Click(dlg->BitBtn_close);
        return;
      }
      UiTest::Click(dlg->BitBtn_conferma_corrente);
      UiTest::Click(dlg->BitBtn_continua);
    } else {
      f.ModalResult = mrCancel;
    }
  });
  g_Vc2FrameServices.PositionSensorTuning();
  EXPECT_EQ(shown, (std::vector<UnicodeString>{L"VC2Form_tar_pos_sensor_ck"}));
  confirm = true;
  g_Vc2FrameServices.PositionSensorTuning();
  EXPECT_EQ(shown.back(), L"VC2Form_tar_pos_sensor");
  EXPECT_EQ(VC2Form_tar_pos_sensor, nullptr);
}

}  // namespace
}  // namespace proctest
