// The VC1 zeroing windows as the user reaches them: the main form's device
// selector, the VC1 frame connected over the pseudo-terminal to the
// simulated drive, "Dati Motore" -> "Feedback" from the tree, the page's
// zeroing button, the settings dialog, then the window. The drive runs its
// own zeroing script (sim/vc1/SimVc1Phasing.h).
#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/forms/PhaseWheel.h"
#include "tests/vc1/main/FrameFixture.h"
#include "vc1/main/Vc1Commissioning.h"
#include "vc1/pages/VC1Frm_mot_feedback.h"
#include "vc1/tools/Vc1formx_azzera_enc.h"
#include "vc1/tools/Vc1formx_azzera_enc_abs.h"
#include "vc1/tools/Vc1formx_azzera_enc_ck.h"

using namespace vc1frame;

namespace {

// Works the zeroing windows through the real user interface against a simulated drive, checking
// both what the user sees and which procedure requests reach the drive. The fixture fills the
// drive's image and status; a test then opens the feedback page, clicks its zeroing button and
// lets an answerer take the modal settings dialog and hand the next form to the test's lambda. The
// answerer has to exist before the click, because the click returns only when the modal forms have
// closed. Results are mostly kept in locals inside the lambda and checked afterwards, together
// with the simulator's running record of requests.
const wchar_t* const kHeld = L"Ora è possibile muovere il sensore";
const wchar_t* const kWait = L"Attendere posizionamento rotore";
const wchar_t* const kIncomplete = L"Attenzione: Taratura Incompleta!";

// Finds a fragment anywhere in the text, case-sensitively. The messages carry more than the phrase
// looked for, such as an attention line, so equality would fail.
bool Contains(const UnicodeString& text, const wchar_t* part) {
  return std::wstring(text.c_str()).find(part) != std::wstring::npos;
}

class Vc1Phasing : public Vc1FrameTest {
 protected:
  void SetUp() override {
    Vc1FrameTest::SetUp();
    simvc1::PhasingScript script;
    // Short steps bring a run to the held rotor well inside the 5 second limits of the waits
    // below. Tests that must catch a run in the middle set a slower script.
    script.StepMs = 30;
    sim->Phasing().SetScript(script);
    SetDriveWord(vc1off::ControlType, 1);  // Modbus control
    SetDriveWord(132, 0);                  // rotary motor
    SetDriveWord(136, 1000);  // 10.00 A
    // The drive stores pole pairs: 4 here is what the settings dialog shows as "8".
    SetDriveWord(150, 4);     // 8 poles
    // Single-turn bits here and multi-turn bits at 166. 20 + 10 = 30 leaves room for exactly one
    // more bit under the dialog's limit of 31, which the bit sum test relies on.
    SetDriveWord(164, 20);
    SetDriveWord(166, 10);
    simvc1::Vc1Status st{};
    st.statusWord = 0x0200;
    // The Hall code sits in the top four bits: 0x5000 >> 12 = 5. The encoder window must show the
    // same 5.
    st.flags = 0x5000;  // Hall code 5
    sim->SetStatus(st);
  }
  // Stores a 16-bit field in the drive's own byte order, high byte first: 1000 is 0x03E8 and
  // becomes 03 E8. The program's copy of the image is read in the tests as native 16-bit values,
  // so bytes can't be compared between the two directly.
  void SetDriveWord(std::size_t at, uint16_t v) {
    sim->Drive().WithImage([&](std::vector<uint8_t>& img) {
      img[at] = static_cast<uint8_t>(v >> 8);
      img[at + 1] = static_cast<uint8_t>(v);
    });
  }
  void SetDriveLong(std::size_t at, uint32_t v) {
    SetDriveWord(at, static_cast<uint16_t>(v >> 16));
    SetDriveWord(at + 2, static_cast<uint16_t>(v));
  }
  // The frame online with the feedback type, its feedback page shown from the tree.
  TVC1Frame_mot_feedback* FeedbackPage(uint16_t feedbackType) {
    // The type goes into the drive before the frame connects, so the frame already finds it when
    // it comes online and the page is shown.
    SetDriveWord(162, feedbackType);
    return OpenOnlineAt(L"Dati Motore", L"Feedback") ? VC1Frame_mot_feedback(0) : nullptr;
  }
  // Counts the procedure requests the simulator has recorded so far, by procedure number and
  // value, 1 being a start and 0 a stop. The count runs over the whole test, so three runs of
  // procedure 7 give Procs(7, 1) == 3. Procedure 0 with value 0 is the stop that names no
  // particular procedure.
  unsigned Procs(uint8_t procedure, uint8_t value) const {
    unsigned n = 0;
    // The length test comes first, so a short request is passed over instead of being read past
    // its end. The bool result adds 0 or 1.
    for (const auto& r : sim->RequestsOf(simvc1::SET_PROC))
      n += r.size() >= 4 && r[2] == procedure && r[3] == value;
    return n;
  }
  // The settings dialog confirmed and continued; the window to `run`.
  template <class W, class Run>
  std::unique_ptr<UiTest::ModalAnswerer> Answer(Run run) {
    // The caller must keep the returned object alive across the click that opens the dialog. The
    // lambda holds its own copy of `run`, but what `run` captured by reference still belongs to
    // the test and must outlive the modal loop.
    return std::make_unique<UiTest::ModalAnswerer>([this, run](TForm& form) {
      if (auto* d = dynamic_cast<TVC1Form_Azzera_Enc_Ck*>(&form)) {
        dialogCaption = d->Caption();
        // Read before the confirmation is clicked, since that click is what enables Continue.
        continueBeforeConfirm = d->BitBtn_continua->Enabled();
        UiTest::Click(d->BitBtn_conferma_corrente);
        UiTest::Click(d->BitBtn_continua);
      } else if (auto* w = dynamic_cast<W*>(&form)) {
        ++windows;
        run(w);
      } else {
        // An unexpected form is cancelled, as a modal form nobody answers would block the test for
        // good.
        form.ModalResult = mrCancel;
      }
    });
  }
  // The settings dialog to `run`; a zeroing window it opens is counted and
  // cancelled.
  template <class Run>
  std::unique_ptr<UiTest::ModalAnswerer> AnswerDialog(Run run) {
    return std::make_unique<UiTest::ModalAnswerer>([this, run](TForm& form) {
      if (auto* d = dynamic_cast<TVC1Form_Azzera_Enc_Ck*>(&form)) {
        run(d);
      } else {
        // Whatever is not the settings dialog counts as a window here, so a test expecting none
        // can simply check that the counter stayed 0.
        ++windows;
        form.ModalResult = mrCancel;
      }
    });
  }
  static UnicodeString Message(TVC1PhasingForm* w) { return w->RichEdit_taratura->Lines->Text(); }
  // Start as soon as it may be pressed.
  static bool Start(TVC1PhasingForm* w) {
    // Start may be disabled at first or just after a previous run, so the wait pumps messages
    // until it is enabled. A true result says that the button was clicked, not that the drive has
    // begun.
    if (!PumpUntil([w] { return w->BitBtn_start->Enabled(); }, 5000)) return false;
    UiTest::Click(w->BitBtn_start);
    return true;
  }
  // Stop (the window's message then in `stopText`), then Close once it may
  // be pressed; true if the drive's procedure ended.
  bool StopAndClose(TVC1PhasingForm* w, UnicodeString* stopText = nullptr) {
    UiTest::Click(w->BitBtn_stop);
    // Taken right after the click, before more messages are pumped, so it is the text the Stop
    // button itself put up.
    if (stopText) *stopText = Message(w);
    // The click only asks for the stop; the request still has to travel to the drive. Running() is
    // the number of the procedure in progress, and 0 means none.
    const bool stopped = PumpUntil([this] { return sim->Phasing().Running() == 0; }, 3000);
    // A non-fatal check, because a failure must not skip the click on Close that ends the modal
    // window. ASSERT would not compile here either, as the function returns a value.
    EXPECT_TRUE(PumpUntil([w] { return w->BitBtn_close->Enabled(); }, 3000));
    UiTest::Click(w->BitBtn_close);
    return stopped;
  }
  // Pumps until only Close can be pressed.
  static bool OnlyClose(TVC1PhasingForm* w, uint32_t ms) {
    return PumpUntil(
        [w] { return !w->BitBtn_start->Enabled() && !w->BitBtn_stop->Enabled() && w->BitBtn_close->Enabled(); }, ms);
  }
  // Start, then pumps until the rotor is held; the messages seen on the way.
  bool StartUntilHeld(TVC1PhasingForm* w, std::vector<UnicodeString>& seen) {
    if (!Start(w)) return false;
    return PumpUntil(
        [&] {
          const UnicodeString m = Message(w);
          // Adds a message only when it differs from the last one, so `seen` lists changes and not
          // polls: wait, wait, wait, held gives two entries. The held text, when reached, is the
          // last entry.
          if (seen.empty() || seen.back() != m) seen.push_back(m);
          return Contains(m, kHeld);
        },
        5000);
  }
  // Counts how often the held text came up. As equal neighbours were merged while collecting, 1
  // means it appeared once, however long it stayed.
  static unsigned HeldTexts(const std::vector<UnicodeString>& seen) {
    return static_cast<unsigned>(
        std::count_if(seen.begin(), seen.end(), [](const UnicodeString& m) { return Contains(m, kHeld); }));
  }

