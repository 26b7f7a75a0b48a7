// The cogging calibration (dialog, window) and the cogging table view, over
// the recording fake of the message layer with block 9 delivered through
// the real reply handler.
#include <cmath>

#include "CalibFixture.h"
#include "core/forms/Graph_rotx.h"
#include "scope/Diagramxlt/Diagramxlt.h"
#include "tests/sim/vc2/SimVc2Calib.h"
#include "vc2/commissioning/Vc2CalibCog.h"
#include "vc2/commissioning/Vc2InstallCommissioning.h"
#include "vc2/main/Vc2Commissioning.h"

namespace proctest {
namespace {

using simvc2::CoggingBlock;

// Checks the cogging window, its opening dialog and the table view without a drive. A test fills
// the image with SetTable, which repeats the given values over the 256 entries and needs at least
// one, as it divides by their count. Block then delivers a block 9 through the reply handler, and
// the tick after it makes the window act; captions, dial, chart range and sent commands are
// compared next. Time moves only when the test advances the clock. The window and the view use the
// same global CoggingChart, so each is closed before the fixture's base is torn down.
void SetTable(int view, const std::vector<int>& values) {
  for (unsigned i = 0; i < 256; ++i)
    _VC2.DriveImage[view][264 + i] = static_cast<uint8_t>(static_cast<int8_t>(values[i % values.size()]));
}

// Kept outside the fixture so that the lambdas put into g_Vc2PageRefresh can count without
// capturing anything; SetUp sets both back to 0.
int g_motorLoads = 0, g_feedbackLoads = 0;

class CoggingTest : public ProcTest {
 protected:
  TVC2Form_tar_cog* w = nullptr;

