// The three phasing windows over the recording fake: start, stop and close
// requests, the block request on every tick, the running flag taken from
// the drive's procedure code, buttons, the shown values, completion and
// blink texts, and what each window adds (Hall part and offset editor,
// Preset, step buttons).
#include "ProcFixture.h"
#include "vc2/commissioning/Vc2formx_azzera_enc.h"
#include "vc2/commissioning/Vc2formx_azzera_enc_abs.h"
#include "vc2/commissioning/Vc2formx_azzera_resolv.h"
#include "vc2/main/Vc2Commissioning.h"
#include "tests/vc2/commissioning/FreeWindow.h"

namespace proctest {
namespace {

using Calls = std::vector<std::pair<uint8_t, uint16_t>>;

// A phasing result block: state, procedure code, offset, angle.
Bytes Phasing(uint8_t state, uint8_t code, uint16_t offset, uint16_t angle) {
  // Six bytes with both counts little-endian: Phasing(1, 5, 100, 200) is 01 05 64 00 C8 00.
  Bytes b = {state, code};
  PutLe16(b, offset);
  PutLe16(b, angle);
  return b;
}

// One fixture for all three windows. They differ in the block they read and the procedure code
// that means running: block 8 with code 5 for the encoder, 10 with 7 for the absolute encoder, 12
// with 8 for the resolver.
template <class W>
class PhasingTest : public ProcTest {
 protected:
  W* w = nullptr;

