// The run pattern of the procedure windows, shown on the dead-time window,
// and what is particular to the dead-time window: the curve, completion,
// Stop and the image's table.
#include <atomic>
#include <cmath>
#include <thread>

#include "CalibFixture.h"
#include "scope/Diagramxlt/Diagramxlt.h"
#include "vc2/commissioning/Vc2formxdeadtimecmp.h"
#include "vc2/main/VC2FrmMain.h"

namespace proctest {
namespace {

// Plays both sides of the dead-time window: clicks and direct handler calls stand for the user,
// Deliver(14, ...) puts a reply block of the drive in place, and Tick moves the clock and lets the
// window act on what has arrived. A run goes Open, Tick, StartRun, then Deliver and Tick by turns;
// the Tick before StartRun is needed because the buttons' enabled state is refreshed there.
class DeadTimeTest : public ProcWindowTest<TVC2FormDeadTimeCmp, VC2FormDeadTimeCmp> {
 protected:
  void SetUp() override {
    ProcTest::SetUp();
    SetImg16(0, 222, 1000);  // rated current 10.00 A
  }
  void StartRun() {
    UiTest::Click(w->BitBtn_start);
    ASSERT_EQ(ProcCalls(), (std::vector<std::pair<uint8_t, uint16_t>>{{15, 1}}));
    SetTestMode(true);
  }
  // The message box's text without the last line end.
  UnicodeString Message() const { return MessageText(w->RichEdit_taratura); }
  static Bytes Chunk(uint8_t fill, uint8_t n = 16) { return Bytes(n, fill); }
};

TEST_F(DeadTimeTest, AnAlarmMakesStartSendNothing) {
  Open();
  SetAlarm(0x4);
  Tick();
  EXPECT_FALSE(w->BitBtn_start->Enabled());
  EXPECT_TRUE(w->BitBtn_stop->Enabled()) << "Stop is usable while an alarm is set";
  w->BitBtn_startClick(nullptr);  // even a click that reaches the handler
  EXPECT_TRUE(ProcCalls().empty());
  EXPECT_FALSE(w->Run.S.Running);
  // Stop does nothing either while the alarm lasts.
  w->BitBtn_stopClick(nullptr);
  EXPECT_TRUE(ProcCalls().empty());
}

TEST_F(DeadTimeTest, LinkLossAbortsOnceAfterTheHoldAndEnablesClose) {
  Open();
  Tick();
  StartRun();
  Tick();
  Deliver(14, DeadTimeBlock(1, 10, 0, Chunk(1)));
  Tick();
  EXPECT_FALSE(w->BitBtn_close->Enabled());
  link->SetFwCompatible(false);
  // A default Tick is 10 ms, so the hold is bracketed, not pinned: the run survives 25 x 10 = 250
  // ms and is over by 250 + 15 x 10 = 400 ms.
  for (int t = 0; t < 25; ++t) Tick();  // 250 ms without the link
  EXPECT_TRUE(w->Run.S.Running) << "a short loss changes nothing";
  EXPECT_NE(Message(), L"Attention: Incomplete Tuning!");
  for (int t = 0; t < 15; ++t) Tick();  // 400 ms
  EXPECT_FALSE(w->Run.S.Running);
  EXPECT_EQ(Message(), L"Attention: Incomplete Tuning!");
  EXPECT_TRUE(w->BitBtn_close->Enabled());
  EXPECT_FALSE(w->BitBtn_start->Enabled());
  EXPECT_FALSE(w->BitBtn_stop->Enabled());
  w->RichEdit_taratura->Clear();
  for (int t = 0; t < 50; ++t) Tick();
  EXPECT_EQ(Message(), L"") << "the abort is shown once";
  // The link returns: the window is usable again, the image kept its table.
  link->SetFwCompatible(true);
  SetTestMode(false);
  Tick();
  EXPECT_TRUE(w->BitBtn_start->Enabled());
  EXPECT_EQ(_VC2.DriveImage[0][5472], 0);
}

TEST_F(DeadTimeTest, ProgressStepsPerBlockAtMostEvery300msAndWraps) {
  Open();
  Tick();
  StartRun();
  // Each block is worth 5 of 100, so block 20 reaches the maximum and block 21 wraps to 0.
  for (int i = 1; i <= 20; ++i) {
    clock->Advance(301);
    Deliver(14, DeadTimeBlock(1, 10, 0, Chunk(1)));
    Tick(0);
    ASSERT_EQ(w->ProgressBar_tar_sensor->Position(), 5 * i) << "step " << i;
  }
  clock->Advance(301);
  Deliver(14, DeadTimeBlock(1, 10, 0, Chunk(1)));
  Tick(0);
  EXPECT_EQ(w->ProgressBar_tar_sensor->Position(), 0) << "starts again after the maximum";
  // Blocks closer than 300 ms apart do not move it.
  Deliver(14, DeadTimeBlock(1, 10, 0, Chunk(1)));
  Tick(100);
  EXPECT_EQ(w->ProgressBar_tar_sensor->Position(), 0);
}

TEST_F(DeadTimeTest, AForeignProcedureCodeBeforeCompletionAborts) {
  Open();
  Tick();
  StartRun();
  Deliver(14, DeadTimeBlock(1, 10, 0, Chunk(1)));
  Tick();
  EXPECT_TRUE(w->Run.S.Running);
  // Code 6 after code 10 is the change that ends the run; offset 16 with fill 2 marks this chunk,
  // so the image check below can tell that it was dropped.
  Deliver(14, DeadTimeBlock(1, 6, 16, Chunk(2)));
  Tick();
  EXPECT_FALSE(w->Run.S.Running);
  EXPECT_EQ(Message(), L"Attention: Incomplete Tuning!");
  EXPECT_EQ(w->RichEdit_taratura->SelAttributes->Color(), clRed);
  EXPECT_EQ(w->RichEdit_taratura->Color(), clInfoBk);
  EXPECT_EQ(_VC2.DriveImage[0][5472 + 16], 0) << "nothing copied";
  // An alarm during a run ends it at the next block as well.
  SetTestMode(false);
  Tick();
  // The code last seen outlives the run: 6 from the aborted run is still remembered, so the next
  // block with 6 is accepted although the run before it worked with 10.
  StartRun();
  Deliver(14, DeadTimeBlock(1, 6, 0, Chunk(1)));  // same code as last seen
  Tick();
  EXPECT_TRUE(w->Run.S.Running) << "a code already seen is not a change";
  SetAlarm(1);
  Deliver(14, DeadTimeBlock(1, 6, 0, Chunk(1)));
  Tick();
  EXPECT_FALSE(w->Run.S.Running);
  EXPECT_EQ(Message(), L"Attention: Incomplete Tuning!");
}

TEST_F(DeadTimeTest, BlocksAreAskedOnlyWhileNoneIsQueued) {
  Open();
  Tick();
  StartRun();
  Tick();
  Tick();
  Tick();
  const auto asked = Taken(CMD_REQ_BLOCK);
  ASSERT_EQ(asked.size(), 1u) << "one request stays queued until the link takes it";
  EXPECT_EQ(asked[0].bytes[2], 14);
  Tick();
  EXPECT_EQ(Taken(CMD_REQ_BLOCK).size(), 1u);
}

TEST_F(DeadTimeTest, CompletionCopiesTheTableAndAStopHalfwayDoesNot) {
  uint8_t before[256];
  // Every byte differs from its neighbours, so a copy at the wrong place would show. Points are
  // stored low byte first: the last positive-side point is bytes 126 and 127, 0x7F7E = 32638, the
  // greatest magnitude in this table.
  for (int i = 0; i < 256; ++i) before[i] = static_cast<uint8_t>(i);
  std::memcpy(_VC2.DriveImage[0] + 5472, before, 256);
  Open();
  Tick();
  StartRun();
  for (uint16_t off = 0; off < 128; off += 16) Deliver(14, DeadTimeBlock(1, 10, off, Chunk(0x40)));
  Tick();
  EXPECT_EQ(std::memcmp(_VC2.DriveImage[0] + 5472, before, 256), 0) << "nothing before completion";
  UiTest::Click(w->BitBtn_stop);
  EXPECT_EQ(ProcCalls(), (std::vector<std::pair<uint8_t, uint16_t>>{{15, 0}}));
  EXPECT_EQ(Message(), L"Procedure completed");
  EXPECT_EQ(std::memcmp(_VC2.DriveImage[0] + 5472, before, 256), 0);
  // The display shows the image's table again: point 1 of the positive side.
  EXPECT_NEAR(w->CurveMaximum, std::fabs(DeadTimeValue(before, 399)), 1e-3);

  // A whole run: 16 chunks, the last with state 3.
  SetTestMode(false);
  Tick();
  StartRun();
  Bytes table(256);
  // 255 - i never equals i for a whole number, so every byte of the new table differs from the
  // stored one and a full match proves a full copy.
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i);
  for (uint16_t off = 0; off < 256; off += 16) {
    const Bytes part(table.begin() + off, table.begin() + off + 16);
    // State 3 comes with offset 240, the sixteenth and last chunk. The three trailing values are
    // the resistances, with 0 in the middle to reach the dashes shown for a missing value.
    Deliver(14, DeadTimeBlock(off == 240 ? 3 : 1, 10, off, part, 1.5f, 0, 2.25f));
    Tick();
  }
  EXPECT_EQ(std::memcmp(_VC2.DriveImage[0] + 5472, table.data(), 256), 0);
  EXPECT_EQ(Message(), L"Acquisition \"dead time\" Ok!");
  EXPECT_EQ(w->RichEdit_taratura->SelAttributes->Color(), clGreen);
  // Completion sets the bar to its maximum itself: the 16 ticks span 160 ms, too short for the 300
  // ms steps to get there.
  EXPECT_EQ(w->ProgressBar_tar_sensor->Position(), 100);
  EXPECT_EQ(w->Panel_Rs1_dat->Caption(), L"1.50000");
  EXPECT_EQ(w->Panel_Rs2_dat->Caption(), L"-----") << "a resistance of 0 is not shown";
  EXPECT_EQ(w->Panel_Rs3_dat->Caption(), L"2.25000");
  EXPECT_TRUE(w->BitBtn_close->Enabled());
  EXPECT_TRUE(WritePlaces().empty()) << "the table stays in the host image";
}

TEST_F(DeadTimeTest, StateFourWithAChangedCodeCompletesThenAborts) {
  Open();
  Tick();
  StartRun();
  // State 4 also counts as completion, so the chunk reaches the image first; code 6 is then
  // handled as a change, and the abort text is what remains in the box, all within one tick.
  Deliver(14, DeadTimeBlock(4, 6, 0, Chunk(0x33)));
  Tick();
  EXPECT_EQ(_VC2.DriveImage[0][5472], 0x33);
  EXPECT_EQ(Message(), L"Attention: Incomplete Tuning!");
}

TEST_F(DeadTimeTest, ClosingARunSendsTheWindowsOwnStop) {
  Open();
  Tick();
  StartRun();
  Destroy();
  EXPECT_EQ(ProcCalls(), (std::vector<std::pair<uint8_t, uint16_t>>{{15, 0}}));
  // Closing an idle window sends nothing.
  Open();
  Tick();
  Destroy();
  EXPECT_TRUE(ProcCalls().empty());
}

TEST_F(DeadTimeTest, TheStatusBarJoinsTheMainFramesRepaintWhileTheWindowLives) {
  static int others = 0;
  g_Vc2FrameServices.RepaintOtherStatusBars = [] { ++others; };
  const auto previous = g_Vc2FrameServices.RepaintOtherStatusBars;
  Open();
  // Open puts the window's own function in the hook and keeps the old one: calling it must still
  // reach the counter, and Destroy must put the old pointer back, or the hook would outlive the
  // window's status bar.
  ASSERT_NE(g_Vc2FrameServices.RepaintOtherStatusBars, previous);
  ASSERT_NE(w->Stbar, nullptr);
  g_Vc2FrameServices.RepaintOtherStatusBars();
  EXPECT_EQ(others, 1) << "the other windows' bars are still repainted";
  Destroy();
  EXPECT_EQ(g_Vc2FrameServices.RepaintOtherStatusBars, previous);
  g_Vc2FrameServices.RepaintOtherStatusBars = nullptr;
}

TEST_F(DeadTimeTest, OfflineViewShowsNoStartOrStop) {
  _VxCm.CurrentViewIndex = 1;
  Open();
  EXPECT_FALSE(w->BitBtn_start->Visible());
  EXPECT_FALSE(w->BitBtn_stop->Visible());
  EXPECT_EQ(w->Caption(), L"Dead time compensation");
}

// ---------------------------------------------------------------- the curve
TEST(DeadTimeCurve, PointsSidesAndEnds) {
  uint8_t t[256] = {};
  // Stores a signed 16-bit point low byte first: side 0 fills bytes 0 to 127, side 1 bytes 128 to
  // 255, 64 points each. Going through uint16_t makes the high byte of -100 (0xFF9C) come out as
  // 0xFF.
  auto put = [&](int side, int k, int16_t v) {
    t[side * 128 + 2 * k] = static_cast<uint8_t>(v);
    t[side * 128 + 2 * k + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
  };
  for (int k = 0; k < 64; ++k) {
    put(0, k, static_cast<int16_t>(100 + k));
    put(1, k, static_cast<int16_t>(-100 - k));
  }
  EXPECT_FLOAT_EQ(DeadTimeValue(t, 0), -100.0f) << "abscissa 0 uses the negative side";
  // Point k holds 100 + k, so the result names the point: 2 is point 1, 3 lies halfway to point 2,
  // 64 is point 32, 128 is point 48 and 368 is point 63. The spacing thus widens away from zero.
  EXPECT_FLOAT_EQ(DeadTimeValue(t, 2), 101.0f);
  EXPECT_FLOAT_EQ(DeadTimeValue(t, 3), 101.5f);
  EXPECT_FLOAT_EQ(DeadTimeValue(t, 64), 132.0f);
  EXPECT_FLOAT_EQ(DeadTimeValue(t, 128), 148.0f);
  for (int16_t x : {368, 380, 399}) EXPECT_FLOAT_EQ(DeadTimeValue(t, x), 163.0f) << x;
  for (int16_t x : {-368, -399, -400}) EXPECT_FLOAT_EQ(DeadTimeValue(t, x), -163.0f) << x;
  std::vector<double> v;
  EXPECT_DOUBLE_EQ(DeadTimeCurve(t, v), 163.0);
  // One value for each whole abscissa from -400 to 399, so index = abscissa + 400; the return
  // value is the greatest magnitude, 163.
  ASSERT_EQ(v.size(), 800u);
  EXPECT_DOUBLE_EQ(v[0], -163.0);   // abscissa -400
  EXPECT_DOUBLE_EQ(v[400], -100.0);  // abscissa 0
}

TEST_F(DeadTimeTest, ATableOfZerosIsDrawnOverPlusMinusOneAndAHalf) {
  Open();
  EXPECT_EQ(w->CurveMaximum, 0);
  EXPECT_DOUBLE_EQ(w->Chart()->ChannelScale[0].FixedMax, 1.5);
  EXPECT_DOUBLE_EQ(w->Chart()->ChannelScale[0].FixedMin, -1.5);
  EXPECT_EQ(w->Chart()->StoredCount(), 800u);
  EXPECT_EQ(w->Chart()->ShowHeader, 0);
  EXPECT_EQ(w->Chart()->ShowXTitle, 0);
}

}  // namespace
}  // namespace proctest