  void SetUp() override {
    ProcTest::SetUp();
    SetImg16(0, 242, 1);  // incremental encoder: blocks are asked for
    g_motorLoads = g_feedbackLoads = 0;
  }
  void TearDown() override {
    // The window goes first, while its hooks and flags are still in place. The hooks and CogFlags
    // live in globals that outlast the test, so they are reset for the next one.
    Destroy();
    g_Vc2PageRefresh = Vc2PageRefreshHooks{};
    _VC2._DrvApp.CogFlags.store(0);
    ProcTest::TearDown();
  }
  void Open() { w = OpenWindow<TVC2Form_tar_cog>(VC2Form_tar_cog, [](auto* f) { return f->Timer_monitor_seriale; }); }
  void Destroy() { CloseWindow(w, VC2Form_tar_cog); }
  void Tick(uint32_t ms = 10) {
    clock->Advance(ms);
    w->Timer_monitor_serialeTimer(nullptr);
  }
  void StartRun() {
    // Start is enabled by a tick, not by showing the window, so one tick must come before the
    // click.
    Tick();
    UiTest::Click(w->BitBtn_start);
    // ProcCalls hands over the calls made since it was last asked. Taking the start here means
    // that a later check sees only what followed, such as the stop {8, 0}.
    ASSERT_EQ(ProcCalls(), (std::vector<std::pair<uint8_t, uint16_t>>{{8, 1}}));
    ASSERT_TRUE(w->Run.S.Running);
    // A test that starts a second run sets the test mode back to false first.
    SetTestMode(true);
  }
  // One block and the tick that takes it.
  void Block(uint8_t state, uint16_t position, int32_t counter = 0, uint16_t at = 0, const Bytes& bytes = {},
             uint8_t code = 6) {
    // Delivering alone does not move the window; it takes the block in its next tick. The default
    // code 6 is the one a normal run reports, and another code stands for a foreign procedure.
    Deliver(9, CoggingBlock(state, code, position, counter, at, bytes));
    Tick();
  }
  DiagramxLt* Chart() const { return CoggingChart; }
};

TEST_F(CoggingTest, TheChartRangeStartsFromTheImageAndOnlyGrowsDuringARun) {
  std::vector<int> t(256);
  // i % 101 runs from 0 to 100, so the largest magnitude is 60. The range is half as much again on
  // both sides: 60 * 1.5 = 90.
  for (int i = 0; i < 256; ++i) t[i] = -40 + (i % 101);  // -40 .. 60
  SetTable(0, t);
  Open();
  ASSERT_NE(Chart(), nullptr);
  EXPECT_DOUBLE_EQ(Chart()->ChannelScale[0].FixedMax, 90.0);
  EXPECT_DOUBLE_EQ(Chart()->ChannelScale[0].FixedMin, -90.0);
  EXPECT_EQ(Chart()->StoredCount(), 256u);
  StartRun();
  // Braces make one byte of value 100, written at entry 0, where Bytes(16, 0xF6) would make
  // sixteen. The range grows from 90 to 120.
  Block(2, 0, 0, 0, Bytes{100});
  EXPECT_DOUBLE_EQ(w->LargestMagnitude, 100.0);
  EXPECT_DOUBLE_EQ(Chart()->ChannelScale[0].FixedMax, 120.0);
  EXPECT_DOUBLE_EQ(Chart()->ChannelScale[0].FixedMin, -120.0);
  // The drive overwrites the large entry with a small one: no shrinking.
  Block(2, 0, 0, 0, Bytes{5});
  EXPECT_DOUBLE_EQ(Chart()->ChannelScale[0].FixedMax, 120.0);
  // A block without table bytes leaves the chart alone.
  Block(2, 0);
  EXPECT_DOUBLE_EQ(Chart()->ChannelScale[0].FixedMax, 120.0);
  // Closing destroys the one shared chart.
  Destroy();
  EXPECT_EQ(CoggingChart, nullptr);
}

TEST_F(CoggingTest, PositionTextAndDialFollowTheState) {
  Open();
  EXPECT_EQ(w->Panel_posizione->Caption(), L"-----");
  EXPECT_EQ(w->DialFlags, unsigned{DIAL_NEEDLE});
  StartRun();
  // A position is a 16-bit share of a turn: 16384 / 65536 * 360 = 90. The top value 65535 is
  // 359.9945 degrees and shows as 359.99, not as a full turn.
  const struct {
    uint8_t state;
    uint16_t position;
    const wchar_t* text;
  } cases[] = {{2, 16384, L"90.00 °"}, {3, 65535, L"359.99 °"}, {2, 0, L"0.00 °"}, {4, 32768, L"180.00 °"}};
  for (const auto& k : cases) {
    Block(k.state, k.position);
    EXPECT_EQ(w->Panel_posizione->Caption(), k.text) << k.position;
    EXPECT_EQ(w->DialFlags, unsigned{DIAL_NEEDLE | DIAL_SECTOR}) << "acquisition shows marker and sector";
    EXPECT_NEAR(w->DialAngle, k.position * 2 * M_PI / 65536, 1e-9);
  }
  // The zero search blinks the marker every 300 ms; past 64511 it stays.
  std::vector<unsigned> seen;
  for (int i = 0; i < 4; ++i) {
    // Together with the 10 ms of the tick inside Block this is 311 ms, past the blink period, so
    // each pass flips the marker once.
    clock->Advance(301);
    Block(1, 1000);
    seen.push_back(w->DialFlags);
  }
  EXPECT_EQ(seen, (std::vector<unsigned>{DIAL_NEEDLE, 0, DIAL_NEEDLE, 0}));
  // The loop left the marker off and just 10 ms have passed, too few for a blink. If it shows now,
  // that comes from the position.
  Block(1, 64512);
  EXPECT_EQ(w->DialFlags, unsigned{DIAL_NEEDLE});
}

TEST_F(CoggingTest, StateLinesAreWrittenOncePerState) {
  Open();
  StartRun();
  EXPECT_EQ(MessageText(w->RichEdit_taratura), L"") << "Start writes no line";
  EXPECT_EQ(w->RichEdit_taratura->SelAttributes->Color(), clBlue);
  Block(0, 0);
  EXPECT_EQ(MessageText(w->RichEdit_taratura), L"") << "the first block only notes the procedure code";
  Block(1, 0);
  EXPECT_EQ(MessageText(w->RichEdit_taratura), L"Attention\r\nSearch for zero sensor");
  EXPECT_EQ(w->RichEdit_taratura->SelAttributes->Color(), clGreen);
  // Emptied by hand so that a line written again for the unchanged state could not hide behind the
  // same text.
  w->RichEdit_taratura->Clear();
  Block(1, 0);
  EXPECT_EQ(MessageText(w->RichEdit_taratura), L"") << "the same state again writes nothing";
  Block(2, 0);
  EXPECT_EQ(MessageText(w->RichEdit_taratura), L"Attention\r\nAcquisition motor cogging");
  // Each new state replaces the earlier text; state 3 has no second line of its own.
  Block(3, 0);
  EXPECT_EQ(MessageText(w->RichEdit_taratura), L"Attention");
}

TEST_F(CoggingTest, AFailedZeroSearchAbortsThenStopsOnceAndShowsTheError) {
  Open();
  StartRun();
  Block(1, 0, 100000);
  EXPECT_TRUE(w->Run.S.Running) << "a counter within the limit is still searching";
  // The limit lies between 150000, which the end of this test still accepts, and 200000, which
  // ends the run.
  Block(1, 0, 200000);
  EXPECT_FALSE(w->Run.S.Running);
  EXPECT_EQ(MessageText(w->RichEdit_taratura), L"Attention: Incomplete Tuning!");
  EXPECT_TRUE(w->Timer_ctrl->Enabled());
  EXPECT_EQ(w->Timer_ctrl->Interval(), 30u);
  EXPECT_TRUE(ProcCalls().empty()) << "the stop waits for the control timer";
  EXPECT_EQ(boxes->Count(), 0);
  // Both passes are called by hand, so the 30 ms never have to elapse. Between them they must give
  // exactly one stop and one box, then switch the timer off.
  w->Timer_ctrlTimer(nullptr);
  w->Timer_ctrlTimer(nullptr);
  EXPECT_EQ(ProcCalls(), (std::vector<std::pair<uint8_t, uint16_t>>{{8, 0}}));
  EXPECT_FALSE(w->Timer_ctrl->Enabled());
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text, L"Error: search for zero sensor!");
  EXPECT_EQ(boxes->Last().Caption, L"Attention");
  EXPECT_TRUE(w->BitBtn_close->Enabled());
  EXPECT_TRUE(w->BitBtn_start->Enabled());
  EXPECT_FALSE(w->BitBtn_stop->Enabled());
  EXPECT_EQ(w->ProgressBar_tar_sensor->Position(), 0);
  // A failure already stopped is not stopped again; a new Start clears it.
  Block(1, 0, 200000);
  EXPECT_FALSE(w->Timer_ctrl->Enabled());
  SetTestMode(false);
  StartRun();
  // A failure still remembered from the first run would end this one at its first block, although
  // 150000 is within the limit.
  Block(1, 0, 150000);
  EXPECT_TRUE(w->Run.S.Running);
}

TEST_F(CoggingTest, StateFiveCompletesAndReloadsTheMotorPages) {
  // Only a reload of view 0, the drive's image, counts; a call for another view would leave the
  // counter at 0.
  g_Vc2PageRefresh.MotorePageLoad = [](uint8_t view) { g_motorLoads += view == 0; };
  g_Vc2PageRefresh.MotFeedbackPageLoad = [](uint8_t view) { g_feedbackLoads += view == 0; };
  Open();
  StartRun();
  // 0xF6 is -10 as a signed byte. Sixteen of them from entry 0 reach up to entry 15, which is
  // checked after the run.
  Block(2, 100, 0, 0, Bytes(16, 0xF6));
  EXPECT_FALSE(w->BitBtn_close->Enabled()) << "Close is off while blocks arrive";
  Block(5, 8192);
  EXPECT_FALSE(w->Run.S.Running);
  EXPECT_TRUE(w->BitBtn_start->Enabled());
  EXPECT_TRUE(w->BitBtn_close->Enabled());
  EXPECT_EQ(w->ProgressBar_tar_sensor->Position(), 100);
  EXPECT_EQ(MessageText(w->RichEdit_taratura), L"Acquisition motor cogging Ok!");
  EXPECT_EQ(w->RichEdit_taratura->SelAttributes->Color(), clGreen);
  EXPECT_EQ(g_motorLoads, 1);
  EXPECT_EQ(g_feedbackLoads, 1);
  EXPECT_EQ(static_cast<int8_t>(_VC2.DriveImage[0][264 + 15]), -10);
  EXPECT_TRUE(WritePlaces().empty()) << "nothing is sent back to the drive";
}

TEST_F(CoggingTest, AForeignCodeOrAnAlarmAbortsTheRun) {
  Open();
  StartRun();
  // The first block makes the window note code 6. Only against that noted code is the 7 in the
  // next block foreign.
  Block(2, 0);
  Block(2, 0, 0, 0, {}, 7);
  EXPECT_FALSE(w->Run.S.Running);
  EXPECT_EQ(MessageText(w->RichEdit_taratura), L"Attention: Incomplete Tuning!");
  SetTestMode(false);
  StartRun();
  Block(2, 0, 0, 0, {}, 6);
  EXPECT_TRUE(w->Run.S.Running);
  SetAlarm(2);
  // The code is the right one here, so the alarm alone is what ends the run.
  Block(2, 0, 0, 0, {}, 6);
  EXPECT_FALSE(w->Run.S.Running);
}

TEST_F(CoggingTest, NoFeedbackTypeAsksForNoBlockUnlessStatusBitSevenIsSet) {
  // Undoes the encoder type from SetUp. With 0 at this offset the window sends no block request,
  // and Close stays enabled because no blocks arrive.
  SetImg16(0, 242, 0);
  Open();
  StartRun();
  Tick();
  Tick();
  EXPECT_TRUE(Taken(CMD_REQ_BLOCK).empty());
  EXPECT_TRUE(w->BitBtn_close->Enabled());
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    // The bit is added with OR so that the other status flags keep their values.
    _VC2.Status.Flags |= 0x80;
  }
  Tick();
  const auto asked = Taken(CMD_REQ_BLOCK);
  ASSERT_EQ(asked.size(), 1u);
  // Byte 2 of the request carries the number of the block asked for.
  EXPECT_EQ(asked[0].bytes[2], 9);
}