  // The window `W` reached from the feedback page, shown for
  // `feedbackType`, by its `button` through the settings dialog; `run` in it
  // while it is modal. False when the page did not open.
  template <class W, class Run>
  bool OpenWindow(uint16_t feedbackType, TBitBtn* TVC1Frame_mot_feedback::*button, Run run) {
    TVC1Frame_mot_feedback* page = FeedbackPage(feedbackType);
    if (!page) return false;
    // The answerer must be in place before the click and live until it returns, as both modal
    // forms run inside that click. A true result only means that the page was there and its button
    // clicked; whether `run` was reached shows in what it recorded.
    auto modal = Answer<W>(run);
    UiTest::Click(page->*button);
    return true;
  }
  // The encoder window (feedback type 1), the Hall-sensors-only one (2) and
  // the absolute (SSI) one (3), each from its own button.
  template <class Run>
  bool EncoderWindow(Run run) {
    return OpenWindow<TVC1Form_Azzera_Enc>(1, &TVC1Frame_mot_feedback::BitBtn_azzera_encoder_and_hall, run);
  }
  template <class Run>
  bool HallsWindow(Run run) {
    // Same window class as for an encoder; the feedback type in the drive makes it show its
    // Hall-only layout.
    return OpenWindow<TVC1Form_Azzera_Enc>(2, &TVC1Frame_mot_feedback::BitBtn_azzera_encoder_only_hall, run);
  }
  template <class Run>
  bool AbsoluteWindow(Run run) {
    return OpenWindow<TVC1Form_Azzera_Enc_ABS>(3, &TVC1Frame_mot_feedback::BitBtn_azzera_encoder_SSI, run);
  }
  // The settings dialog alone, from the page's `button`; a zeroing window it
  // opens is counted and cancelled.
  template <class Run>
  bool OpenDialog(uint16_t feedbackType, TBitBtn* TVC1Frame_mot_feedback::*button, Run run) {
    TVC1Frame_mot_feedback* page = FeedbackPage(feedbackType);
    if (!page) return false;
    auto modal = AnswerDialog(run);
    UiTest::Click(page->*button);
    return true;
  }