namespace proctest {
namespace {

// The bar's coloured levels (green, yellow) drawn on a recording canvas.
int ColouredLevels(int16_t current) {
  TRecordingCanvas c(80, 200);
  DrawCurrentBar(&c, 80, 200, current);
  int n = 0;
  for (const CanvasOp& op : c.OfKind(CanvasOp::FillRect))
    if (op.brushColor == clGreen || op.brushColor == clYellow) ++n;
  return n;
}

TEST_F(ProcTest, CurrentBarReadsAgainstTheRatedCurrentAndStaysEmptyWithoutOne) {
  SetImg16(0, 222, 1000);
  EXPECT_EQ(CurrentBarScaleNow().Divisor, 100);
  EXPECT_GT(ColouredLevels(500), 0);
  SetImg16(0, 222, 0);
  EXPECT_EQ(CurrentBarScaleNow().FullScale, 0);
  EXPECT_EQ(ColouredLevels(500), 0) << "no rated current: an empty bar";
  EXPECT_EQ(ColouredLevels(-32768), 0);
}

TEST_F(ProcTest, MessagesHaveTheirStyles) {
  TRichEdit e(nullptr);
  // One box goes through all four messages, so each has to undo the last: two lines become one,
  // and the bold of the abort must be gone after the stop.
  ProcMessageStart(&e, {L"Attention", L"Data acquisition"});
  EXPECT_EQ(e.SelAttributes->Color(), clBlue);
  EXPECT_EQ(e.SelAttributes->Size(), 16);
  EXPECT_EQ(e.Color(), clWindow);
  EXPECT_EQ(e.Lines->Count(), 2);
  ProcMessageAbort(&e);
  EXPECT_EQ(e.SelAttributes->Color(), clRed);
  EXPECT_EQ(e.SelAttributes->Size(), 14);
  EXPECT_TRUE(e.SelAttributes->Style().count(fsBold));
  EXPECT_EQ(e.Color(), clInfoBk);
  EXPECT_EQ(e.Lines->Count(), 1);
  ProcMessageStop(&e);
  EXPECT_EQ(e.SelAttributes->Color(), clBlack);
  EXPECT_EQ(e.SelAttributes->Size(), 16);
  EXPECT_FALSE(e.SelAttributes->Style().count(fsBold));
  ProcMessageCompletion(&e, L"Data acquisition");
  EXPECT_EQ(e.SelAttributes->Color(), clGreen);
  EXPECT_EQ(e.Color(), clWindow);
}

}  // namespace
}  // namespace proctest