TEST_F(CoggingTest, StopAndClosingARunSendModeEight) {
  Open();
  StartRun();
  Tick();
  UiTest::Click(w->BitBtn_stop);
  EXPECT_EQ(ProcCalls(), (std::vector<std::pair<uint8_t, uint16_t>>{{8, 0}}));
  EXPECT_EQ(MessageText(w->RichEdit_taratura), L"Procedure completed");
  SetTestMode(false);
  StartRun();
  // The window is closed in the middle of the run, without Stop. Closing must send the stop
  // itself, or the procedure would go on with no window.
  Destroy();
  EXPECT_EQ(ProcCalls(), (std::vector<std::pair<uint8_t, uint16_t>>{{8, 0}}));
}

// ---------------------------------------------------------------- grid cells
TEST_F(ProcTest, CogGridCellsShowHeaderIndexAndSignedEntries) {
  // As signed bytes 0xF6 is -10 and 0x7F is 127. Row 0 is the header, so row r shows entry r - 1
  // and row 256 the last one, 255. Image 1 gets a different first entry to prove that the view
  // picks the image.
  _VC2.DriveImage[0][264] = 0xF6;
  _VC2.DriveImage[0][264 + 255] = 0x7F;
  _VC2.DriveImage[1][264] = 0x05;
  const struct {
    int col, row;
    uint8_t view;
    const wchar_t* text;
    TColor colour;
  } cases[] = {
      {1, 0, 0, L"Data", clBlue}, {0, 1, 0, L"0", clNavy},    {0, 256, 0, L"255", clNavy},
      {1, 1, 0, L"-10", clBlack}, {1, 256, 0, L"127", clBlack}, {1, 1, 1, L"5", clBlack},
  };
  for (const auto& k : cases) {
    TRecordingCanvas c(200, 100);
    DrawCogGridCell(&c, TRect(10, 10, 86, 33), k.col, k.row, k.view);
    std::vector<CanvasOp> texts = c.OfKind(CanvasOp::TextRect);
    // The cell may draw its text with either canvas call, so both kinds are gathered and exactly
    // one text is expected.
    for (const CanvasOp& op : c.OfKind(CanvasOp::TextOut)) texts.push_back(op);
    ASSERT_EQ(texts.size(), 1u) << k.text;
    EXPECT_EQ(texts[0].text, k.text);
    EXPECT_EQ(texts[0].fontColor, k.colour) << k.text;
  }
  TRecordingCanvas corner(200, 100);
  DrawCogGridCell(&corner, TRect(0, 0, 33, 23), 0, 0, 0);
  EXPECT_TRUE(corner.OfKind(CanvasOp::TextRect).empty() && corner.OfKind(CanvasOp::TextOut).empty());
}