  // Start, then the window's close box while the rotor is still being
  // pulled (the drive reports step 1 of a running procedure).
  template <class W>
  bool CloseDuringPhase(uint16_t feedbackType, TBitBtn* TVC1Frame_mot_feedback::*button) {
    simvc1::PhasingScript slow;
    // 400 ms a step, so that step 1 lasts long enough to be reported by the drive and the window
    // closed within it.
    slow.StepMs = 400;
    sim->Phasing().SetScript(slow);
    UiTest::MessageBoxRecorder boxes;
    bool running = false;
    const bool opened = OpenWindow<W>(feedbackType, button, [&](W* w) {
      if (!Start(w)) return;
      // Both sides are asked: the step from the drive's last block, and the window's own idea that
      // a run is on. Closing earlier could hit a window that has nothing to stop yet.
      running = PumpUntil([w] { return Vc1TakePhasingBlock(w->Kind).Step == 1 && w->Run().Running; }, 3000);
      w->Close();
    });
    if (!opened) return false;
    PumpUntil([this] { return sim->Phasing().Running() == 0; }, 3000);
    // Extra time for a second stop to arrive, if one were sent. Without it the callers' check for
    // exactly one stop could pass too early.
    UiTest::ProcessMessagesFor(200);
    // False if the phase was never seen, so a close that came too late or too early fails the
    // caller instead of passing as a valid case.
    return running;
  }