  void SetUp() override {
    ProcTest::SetUp();
    DevSelectVc2Dictionary();
    SetImg16(0, 222, 1000);
    // Type 1 is encoder mode. Tests that need another feedback type overwrite this place before
    // Open, because the window's layout is checked right after opening.
    SetImg16(0, 242, 1);
    // Shown doubled, as 8 poles, in the resolver window.
    SetImg16(0, 212, 4);
  }
  void TearDown() override {
    Destroy();
    ProcTest::TearDown();
  }
  W*& Instance();
  void Open() {
    w = new W(nullptr);
    // The global is set before FormShow, so code that goes through it during the show finds this
    // window.
    Instance() = w;
    w->Timer_monitor_seriale->Enabled = false;  // ticks by hand
    w->FormShow(nullptr);
    link->Pump();
  }
  // Several tests close the window themselves and TearDown closes again, so this has to cope with
  // a window that is already gone.
  void Destroy() { CloseWindow(w, Instance()); }
  void Tick(uint32_t ms = 10) {
    // The clock moves first, so the handler sees the time as already elapsed; the blink test
    // depends on this with its 1001 ms steps.
    clock->Advance(ms);
    w->Timer_monitor_serialeTimer(nullptr);
  }
  static void SetHall(uint8_t code) {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    // The mask 0x8F clears bits 4 to 6 and keeps the rest. Code 5 becomes 0x50; a code above 7
    // would spill into bit 7.
    _VC2.Status.Byte1 = static_cast<uint8_t>((_VC2.Status.Byte1 & 0x8F) | (code << 4));
  }
  UnicodeString Message() const {
    const std::wstring t = MessageText(w->RichEdit_taratura).c_str();
    std::wstring out;
    // Only carriage returns are removed, so a blanked first line still shows as a leading line
    // feed.
    for (wchar_t ch : t)
      if (ch != L'\r') out.push_back(ch);
    return UnicodeString(out.c_str());
  }
  // A block as the drive sends it, taken by the next tick.
  void Block(uint8_t block, uint8_t state, uint8_t code, uint16_t offset, uint16_t angle, uint32_t ms = 10) {
    Deliver(block, Phasing(state, code, offset, angle));
    Tick(ms);
  }
};

// Each window type needs its own specialisation, placed before the first use that would
// instantiate it. The template only declares Instance, so a new window type without one fails to
// link.
template <>
TVC2Form_Azzera_Enc*& PhasingTest<TVC2Form_Azzera_Enc>::Instance() {
  return VC2Form_Azzera_Enc;
}
template <>
TVC2Form_Azzera_Enc_ABS*& PhasingTest<TVC2Form_Azzera_Enc_ABS>::Instance() {
  return VC2Form_Azzera_Enc_ABS;
}
template <>
TVC2Form_Azzera_Resolv*& PhasingTest<TVC2Form_Azzera_Resolv>::Instance() {
  return VC2Form_Azzera_Resolv;
}

using EncTest = PhasingTest<TVC2Form_Azzera_Enc>;
using AbsTest = PhasingTest<TVC2Form_Azzera_Enc_ABS>;
using ResolvTest = PhasingTest<TVC2Form_Azzera_Resolv>;

// ---------------------------------------------------------------- encoder

TEST_F(EncTest, StartStopAndCloseSendTheirModes) {
  Open();
  Tick();
  UiTest::Click(w->BitBtn_start);
  // ProcCalls also empties the list, so each expectation covers just the requests made since the
  // previous call.
  EXPECT_EQ(ProcCalls(), (Calls{{7, 1}}));
  EXPECT_EQ(Message(), L"Attention\nWait rotor positioning");
  // Stop is enabled only while the test bit is set, and it takes a tick for the button to follow.
  SetTestMode(true);
  Tick();
  UiTest::Click(w->BitBtn_stop);
  EXPECT_EQ(ProcCalls(), (Calls{{0, 0}})) << "Stop sends mode 0";
  EXPECT_EQ(Message(), L"Procedure completed");
  // Closing while the drive reports the phasing: mode 7 value 0.
  Block(8, 1, 5, 0, 0);
  // Running comes from procedure code 5 in the block, not from the Start click; that is why
  // closing now sends a request.
  EXPECT_TRUE(w->Run.S.Running);
  Destroy();
  EXPECT_EQ(ProcCalls(), (Calls{{7, 0}}));
  // Closing an idle window sends nothing (the drive reports no procedure).
  Deliver(8, Phasing(0, 0, 0, 0));
  Open();
  Tick();
  Destroy();
  EXPECT_TRUE(ProcCalls().empty());
}

// The test bit leaves only Stop enabled and an alarm leaves only Close; with neither, Start and
// Close are available.
TEST_F(EncTest, AlarmAndTestModeDecideTheButtons) {
  Open();
  Tick();
  EXPECT_TRUE(w->BitBtn_start->Enabled());
  EXPECT_FALSE(w->BitBtn_stop->Enabled());
  EXPECT_TRUE(w->BitBtn_close->Enabled());
  SetTestMode(true);
  Tick();
  EXPECT_FALSE(w->BitBtn_start->Enabled());
  EXPECT_TRUE(w->BitBtn_stop->Enabled()) << "with the test bit only Stop";
  EXPECT_FALSE(w->BitBtn_close->Enabled());
  SetTestMode(false);
  SetAlarm(4);
  Tick();
  EXPECT_FALSE(w->BitBtn_start->Enabled());
  EXPECT_FALSE(w->BitBtn_stop->Enabled());
  EXPECT_TRUE(w->BitBtn_close->Enabled());
  w->RichEdit_taratura->Lines->Add(L"before");
  // The handlers are called directly because both buttons are disabled here: the alarm check must
  // also hold inside the handlers.
  w->BitBtn_startClick(nullptr);
  w->BitBtn_stopClick(nullptr);
  EXPECT_TRUE(ProcCalls().empty());
  EXPECT_EQ(Message(), L"before") << "Start in alarm changes nothing, not even the text";
}

TEST_F(EncTest, TheBlockIsAskedOnEveryTickUpToTenQueuedAndNeverWithoutTheLink) {
  Open();
  // Nothing takes the requests during these ticks, so of 14 only the first ten are queued.
  for (int i = 0; i < 14; ++i) Tick();
  const auto asked = Taken(CMD_REQ_BLOCK);
  EXPECT_EQ(asked.size(), 10u) << "idle too, until ten messages wait";
  // The third byte of the request is the block number, 8 for this window.
  for (const FakeRequest& r : asked) EXPECT_EQ(r.bytes[2], 8);
  // Taken has emptied the queue, so the next tick may ask again.
  Tick();
  EXPECT_EQ(Taken(CMD_REQ_BLOCK).size(), 1u);
  link->SetFwCompatible(false);
  // Five ticks stay well inside the hold: the link loss test still finds a run going after 25
  // ticks and aborted after 35.
  for (int i = 0; i < 5; ++i) Tick();  // within the hold the tick goes on
  EXPECT_TRUE(Taken(CMD_REQ_BLOCK).empty());
}

TEST_F(EncTest, RunningFollowsTheDrivesCodeAndCompletionShowsOnce) {
  Open();
  Tick();
  UiTest::Click(w->BitBtn_start);
  SetTestMode(true);
  Block(8, 1, 5, 100, 200);
  EXPECT_TRUE(w->Run.S.Running);
  EXPECT_EQ(Message(), L"Attention\nWait rotor positioning");
  // 1001 ms is enough to toggle the blink once. States 2 and 3 don't complete the encoder's run,
  // so the same two lines go on blinking.
  Block(8, 2, 5, 100, 200, 1001);
  EXPECT_EQ(Message(), L"\nWait rotor positioning") << "the first line blinks";
  Block(8, 3, 5, 100, 200, 1001);
  EXPECT_EQ(Message(), L"Attention\nWait rotor positioning");
  Block(8, 4, 5, 100, 200);
  EXPECT_EQ(Message(), L"Now you can move the sensor");
  EXPECT_EQ(w->RichEdit_taratura->SelAttributes->Color(), clGreen);
  // Emptying the box shows whether the next block writes again; an unchanged text would prove
  // nothing.
  w->RichEdit_taratura->Clear();
  Block(8, 4, 5, 100, 200);
  EXPECT_EQ(Message(), L"") << "the completion text once";
  EXPECT_TRUE(w->Run.S.Running) << "it runs as long as the drive reports code 5";
  // Code 0 ends the run. State 4 alone did not, because completion and running are separate
  // signals.
  Block(8, 0, 0, 100, 200);
  EXPECT_FALSE(w->Run.S.Running);
  EXPECT_EQ(w->ProgressBar_tar_sensor->Position(), 0);
}

TEST_F(EncTest, EncoderModeShowsOffsetAndAngleInCountsAndDegrees) {
  Open();
  Tick();
  const struct {
    uint16_t offset;
    const wchar_t* degrees;
  } cases[] = {{32768, L"180.00°"}, {32769, L"-179.99°"}, {65535, L"-0.01°"}, {16384, L"90.00°"}};
  for (const auto& k : cases) {
    Block(8, 1, 5, k.offset, 49000);
    EXPECT_EQ(w->Panel_offset_pos_sensor_grad->Caption(), k.degrees) << k.offset;
    EXPECT_EQ(w->Panel_offset_pos_sensor_count->Caption(), std::to_wstring(k.offset));
    EXPECT_EQ(w->Panel_angolo_elettrico_count->Caption(), L"49000");
    // 49000 * 360 / 65536 is 269.165. The offset would be folded to a negative value here, but the
    // angle keeps the range from 0 to 360.
    EXPECT_EQ(w->Panel_angolo_elettrico_grad->Caption(), L"269.17°") << "the angle is not folded";
  }
}

TEST_F(EncTest, HallModeShowsTheSectorAngleAnd270) {
  // Type 0 is Hall mode: the degrees come from the Hall code, while the count panel still shows
  // the drive's raw offset.
  SetImg16(0, 242, 0);
  SetHall(0);
  Open();
  Tick();
  const struct {
    uint8_t hall;
    uint16_t offset;
    // Code 0 with offset 100 gives 240.00, but code 7 with 40000 gives -120.00, since that offset
    // lies above 32768. Codes 4 and 5 ignore the offset.
    const wchar_t* degrees;
  } cases[] = {{0, 100, L"240.00°"}, {7, 40000, L"-120.00°"}, {4, 5, L"60.00°"}, {5, 5, L"120.00°"}};
  for (const auto& k : cases) {
    // The code must be in the status before Block, whose tick fills the panels.
    SetHall(k.hall);
    Block(8, 1, 5, k.offset, 1234);
    EXPECT_EQ(w->Panel_offset_pos_sensor_grad->Caption(), k.degrees) << int(k.hall);
    EXPECT_EQ(w->Panel_offset_pos_sensor_count->Caption(), std::to_wstring(k.offset));
    // 49152 is three quarters of a turn, which matches the fixed 270.00 degrees; the 1234 in the
    // block is ignored.
    EXPECT_EQ(w->Panel_angolo_elettrico_count->Caption(), L"49152") << "whatever the drive sends";
    EXPECT_EQ(w->Panel_angolo_elettrico_grad->Caption(), L"270.00°");
    EXPECT_EQ(w->Panel_encoder_and_hall_indice_hall_dat->Caption(), std::to_wstring(k.hall));
  }
}

TEST_F(EncTest, HallsOnlyOffsetIsWrittenAtOnceAndRefreshesTheFeedbackPage) {
  // Static so that the lambda can reach it without a capture. It outlives the test body, hence the
  // reset on the next line.
  static int refreshed = 0;
  refreshed = 0;
  const auto savedHook = g_Vc2PageRefresh.PhasingEditor;
  // A call with any view but 0 adds 100, so the later check for exactly 1 proves both a single
  // call and the right view.
  g_Vc2PageRefresh.PhasingEditor = [](uint8_t view) { refreshed += view == 0 ? 1 : 100; };
  SetImg16(0, 242, 2);
  SetImg16(0, 214, 1000);
  Open();
  EXPECT_TRUE(w->FlowPanel_encoder_offset_only_halls->Visible());
  EXPECT_FALSE(w->Panel_offset_sensor->Visible());
  Tick();
  EXPECT_EQ(refreshed, 0);
  // The editor works in hundredths of a degree, so 123.45 is stored as 12345. The image is written
  // while typing, but the page refresh waits for the next tick.
  UiTest::TypeText(w->OffsetEditor->Memo, L"123.45");
  EXPECT_EQ(Img16(0, 214), 12345);
  EXPECT_EQ(WritePlaces(), (std::vector<uint32_t>{214}));
  Tick();
  EXPECT_EQ(refreshed, 1);
  Tick();
  EXPECT_EQ(refreshed, 1);
  // The hook is global, so the saved one must go back before other tests run.
  g_Vc2PageRefresh.PhasingEditor = savedHook;
  Destroy();
  SetImg16(0, 242, 1);
  Open();
  EXPECT_FALSE(w->FlowPanel_encoder_offset_only_halls->Visible());
  EXPECT_TRUE(w->Panel_offset_sensor->Visible());
}

TEST_F(EncTest, LinkLossAbortsARunOnce) {
  Open();
  Tick();
  UiTest::Click(w->BitBtn_start);
  Block(8, 1, 5, 0, 0);
  link->SetFwCompatible(false);
  // A short gap is tolerated: after 25 ticks the run still counts, and within the next ten it is
  // given up.
  for (int t = 0; t < 25; ++t) Tick();
  EXPECT_TRUE(w->Run.S.Running);
  for (int t = 0; t < 10; ++t) Tick();
  EXPECT_FALSE(w->Run.S.Running);
  EXPECT_EQ(Message(), L"Attention: Incomplete Tuning!");
  EXPECT_FALSE(w->BitBtn_start->Enabled());
  EXPECT_TRUE(w->BitBtn_close->Enabled());
  // The cleared box shows that the warning isn't written again while the link stays down.
  w->RichEdit_taratura->Clear();
  for (int t = 0; t < 20; ++t) Tick();
  EXPECT_EQ(Message(), L"");
}

// ---------------------------------------------------------------- absolute encoder

TEST_F(AbsTest, PresetOnlyAfterCompletionAndOnlyForSensorsThatTakeIt) {
  // Type 13 offers Preset; the loop at the end checks types that hide the button.
  SetImg16(0, 242, 13);
  // Language 0 gives the Italian texts expected below.
  Settings.UiLanguage = 0;
  Open();
  Tick();
  EXPECT_TRUE(w->BitBtn_preset->Visible());
  EXPECT_FALSE(w->BitBtn_preset->Enabled());
  UiTest::Click(w->BitBtn_start);
  EXPECT_EQ(ProcCalls(), (Calls{{9, 1}}));
  Block(10, 1, 7, 300, 400);
  EXPECT_FALSE(w->BitBtn_preset->Enabled());
  // State 2 completes the absolute encoder's run, where the encoder window waits for state 4.
  Block(10, 2, 7, 300, 400);
  EXPECT_EQ(Message(), L"Ora è possibile muovere il sensore");
  EXPECT_TRUE(w->BitBtn_preset->Enabled());
  UiTest::Click(w->BitBtn_preset);
  EXPECT_EQ(ProcCalls(), (Calls{{14, 1}}));
  EXPECT_EQ(Message(), L"Procedura terminata");
  EXPECT_FALSE(w->BitBtn_preset->Enabled());
  // The same completed block comes again, so the button stays disabled because the preset was
  // used, not because the state changed.
  Block(10, 2, 7, 300, 400);
  EXPECT_FALSE(w->BitBtn_preset->Enabled()) << "a second preset needs a new completed run";

  for (uint16_t type : {3, 11, 12}) {
    // The button's visibility is checked straight after opening, so each type needs a fresh
    // window.
    Destroy();
    SetImg16(0, 242, type);
    Open();
    EXPECT_FALSE(w->BitBtn_preset->Visible()) << type;
  }
}

TEST_F(AbsTest, StopSendsMode9AndCompletionChangesThePictureEvenWithSameValues) {
  Open();
  Tick();
  UiTest::Click(w->BitBtn_start);
  // Drops the start request, so that the later check sees only the stop.
  ProcCalls();
  Block(10, 1, 7, 500, 600);
  EXPECT_EQ(w->ShownState, 1);
  Block(10, 2, 7, 500, 600);
  // Offset and angle are the same as before; a comparison of those two alone would miss the
  // completion and keep the early picture.
  EXPECT_EQ(w->ShownState, 2) << "the state byte is part of the change";
  EXPECT_EQ(w->Panel_offset_pos_sensor_count->Caption(), L"500");
  SetTestMode(true);
  Tick();
  UiTest::Click(w->BitBtn_stop);
  EXPECT_EQ(ProcCalls(), (Calls{{9, 0}}));
  // Code 7 marks a run, so closing sends mode 9 value 0, the same request as Stop in this window.
  Block(10, 1, 7, 0, 0);
  Destroy();
  EXPECT_EQ(ProcCalls(), (Calls{{9, 0}})) << "closing a run";
}

// ---------------------------------------------------------------- resolver

TEST_F(ResolvTest, StepButtonsOnlyInTestModeAtState3AndCloseStaysEnabled) {
  Open();
  EXPECT_EQ(w->Panel_poli_motore_dat->Caption(), L"8");
  Tick();
  UiTest::Click(w->BitBtn_start);
  EXPECT_EQ(ProcCalls(), (Calls{{12, 1}}));
  // The first row has the right state without the test bit, the second and fourth have the bit
  // with the wrong state; only both together enable the step buttons.
  const struct {
    bool test;
    uint8_t state;
    bool steps;
  } cases[] = {{false, 3, false}, {true, 2, false}, {true, 3, true}, {true, 4, false}};
  for (const auto& k : cases) {
    SetTestMode(k.test);
    Block(12, k.state, 8, 10, 20);
    EXPECT_EQ(w->BitBtn_move_pos->Enabled(), k.steps) << k.test << " " << int(k.state);
    EXPECT_EQ(w->BitBtn_move_neg->Enabled(), k.steps);
    EXPECT_EQ(w->BitBtn_stop->Enabled(), k.test);
    EXPECT_EQ(w->BitBtn_start->Enabled(), !k.test);
    // Unlike the encoder window, where the test bit disables Close.
    EXPECT_TRUE(w->BitBtn_close->Enabled()) << "Close stays enabled during a run";
  }
}

TEST_F(ResolvTest, AStepRestartsTheWaitAndTheCompletionShowsAgain) {
  Open();
  Tick();
  UiTest::Click(w->BitBtn_start);
  SetTestMode(true);
  Block(12, 3, 8, 10, 20);
  EXPECT_EQ(Message(), L"Now you can move the sensor");
  ProcCalls();
  UiTest::Click(w->BitBtn_move_pos);
  // Steps use the start mode with another value: 2 moves positive and 3 negative, while 1 starts
  // the run.
  EXPECT_EQ(ProcCalls(), (Calls{{12, 2}}));
  EXPECT_EQ(Message(), L"Attention\nWait rotor positioning");
  // An identical block shows the text again, because the step has rearmed the one-time completion
  // message.
  Block(12, 3, 8, 10, 20);
  EXPECT_EQ(Message(), L"Now you can move the sensor");
  UiTest::Click(w->BitBtn_move_neg);
  EXPECT_EQ(ProcCalls(), (Calls{{12, 3}}));
  // Stop sends mode 0 and leaves Start to the next tick.
  UiTest::Click(w->BitBtn_stop);
  EXPECT_EQ(ProcCalls(), (Calls{{0, 0}}));
  // The test bit is still set at this point; Start returns only when a tick finds it cleared.
  EXPECT_FALSE(w->BitBtn_start->Enabled());
  SetTestMode(false);
  Tick();
  EXPECT_TRUE(w->BitBtn_start->Enabled());
  // Closing a run: mode 12 value 0.
  Block(12, 1, 8, 10, 20);
  Destroy();
  EXPECT_EQ(ProcCalls(), (Calls{{12, 0}}));
}

TEST_F(ResolvTest, ShowsOffsetAndAngleAndRequestsBlock12) {
  Open();
  Tick();
  // Several requests may be waiting, so the latest is checked for its block number.
  EXPECT_EQ(Taken(CMD_REQ_BLOCK).back().bytes[2], 12);
  Block(12, 1, 8, 16384, 65535);
  EXPECT_EQ(w->Panel_offset_pos_sensor_grad->Caption(), L"90.00°");
  // 65535 counts are 359.9945 degrees. As an offset the same count would read -0.01, but the angle
  // isn't folded.
  EXPECT_EQ(w->Panel_angolo_elettrico_grad->Caption(), L"359.99°");
  EXPECT_EQ(w->Panel_angolo_elettrico_count->Caption(), L"65535");
}

}  // namespace
}  // namespace proctest