// ---------------------------------------------------------------- openers
TEST_F(ProcTest, TheDialogGuardsTheCalibrationWindow) {
  // Selects the answer to the dialog: 0 closes it, 1 continues but raises an alarm, 2 continues.
  // The answerer holds it by reference, so setting it between two openings is enough.
  int step = 0;
  std::vector<UnicodeString> shown;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    shown.push_back(f.Name());
    if (auto* d = dynamic_cast<TVC2Form_tar_cog_ck*>(&f)) {
      if (step == 0) {
        EXPECT_EQ(d->Caption(), L"Acquisition motor cogging");
        EXPECT_EQ(d->RichEdit_dialog->Lines->Count(), 3);
        EXPECT_EQ(d->RichEdit_dialog->Lines->Get(1), L"Rotor must be free to rotate");
        EXPECT_EQ(d->RichEdit_dialog->Lines->Get(2), L"berore start Acquisition!");
        UiTest::Click(d->BitBtn_close);
      } else {
        UiTest::Click(d->BitBtn_continua);
        if (step == 1) SetAlarm(1);  // an alarm raised while the dialog was up
      }
    } else {
      // The calibration window itself is dismissed at once, so the opener returns and its cleaning
      // up can be checked.
      f.ModalResult = mrCancel;
    }
  });
  Vc2OpenCommissioning(g_Vc2Commissioning.CoggingCalibration);
  EXPECT_EQ(shown.size(), 1u) << "the installer sets the opener; Close opens nothing";
  step = 1;
  Vc2OpenCoggingCalibration();
  EXPECT_EQ(shown.size(), 2u) << "an alarm after the dialog opens nothing";
  SetAlarm(0);
  step = 2;
  Vc2OpenCoggingCalibration();
  // The total builds up as 1 dialog, 1 more stopped by the alarm, then a dialog and the window: 1
  // + 1 + 2 = 4.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[3], L"VC2Form_tar_cog");
  EXPECT_EQ(VC2Form_tar_cog, nullptr);
  EXPECT_EQ(CoggingChart, nullptr);
}

}  // namespace
}  // namespace proctest