  UnicodeString dialogCaption;
  // Starts as true, the opposite of what the tests expect, so a dialog that never opened can't
  // look like a disabled Continue button.
  bool continueBeforeConfirm = true;
  int windows = 0;
};

// ---------------------------------------------------------------- end to end
TEST_F(Vc1Phasing, EncoderZeroingFromTheFeedbackPageShowsTheDrivesOffsetAndLeavesNothingRunning) {
  UiTest::MessageBoxRecorder boxes;
  std::vector<UnicodeString> seen;
  bool held = false, startOffWhileRunning = false, closeOffWhileRunning = false, stoppedInDrive = false;
  UnicodeString count, degrees, stopText, hallIndex;
  ASSERT_TRUE(EncoderWindow([&](TVC1Form_Azzera_Enc* w) {
    EXPECT_EQ(w->Caption(), L"Azzera encoder");
    EXPECT_EQ(w->GroupBox_azzera_offset_encoder->Caption(), L"Azzera offset encoder");
    EXPECT_FALSE(w->Panel_debx->Visible());
    EXPECT_FALSE(w->FlowPanel_encoder_offset_only_halls->Visible()) << "no offset editor for an encoder";
    held = StartUntilHeld(w, seen);
    startOffWhileRunning = !w->BitBtn_start->Enabled() && w->BitBtn_stop->Enabled();
    closeOffWhileRunning = !w->BitBtn_close->Enabled();
    // The rotor stays held: the text is not shown again.
    UiTest::ProcessMessagesFor(200);
    // Had the window written the held text a second time, its message would now differ from the
    // last entry and still contain the phrase, and HeldTexts would give 2.
    if (Message(w) != seen.back()) seen.push_back(Message(w));
    count = w->Panel_offset_pos_sensor_count->Caption();
    degrees = w->Panel_offset_pos_sensor_grad->Caption();
    hallIndex = w->Panel_encoder_and_hall_indice_hall_dat->Caption();
    stoppedInDrive = StopAndClose(w, &stopText);
  }));

  EXPECT_EQ(dialogCaption, L"Impostazioni Taratura");
  EXPECT_FALSE(continueBeforeConfirm) << "Continue waits for the current's confirmation";
  // Fatal on failure, because the next line indexes the first recorded box.
  ASSERT_GE(boxes.Count(), 1);
  EXPECT_EQ(boxes.Calls[0].Text, L"L'errata impostazione della corrente\n può danneggiare il motore!");
  EXPECT_EQ(windows, 1);
  ASSERT_TRUE(held);
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(Contains(seen.front(), kWait)) << "the rotor is first pulled into place";
  EXPECT_EQ(HeldTexts(seen), 1u) << "the held text comes once";
  EXPECT_TRUE(startOffWhileRunning);
  EXPECT_TRUE(closeOffWhileRunning);
  EXPECT_EQ(count, L"15000");
  // A full turn is 65536 counts: 15000 * 360 / 65536 = 82.397, shown with two decimals.
  EXPECT_EQ(degrees, L"82.40°");
  EXPECT_EQ(hallIndex, L"5");
  EXPECT_TRUE(Contains(stopText, L"Procedura terminata"));
  EXPECT_TRUE(stoppedInDrive);
  EXPECT_EQ(Procs(7, 1), 1u);
  // The Stop button of this window sends the general stop (0, 0), while its close box during a run
  // sends (7, 0). Counting them apart shows which path was taken.
  EXPECT_EQ(Procs(0, 0), 1u) << "Stop stops whatever runs";
  EXPECT_EQ(Procs(7, 0), 0u) << "closing after Stop sends nothing";
  EXPECT_EQ(sim->Phasing().Running(), 0);
  // The forms' global pointers must be null again after closing, or later code would take a
  // destroyed window for an open one.
  EXPECT_EQ(VC1Form_Azzera_Enc, nullptr);
  EXPECT_EQ(VC1Form_Azzera_Enc_Ck, nullptr);
}

TEST_F(Vc1Phasing, AbsoluteEncoderZeroingRunsProcedureNineHeldFromStepTwo) {
  UiTest::MessageBoxRecorder boxes;
  std::vector<UnicodeString> seen;
  bool held = false, stopped = false;
  UnicodeString degrees, angle;
  ASSERT_TRUE(AbsoluteWindow([&](TVC1Form_Azzera_Enc_ABS* w) {
    EXPECT_EQ(w->Panel_encoder_and_hall_indice_hall, nullptr) << "no Hall panel";
    EXPECT_EQ(w->ClientHeight(), 453);
    held = StartUntilHeld(w, seen);
    degrees = w->Panel_offset_pos_sensor_grad->Caption();
    angle = w->Panel_angolo_elettrico_count->Caption();
    stopped = StopAndClose(w);
  }));

  ASSERT_GE(boxes.Count(), 1);
  // Only a part is compared, as the warning for this sensor also speaks of the current.
  EXPECT_TRUE(Contains(boxes.Calls[0].Text, L"L'errata impostazione dei poli motore")) << "SSI: the poles too";
  ASSERT_TRUE(held);
  EXPECT_TRUE(Contains(seen.front(), kWait));
  EXPECT_EQ(HeldTexts(seen), 1u);
  EXPECT_EQ(degrees, L"82.40°");
  EXPECT_EQ(angle, L"0");
  EXPECT_TRUE(stopped);
  EXPECT_EQ(Procs(9, 1), 1u);
  // Unlike the encoder window, Stop here names the procedure it ends, so the general stop must
  // stay at 0. The close that follows must not add a second one.
  EXPECT_EQ(Procs(9, 0), 1u) << "its own stop";
  EXPECT_EQ(Procs(0, 0), 0u);
  EXPECT_EQ(VC1Form_Azzera_Enc_ABS, nullptr);
}

// ---------------------------------------------------------------- closing and bounds
TEST_F(Vc1Phasing, ClosingTheEncoderWindowDuringAPhaseStopsItsProcedureOnce) {
  ASSERT_TRUE(CloseDuringPhase<TVC1Form_Azzera_Enc>(1, &TVC1Frame_mot_feedback::BitBtn_azzera_encoder_and_hall));
  EXPECT_EQ(sim->Phasing().Running(), 0);
  EXPECT_EQ(Procs(7, 0), 1u);
  EXPECT_EQ(Procs(0, 0), 0u);
}

// For this window the close box and the Stop button send the same request, (9, 0), so only the
// count can show a repeated stop.
TEST_F(Vc1Phasing, ClosingTheAbsoluteWindowDuringAPhaseStopsItsProcedureOnce) {
  ASSERT_TRUE(CloseDuringPhase<TVC1Form_Azzera_Enc_ABS>(3, &TVC1Frame_mot_feedback::BitBtn_azzera_encoder_SSI));
  EXPECT_EQ(sim->Phasing().Running(), 0);
  EXPECT_EQ(Procs(9, 0), 1u);
  EXPECT_EQ(Procs(0, 0), 0u);
}

// The whole drive falls silent here, so the stop the window owes can't be delivered until the link
// returns. The user must be told at once all the same, and be left able to close the window.
TEST_F(Vc1Phasing, ALinkLostDuringARunReportsItAndStopsTheDriveOnceTheLinkIsBack) {
  UiTest::MessageBoxRecorder boxes;
  bool incomplete = false, onlyClose = false, stopped = false;
  ASSERT_TRUE(EncoderWindow([&](TVC1Form_Azzera_Enc* w) {
    std::vector<UnicodeString> seen;
    // A fatal failure inside a lambda leaves only the lambda. The flags keep their false start
    // values, so the checks after the window still report it.
    ASSERT_TRUE(StartUntilHeld(w, seen));
    sim->SetSilent(true);
    incomplete = PumpUntil([w] { return Contains(Message(w), kIncomplete); }, 5000);
    // The frame's own handling of the lost link runs on the same thread.
    onlyClose = OnlyClose(w, 5000);
    // The simulated drive goes on with procedure 7 by itself, which is why the stop is still
    // needed later.
    EXPECT_EQ(sim->Phasing().Running(), 7) << "nothing reached the drive";
    sim->SetSilent(false);
    // A longer limit than elsewhere, as the link has to be made again before the stop can go out.
    stopped = PumpUntil([this] { return sim->Phasing().Running() == 0; }, 8000);
    UiTest::ProcessMessagesFor(300);
    // Ends the modal loop through the form's result, without a click on the Close button.
    w->ModalResult = mrCancel;
  }));
  EXPECT_TRUE(incomplete);
  EXPECT_TRUE(onlyClose);
  EXPECT_TRUE(stopped) << "the stop went out when the link came back";
  EXPECT_EQ(Procs(0, 0), 1u);
  EXPECT_EQ(Procs(7, 0), 0u);
}

// Only the zeroing block goes unanswered here; the drive still takes other requests. The stop must
// therefore go out while the block is still silent, not after some recovery as with a lost link.
TEST_F(Vc1Phasing, ADriveThatStopsAnsweringItsBlockEndsTheRunWithTheMessageAndTheStop) {
  UiTest::MessageBoxRecorder boxes;
  bool ended = false;
  uint64_t silentAt = 0, endedAt = 0;
  ASSERT_TRUE(EncoderWindow([&](TVC1Form_Azzera_Enc* w) {
    std::vector<UnicodeString> seen;
    ASSERT_TRUE(StartUntilHeld(w, seen));
    sim->Phasing().SetSilent(true);
    silentAt = MonotonicMs();
    ended = PumpUntil([w] { return Contains(Message(w), kIncomplete); }, 5000);
    endedAt = MonotonicMs();
    // Checked before the block answers again, so the stop can't be credited to the recovery.
    EXPECT_TRUE(PumpUntil([this] { return Procs(0, 0) == 1; }, 5000)) << "the stop goes out";
    sim->Phasing().SetSilent(false);
    UiTest::ProcessMessagesFor(300);
    w->ModalResult = mrCancel;
  }));
  ASSERT_TRUE(ended);
  // The hold, the link's two tries of the last request and a tick.
  EXPECT_LT(endedAt - silentAt, 3000u);
  EXPECT_EQ(sim->Phasing().Running(), 0);
  EXPECT_EQ(Procs(0, 0), 1u);
  EXPECT_EQ(Procs(7, 0), 0u) << "the run ended: closing sends no second stop";
}

TEST_F(Vc1Phasing, ADriveFaultEndsTheRunIncompleteWithoutAStop) {
  simvc1::PhasingScript fault;
  fault.StepMs = 30;
  fault.FaultAtStep = 4;
  // Replaces the script from SetUp and has to be in place before Start. With a fault at step 4 the
  // drive ends the procedure itself, so neither form of the stop is expected.
  sim->Phasing().SetScript(fault);
  UiTest::MessageBoxRecorder boxes;
  bool incomplete = false, buttonsOff = false;
  ASSERT_TRUE(EncoderWindow([&](TVC1Form_Azzera_Enc* w) {
    ASSERT_TRUE(Start(w));
    incomplete = PumpUntil([w] { return Contains(Message(w), kIncomplete); }, 5000);
    buttonsOff = OnlyClose(w, 2000);
    UiTest::Click(w->BitBtn_close);
  }));
  EXPECT_TRUE(incomplete);
  EXPECT_TRUE(buttonsOff) << "an alarm leaves only Close";
  EXPECT_EQ(Procs(0, 0), 0u);
  EXPECT_EQ(Procs(7, 0), 0u);
}

// ---------------------------------------------------------------- values shown
TEST_F(Vc1Phasing, OffsetPanelsFoldAboveHalfATurnAndCountsStayUnsigned) {
  UiTest::MessageBoxRecorder boxes;
  struct Case {
    uint16_t offset;
    const wchar_t* degrees;
    const wchar_t* counts;
  };
  // Exactly half a turn stays positive: 32768 is 180.00. One count more folds: 32769 * 360 / 65536
  // = 180.0055, less 360 gives -179.99. The last count, 65535, is 359.9945 and becomes -0.01. The
  // counts panel shows the raw value in all three cases.
  const Case cases[] = {{32768, L"180.00°", L"32768"}, {32769, L"-179.99°", L"32769"}, {65535, L"-0.01°", L"65535"}};
  std::vector<std::pair<UnicodeString, UnicodeString>> shown;
  ASSERT_TRUE(EncoderWindow([&](TVC1Form_Azzera_Enc* w) {
    for (const Case& c : cases) {
      simvc1::PhasingScript script;
      script.StepMs = 20;
      script.Offset = c.offset;
      sim->Phasing().SetScript(script);
      std::vector<UnicodeString> seen;
      // A failed start leaves `shown` short, and the size check after the window reports it before
      // the entries are compared.
      if (!StartUntilHeld(w, seen)) break;
      // The first held block may still be on its way to the cells.
      PumpUntil([&] { return w->Panel_offset_pos_sensor_count->Caption() == c.counts; }, 2000);
      shown.emplace_back(w->Panel_offset_pos_sensor_grad->Caption(), w->Panel_offset_pos_sensor_count->Caption());
      UiTest::Click(w->BitBtn_stop);
      // The run must have ended in the drive before the next pass puts in a new script and starts
      // again in the same window.
      PumpUntil([this] { return sim->Phasing().Running() == 0; }, 3000);
    }
    PumpUntil([w] { return w->BitBtn_close->Enabled(); }, 3000);
    UiTest::Click(w->BitBtn_close);
  }));
  ASSERT_EQ(shown.size(), std::size(cases));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].first, cases[i].degrees) << cases[i].offset;
    EXPECT_EQ(shown[i].second, cases[i].counts) << cases[i].offset;
  }
  EXPECT_EQ(Procs(7, 1), 3u);
  EXPECT_EQ(Procs(0, 0), 3u);
}