namespace proctest {
namespace {

TEST_F(ProcTest, StopSendsTheStopModeAndClosingARunTheWindowsOwnMode) {
  const ProcWindowRow* enc = nullptr;
  for (const ProcWindowRow& r : ProcWindowTable)
    if (std::string(r.Window) == "TVC2Form_Azzera_Enc") enc = &r;
  ASSERT_NE(enc, nullptr);
  TForm f(nullptr);
  TBitBtn start(&f), stop(&f), close(&f);
  TProgressBar bar(&f);
  TRichEdit messages(&f);
  ProcRun run(*enc, &start, &stop, &close, &bar, &messages, nullptr);
  // The calls are read once at the end, so their order is checked too: each Begin sends 7 with 1,
  // Stop sends 0 with 0, and closing sends 7 with 0.
  run.Begin({L"Attention"});
  EXPECT_TRUE(run.StopPressed());
  run.Begin({L"Attention"});
  run.CloseWindow();
  EXPECT_EQ(ProcCalls(), (std::vector<std::pair<uint8_t, uint16_t>>{{7, 1}, {0, 0}, {7, 1}, {7, 0}}));
  // Every mode of the table is a procedure mode.
  for (const ProcWindowRow& r : ProcWindowTable) {
    EXPECT_LT(r.Mode, kDriveProcModeCount) << r.Window;
    EXPECT_EQ(DriveProcedureTable[r.Mode].Mode, r.Mode);
  }
}

}  // namespace
}  // namespace proctest