namespace proctest {
namespace {

// ---------------------------------------------------------------- table view
class CogTableViewTest : public ProcTest {
 protected:
  TVC2Form_cog_dat* v = nullptr;
  TRecordingCanvas canvas{600, 300};

  void TearDown() override {
    // The chart draws on this fixture's canvas, so the window and its chart must be gone before
    // the canvas is destroyed.
    Close();
    ProcTest::TearDown();
  }
  void Open(uint8_t view) {
    v = new TVC2Form_cog_dat(nullptr, view);
    VC2Form_cog_dat = v;
    v->FormShow(nullptr);
    ASSERT_NE(CoggingChart, nullptr);
    // Possible only after FormShow, when the chart exists. It lets a test see from the recorded
    // operations whether a redraw took place.
    CoggingChart->RedirectDrawing(&canvas, 600, 300);
  }
  void Close() { CloseWindow(v, VC2Form_cog_dat); }
  std::pair<double, double> Fixed() const {
    return {CoggingChart->ChannelScale[0].FixedMin, CoggingChart->ChannelScale[0].FixedMax};
  }
};

TEST_F(CogTableViewTest, ZoomNarrowsAndWidensByAFifthUpToTheEntryRange) {
  SetTable(0, {80, -20, 0, 5});
  Open(0);
  EXPECT_EQ(v->Caption(), L"Cogging data");
  // 80 * 1.5 = 120. Zooming in takes a fifth off, 120 * 0.8 = 96; zooming out adds a fifth, 96 *
  // 1.2 = 115.2. The next step would give 138.24 and is held at 127, the largest signed entry.
  EXPECT_EQ(Fixed(), (std::pair<double, double>{-120, 120}));
  UiTest::Click(v->BitBtn2_zoom_in);
  EXPECT_EQ(Fixed(), (std::pair<double, double>{-96, 96}));
  UiTest::Click(v->BitBtn1);
  EXPECT_NEAR(Fixed().second, 115.2, 1e-9);
  EXPECT_NEAR(Fixed().first, -115.2, 1e-9);
  UiTest::Click(v->BitBtn1);
  EXPECT_EQ(Fixed(), (std::pair<double, double>{-127, 127}));
  canvas.Clear();
  UiTest::Click(v->BitBtn1);
  EXPECT_EQ(Fixed(), (std::pair<double, double>{-127, 127}));
  EXPECT_TRUE(canvas.Ops.empty()) << "nothing changed: no redraw";
}

TEST_F(CogTableViewTest, AllZerosDrawPlusMinusOneAndZoomInStopsAtAHundredth) {
  SetTable(0, {0});
  Open(0);
  // The stored range stays at zero width and only the shown one is opened to plus and minus 1.
  // Zooming in starts from the stored zeros, so it lands directly on the 0.01 limit.
  EXPECT_EQ(Fixed(), (std::pair<double, double>{0, 0}));
  EXPECT_DOUBLE_EQ(CoggingChart->ChannelScale[0].ShownMax, 1.0);
  EXPECT_DOUBLE_EQ(CoggingChart->ChannelScale[0].ShownMin, -1.0);
  UiTest::Click(v->BitBtn2_zoom_in);
  EXPECT_EQ(Fixed(), (std::pair<double, double>{-0.01, 0.01}));
}

TEST(CogZoom, RepeatedZoomInEndsAtMidPlusMinusAHundredth) {
  double top = 1, bottom = -1;
  // CogZoomStep returns false once nothing changes. 0.8 to the 20th power is about 0.0115 and to
  // the 21st about 0.0092, so the limit comes near step 21; the cap of 100 keeps a faulty step
  // from looping forever.
  int steps = 0;
  while (CogZoomStep(top, bottom, -0.2) && steps < 100) ++steps;
  EXPECT_LT(steps, 100);
  EXPECT_DOUBLE_EQ(top, 0.01);
  EXPECT_DOUBLE_EQ(bottom, -0.01);
  double t = 11, b = 9;  // off-centre: mid 10
  while (CogZoomStep(t, b, -0.2)) {
  }
  EXPECT_DOUBLE_EQ(t, 10.01);
  EXPECT_DOUBLE_EQ(b, 9.99);
}

TEST_F(CogTableViewTest, TheOfflineViewShowsTheFilesTableWithoutALink) {
  link->SetFwCompatible(false);
  // The two images differ on purpose: 45 = 30 * 1.5 can come only from image 1, as the 100 in
  // image 0 would give a wider range.
  SetTable(0, {100});
  SetTable(1, {-30, 10});
  Open(1);
  EXPECT_EQ(Fixed(), (std::pair<double, double>{-45, 45}));
  TRecordingCanvas c(200, 100);
  DrawCogGridCell(&c, TRect(0, 0, 76, 23), 1, 1, v->View);
  ASSERT_EQ(c.OfKind(CanvasOp::TextRect).size() + c.OfKind(CanvasOp::TextOut).size(), 1u);
  EXPECT_TRUE(Taken(CMD_SET_PROC).empty());
}

TEST_F(CogTableViewTest, ButtonsZoomTheMouseZoomAndRefreshReturnsToTheFullTable) {
  SetTable(0, {50});
  Open(0);
  // A mouse zoom: the chart shows its zoom range.
  CoggingChart->AutoScale = 0;
  // The middle is 15 and the half width 5. A step in makes it 5 * 0.8 = 4, hence 11 to 19.
  CoggingChart->ChannelScale[0].ZoomMax = 20;
  CoggingChart->ChannelScale[0].ZoomMin = 10;
  UiTest::Click(v->BitBtn2_zoom_in);
  EXPECT_DOUBLE_EQ(CoggingChart->ChannelScale[0].ZoomMax, 19);
  EXPECT_DOUBLE_EQ(CoggingChart->ChannelScale[0].ZoomMin, 11);
  EXPECT_EQ(Fixed(), (std::pair<double, double>{-75, 75})) << "the full view's range is left alone";
  // The image changed meanwhile: Refresh shows it from index 0.
  SetTable(0, {-10, 20});
  // Drops the mouse zoom and reads the image anew: the largest magnitude is now 20, so the range
  // is 20 * 1.5 = 30.
  UiTest::Click(v->BitBtn_unzoom);
  EXPECT_EQ(CoggingChart->AutoScale, 1);
  EXPECT_EQ(Fixed(), (std::pair<double, double>{-30, 30}));
  EXPECT_EQ(CoggingChart->StoredCount(), 256u);
}

}  // namespace
}  // namespace proctest