TEST_F(Vc1Phasing, HallsOnlyShowTheOffsetEditorAndAFixedAngleOf270Degrees) {
  UiTest::MessageBoxRecorder boxes;
  UnicodeString angleDegrees, angleCount;
  bool editorShown = false, offsetHidden = false;
  ASSERT_TRUE(HallsWindow([&](TVC1Form_Azzera_Enc* w) {
    editorShown = w->FlowPanel_encoder_offset_only_halls->Visible() && w->OffsetEditor;
    offsetHidden = !w->Panel_offset_sensor->Visible();
    std::vector<UnicodeString> seen;
    // Not fatal, so that the lambda goes on to Stop and Close even when the rotor was not seen
    // held.
    EXPECT_TRUE(StartUntilHeld(w, seen));
    angleDegrees = w->Panel_angolo_elettrico_grad->Caption();
    angleCount = w->Panel_angolo_elettrico_count->Caption();
    UiTest::Click(w->BitBtn_stop);
    PumpUntil([w] { return w->BitBtn_close->Enabled(); }, 3000);
    // The offset found is taken by hand; it goes to the drive at once.
    UiTest::TypeText(w->OffsetEditor->Memo, L"82.40");
    UiTest::Click(w->BitBtn_close);
  }));
  EXPECT_TRUE(editorShown);
  EXPECT_TRUE(offsetHidden);
  // 270 degrees is 49152 counts, since 49152 * 360 / 65536 = 270. Both panels must agree on the
  // fixed angle.
  EXPECT_EQ(angleDegrees, L"270.00°") << "whatever the drive reports";
  EXPECT_EQ(angleCount, L"49152");
  EXPECT_TRUE(PumpUntil(
      [this] {
        // The editor holds degrees and the image hundredths of a degree, so the "82.40" typed
        // above arrives as 8240 at offset 128. The write travels over the link, hence the search
        // is repeated while pumping.
        for (const auto& wr : sim->ImageWrites())
          if (wr.offset == 128 && wr.value == 8240) return true;
        return false;
      },
      3000));
}