namespace proctest {
namespace {

// The link thread stores blocks while the window takes them: every block
// the window reads is one whole block (resistance and table chunk of the
// same reply), and the arrival of the last one is never lost.
TEST_F(ProcTest, BlocksTakenWhileTheLinkStoresAreNeverMixed) {
  constexpr int kBlocks = 3000;
  std::atomic<bool> done{false};
  std::thread linkThread([&] {
    for (int i = 1; i <= kBlocks; ++i) {
      const uint8_t v = static_cast<uint8_t>(i);
      // The first resistance and the whole chunk carry the same number, so a block put together
      // from two replies shows up as unequal values.
      Deliver(14, DeadTimeBlock(1, 10, 0, Bytes(128, v), static_cast<float>(v)));
    }
    done = true;
  });
  int taken = 0;
  // done is set after the last Deliver, so leaving needs both: the thread finished and no arrival
  // still flagged. Testing done alone could leave the last block unread.
  while (!done.load() || LinkFlagTest(1, LF1_RESULT_BLOCK)) {
    // The arrival flag is taken before the block is read. A block stored in between raises it
    // again and is read once more; the other order could clear the flag of a block not yet read.
    if (!TakeBlockArrived()) continue;
    ++taken;
    const ::DeadTimeBlock b = TakeDeadTimeBlock();
    const uint8_t v = static_cast<uint8_t>(b.Rs[0]);
    ASSERT_EQ(b.Table[0], v);
    ASSERT_EQ(b.Table[127], v);
  }
  linkThread.join();
  EXPECT_GT(taken, 0);
  // 3000 modulo 256 is 184, the fill of the last block.
  EXPECT_EQ(TakeDeadTimeBlock().Table[0], static_cast<uint8_t>(kBlocks));
  EXPECT_FALSE(TakeBlockArrived());
}

}  // namespace
}  // namespace proctest