// The dial's offset text, drawn by the window as it draws its image.
std::vector<UnicodeString> DialTexts(TVC1PhasingForm* w, uint8_t hall, uint16_t angle, uint16_t offset) {
  TRecordingCanvas c(269, 230);
  w->DrawDial(&c, 269, 230, hall, angle, offset, true);
  std::vector<UnicodeString> texts;
  // Texts are gathered by kind of drawing call, so their order is not the order of drawing.
  // Callers should only ask whether a text is present.
  for (const CanvasOp& op : c.OfKind(CanvasOp::TextRect)) texts.push_back(op.text);
  for (const CanvasOp& op : c.OfKind(CanvasOp::TextOut)) texts.push_back(op.text);
  return texts;
}
// Compares whole texts, unlike Contains, so "0°" is not found inside "60°".
bool Has(const std::vector<UnicodeString>& texts, const wchar_t* t) {
  return std::find(texts.begin(), texts.end(), UnicodeString(t)) != texts.end();
}

TEST_F(Vc1Phasing, DialWritesTheSignedOffsetForAnEncoder) {
  UiTest::MessageBoxRecorder boxes;
  std::vector<UnicodeString> wide, zero;
  ASSERT_TRUE(EncoderWindow([&](TVC1Form_Azzera_Enc* w) {
    // 40000 * 360 / 65536 = 219.73, which is above half a turn and so is written as 219.73 - 360 =
    // -140.27. No run is started; the dial is drawn from the arguments alone.
    wide = DialTexts(w, 5, 0, 40000);
    zero = DialTexts(w, 5, 0, 0);
    w->ModalResult = mrCancel;
  }));
  EXPECT_TRUE(Has(wide, L"-140.27°"));
  EXPECT_TRUE(Has(zero, L"0.00°"));
}

TEST_F(Vc1Phasing, DialOfHallsOnlyWritesTheSectorAngle) {
  UiTest::MessageBoxRecorder boxes;
  // Hall codes of sectors 0..5, then the two codes of no sector.
  const uint8_t codes[] = {4, 5, 1, 3, 2, 6, 0, 7};
  const wchar_t* texts[] = {L"60°", L"120°", L"-180°", L"-120°", L"-60°", L"0°", L"-120°", L"-120°"};
  std::vector<std::vector<UnicodeString>> drawn;
  ASSERT_TRUE(HallsWindow([&](TVC1Form_Azzera_Enc* w) {
    // The offset passed, 1234 counts or about 6.78°, matches none of the expected texts, so a dial
    // that drew the offset instead of the sector would fail.
    for (uint8_t code : codes) drawn.push_back(DialTexts(w, code, 0, 1234));
    w->ModalResult = mrCancel;
  }));
  ASSERT_EQ(drawn.size(), std::size(codes));
  for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_TRUE(Has(drawn[i], texts[i])) << int(codes[i]);
  // The two codes without a sector share one value: 43776 * 360 / 65536 = 240.47, or -119.53
  // folded, which in whole degrees is the -120° drawn above.
  EXPECT_EQ(HallSectorCounts(HallSectorOf(0)), 43776);
  EXPECT_EQ(HallSectorCounts(HallSectorOf(7)), 43776);
}

TEST_F(Vc1Phasing, AbsoluteDialIsHatchedAndGreyUntilStepTwoWithItsLabelMeasuredInSize8) {
  UiTest::MessageBoxRecorder boxes;
  TRecordingCanvas early(269, 230), held(269, 230);
  ASSERT_TRUE(AbsoluteWindow([&](TVC1Form_Azzera_Enc_ABS* w) {
    // For this window the fourth argument is the procedure's step, where the encoder window takes
    // the Hall code. Step 1 is the rotor still being pulled, step 2 the rotor held.
    w->DrawDial(&early, 269, 230, 1, 0, 15000, true);
    w->DrawDial(&held, 269, 230, 2, 0, 15000, true);
    w->ModalResult = mrCancel;
  }));
  // R = 113, R1 = 97; "0" is 11 pixels high in size 8: the line ends at 115 - 108.
  const auto lines = held.OfKind(CanvasOp::LineTo);
  ASSERT_FALSE(lines.empty());
  // The centre is 269 / 2 = 134 and 230 / 2 = 115 in whole pixels. The line is R1 plus the text
  // height long, 97 + 11 = 108, so at angle 0 it ends at (134, 115 - 108 = 7).
  EXPECT_EQ(lines.front().args, (std::vector<int>{134, 7})) << "straight up, drawn first";
  auto label = [](const TRecordingCanvas& c) {
    // Gives an empty operation when the label was not drawn. The text is therefore checked before
    // the arguments are indexed.
    for (const CanvasOp& op : c.OfKind(CanvasOp::TextRect))
      if (op.text == L"82.40°") return op;
    return CanvasOp{};
  };
  const CanvasOp a = label(early), b = label(held);
  ASSERT_EQ(b.text, L"82.40°");
  EXPECT_EQ(b.args[0], 144);
  EXPECT_EQ(b.args[1], 7);
  // The box is as wide as the widest possible text in size 8, not as the label itself, although
  // the label is then drawn in size 10. Measuring in the drawing font would change these numbers.
  EXPECT_EQ(b.args[2] - b.args[0], 63) << "\"-000,00 °\" in size 8";
  EXPECT_EQ(b.args[3] - b.args[1], 11);
  EXPECT_EQ(b.fontSize, 10);
  EXPECT_EQ(b.fontColor, clBlack);
  ASSERT_EQ(a.text, L"82.40°");
  EXPECT_EQ(a.fontColor, TColor(0x808080));
  // The ring: hatched red before, hatched blue from step 2; the wedge only then.
  auto fills = [](const TRecordingCanvas& c, TColor colour, TBrushStyle style) {
    int n = 0;
    // Colour and brush style must both match, so that a solid fill in the ring's colour is not
    // taken for a hatched one.
    for (const CanvasOp& op : c.OfKind(CanvasOp::FloodFill)) n += op.brushColor == colour && op.brushStyle == style;
    return n;
  };
  EXPECT_EQ(fills(early, clRed, bsDiagCross), 6);
  EXPECT_EQ(fills(held, clBlue, bsDiagCross), 6);
  EXPECT_EQ(fills(early, clYellow, bsSolid), 0);
  EXPECT_EQ(fills(held, clYellow, bsSolid), 1);
}

// ---------------------------------------------------------------- the settings dialog
TEST_F(Vc1Phasing, SettingsDialogKeepsTheBitSumAt31AndWritesThePoleCount) {
  UiTest::MessageBoxRecorder boxes;
  uint16_t multiAfter12 = 0, multiAfter11 = 0, poles = 0;
  UnicodeString sumText, comboText;
  int poleItems = 0;
  ASSERT_TRUE(OpenDialog(3, &TVC1Frame_mot_feedback::BitBtn_azzera_encoder_SSI, [&](TVC1Form_Azzera_Enc_Ck* d) {
    poleItems = d->ComboBox_poli_motore_rotativo->Items->Count();
    comboText = d->ComboBox_poli_motore_rotativo->Text();
    UiTest::TypeText(d->MultiTurnEditor->Memo, L"12");  // 20 + 12 = 32
    // Reads the program's own copy of the image, not the drive's, right after the typing. A
    // refused entry must never get there, not even for a moment, so no messages are pumped in
    // between.
    multiAfter12 = *reinterpret_cast<uint16_t*>(_VC1.DriveImage[0] + 166);
    // The message comes after the typing call has returned, so messages are pumped until the box
    // is recorded.
    PumpUntil([&] { return boxes.Count() > 0; }, 1000);
    if (boxes.Count() > 0) sumText = boxes.Last().Text;
    // 20 + 11 = 31 is the largest sum allowed, so this tests the limit from its permitted side.
    UiTest::TypeText(d->MultiTurnEditor->Memo, L"11");
    multiAfter11 = *reinterpret_cast<uint16_t*>(_VC1.DriveImage[0] + 166);
    // The list shows poles and the image holds pairs: item 5 is "12" and is stored as 12 / 2 = 6.
    UiTest::SelectComboItem(d->ComboBox_poli_motore_rotativo, 5);  // "12"
    poles = *reinterpret_cast<uint16_t*>(_VC1.DriveImage[0] + 150);
    UiTest::Click(d->BitBtn_close);
  }));
  EXPECT_EQ(poleItems, 25);
  EXPECT_EQ(comboText, L"8");
  EXPECT_EQ(multiAfter12, 10) << "refused";
  EXPECT_EQ(sumText, L"La somma di 'Bit singolo giro'  e  'Bit multi giro'\n non deve superare il valore 31!");
  EXPECT_EQ(multiAfter11, 11);
  EXPECT_EQ(poles, 6);
  EXPECT_EQ(windows, 0) << "Close opens no zeroing window";
  EXPECT_TRUE(PumpUntil(
      [this] {
        bool bits = false, pole = false;
        for (const auto& wr : sim->ImageWrites()) {
          // Each flag stays set once its write is found, so the two writes may come in either
          // order with others between them.
          bits |= wr.offset == 166 && wr.value == 11;
          pole |= wr.offset == 150 && wr.value == 6;
        }
        return bits && pole;
      },
      3000))
      << "both written to the drive";
  // Runs after both accepted values have arrived, so a refused 12 sent before them would already
  // be in the record.
  for (const auto& wr : sim->ImageWrites()) EXPECT_FALSE(wr.offset == 166 && wr.value == 12);
  EXPECT_EQ(Procs(9, 1), 0u);
}

// The dialog is opened while the drive is still free of alarms, then the alarm comes up behind it.
// This shows that the condition is tested again on Continue and not just when the dialog opens.
TEST_F(Vc1Phasing, AnAlarmRaisedWhileTheDialogIsOpenKeepsTheWindowShut) {
  UiTest::MessageBoxRecorder boxes;
  bool alarmSeen = false;
  ASSERT_TRUE(OpenDialog(1, &TVC1Frame_mot_feedback::BitBtn_azzera_encoder_and_hall, [&](TVC1Form_Azzera_Enc_Ck* d) {
    simvc1::Vc1Status st{};
    st.statusWord = 0x0200;
    st.alarmWord = 0x10;
    sim->SetStatus(st);
    // The alarm must have reached the program's status before Continue is clicked, or the click
    // could win the race and open the window. The status is shared, hence the lock.
    alarmSeen = PumpUntil(
        [] {
          std::lock_guard<std::mutex> g(_VC1.ImageLock);
          return _VC1.Status.AlarmWord != 0;
        },
        3000);
    UiTest::Click(d->BitBtn_conferma_corrente);
    UiTest::Click(d->BitBtn_continua);
  }));
  EXPECT_TRUE(alarmSeen);
  EXPECT_EQ(windows, 0);
  EXPECT_EQ(Procs(7, 1), 0u);
}

TEST_F(Vc1Phasing, DialogAndWindowSpeakTheUiLanguage) {
  TVC1Frame_mot_feedback* page = FeedbackPage(1);
  ASSERT_NE(page, nullptr);
  // Switched only after the page is open, because FeedbackPage finds it by the Italian names in
  // the tree.
  Settings.UiLanguage = 1;
  UiTest::MessageBoxRecorder boxes;
  UnicodeString dialogLines, confirm, rated, caption, wait, group;
  UiTest::ModalAnswerer modal([&](TForm& form) {
    if (auto* d = dynamic_cast<TVC1Form_Azzera_Enc_Ck*>(&form)) {
      dialogCaption = d->Caption();
      dialogLines = d->RichEdit_dialog->Lines->Text();
      confirm = d->BitBtn_conferma_corrente->Caption();
      rated = d->FlowPanel_corr_nom->Caption();
      UiTest::Click(d->BitBtn_conferma_corrente);
      UiTest::Click(d->BitBtn_continua);
    } else if (auto* w = dynamic_cast<TVC1Form_Azzera_Enc*>(&form)) {
      caption = w->Caption();
      group = w->GroupBox_azzera_offset_encoder->Caption();
      if (Start(w)) PumpUntil([&] { return Contains(Message(w), L"Wait rotor positioning"); }, 3000);
      wait = Message(w);
      w->Close();
    } else {
      form.ModalResult = mrCancel;
    }
  });
  UiTest::Click(page->BitBtn_azzera_encoder_and_hall);
  EXPECT_EQ(dialogCaption, L"calibration settings");
  EXPECT_TRUE(Contains(dialogLines, L"Rotor must be free to rotate"));
  EXPECT_TRUE(Contains(dialogLines, L"berore start Tuning!"));
  EXPECT_EQ(confirm, L"Current confirmation");
  EXPECT_EQ(rated, L"Motor nominal current [A]");
  ASSERT_GE(boxes.Count(), 1);
  EXPECT_EQ(boxes.Calls[0].Text, L"Incorrect setting of the current\n can damage the motor!");
  EXPECT_EQ(caption, L"Reset encoder");
  EXPECT_EQ(group, L"Reset encoder offset");
  EXPECT_TRUE(Contains(wait, L"Attention"));
  EXPECT_TRUE(Contains(wait, L"Wait rotor positioning"));
}

// Encoder counts carry one unit name in every VC1 window: the frame's
// monitor panel and the zeroing window's angle and offset captions agree in
// each language (French "Points").
TEST_F(Vc1Phasing, TheZeroingWindowNamesTheCountsAsTheMonitorPanelDoes) {
  TVC1Frame_mot_feedback* page = FeedbackPage(1);
  ASSERT_NE(page, nullptr);
  UiTest::MessageBoxRecorder boxes;
  const struct Case {
    TMenuItem* TFormMain::*language;
    const wchar_t* unit;
  } cases[] = {
      {&TFormMain::Menu_Italiano, L"Counts"},
      {&TFormMain::Menu_Inglese, L"Counts"},
      {&TFormMain::Menu_Francese, L"Points"},
      {&TFormMain::Menu_Cinese, L"\u8ba1\u6570"},
  };
  // The language is changed through the real menu with the frame online, so this also covers
  // captions already on screen being renamed.
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.unit));
    UiTest::ClickMenu(form_->*c.language);
    UiTest::ProcessMessages();
    // Fetched again after each change of language instead of relying on the pointer from before
    // it.
    page = VC1Frame_mot_feedback(0);
    ASSERT_NE(page, nullptr);
    UnicodeString angle, offset;
    int shown = 0;
    UiTest::ModalAnswerer modal([&](TForm& form) {
      if (auto* d = dynamic_cast<TVC1Form_Azzera_Enc_Ck*>(&form)) {
        UiTest::Click(d->BitBtn_conferma_corrente);
        UiTest::Click(d->BitBtn_continua);
      } else if (auto* w = dynamic_cast<TVC1Form_Azzera_Enc*>(&form)) {
        ++shown;
        angle = w->Panel_angolo_elettrico->Caption();
        offset = w->Panel_offset_sensor->Caption();
        w->Close();
      } else {
        form.ModalResult = mrCancel;
      }
    });
    UiTest::Click(page->BitBtn_azzera_encoder_and_hall);
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(VC1FrameMain->Panel_pos_unit_mis->Caption(), c.unit);
    const std::wstring tail = std::wstring(L" [") + c.unit + L",\u00b0]";
    for (const UnicodeString& caption : {angle, offset}) {
      const std::wstring t = caption.c_str();
      // For "Counts" the caption must end in " [Counts,°]". Requiring more characters than the
      // tail itself means that a caption made of the unit alone fails too.
      EXPECT_TRUE(t.size() > tail.size() && t.compare(t.size() - tail.size(), tail.size(), tail) == 0)
          << WideToUtf8(t);
    }
  }
}

TEST_F(Vc1Phasing, SettingsDialogFromTheFramesF6ShowsTheEncoderResolution) {
  TVC1Frame_mot_feedback* page = FeedbackPage(1);
  ASSERT_NE(page, nullptr);
  UiTest::MessageBoxRecorder boxes;
  UnicodeString resolution, pulsesCaption;
  bool serialShown = true;
  auto modal = AnswerDialog([&](TVC1Form_Azzera_Enc_Ck* d) {
    serialShown = d->PageControl_feedback_type->ActivePage() == d->TabSheet_mot_feedback_encoder_serial_ssi;
    pulsesCaption = d->FlowPanel_encoder_imp->Caption();
    UiTest::TypeText(d->PulsesEditor->Memo, L"2500");
    // The resolution is four times the pulses: 2500 * 4 = 10000.
    resolution = d->Panel_encoder_risoluzione_giro_dat_increment->Caption();
    UiTest::Click(d->BitBtn_conferma_corrente);
    UiTest::Click(d->BitBtn_continua);
  });
  TVC1FrameMain* f = VC1FrameMain;
  f->Panel_debug->Visible = true;  // the developer's panel
  UiTest::Click(f->BitBtn_F6);
  EXPECT_EQ(resolution, L"10000");
  EXPECT_EQ(pulsesCaption, L"Impulsi/giro");
  EXPECT_FALSE(serialShown);
  // Confirm and Continue were both clicked, so it is the way the dialog was opened that keeps the
  // window away, not a missing click.
  EXPECT_EQ(windows, 0) << "F6 opens the dialog alone";
  EXPECT_EQ(VC1Form_Azzera_Enc_Ck, nullptr);
}

}  // namespace
