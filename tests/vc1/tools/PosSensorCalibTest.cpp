// The VC1 position-sensor calibration as the user reaches it: the main
// form's device selector, the VC1 frame connected over the pseudo-terminal
// to the simulated drive, then the main form's "Taratura Sensore Pos."
// item (or the frame's button): the settings dialog, then the calibration
// window. The drive runs its own calibration and reports it in block 2.
#include <algorithm>
#include <cstring>

#include "core/forms/Graph_rotx.h"
#include "tests/vc1/main/FrameFixture.h"
#include "vc1/tools/Vc1tar_pos_sensor.h"
#include "vc1/tools/Vc1tar_pos_sensor_ck.h"

using namespace vc1frame;

namespace {

// Runs the motor pole and sensor offset calibration from the user's side against a simulated
// drive, and checks the window, the program's live image, the commands sent and the values written
// back. A test sets the drive's fields and calibration script, goes online, installs an answerer
// for the modal forms and then clicks the menu item or button, which returns once those forms are
// closed. Results reach the live image first and the drive only if the user accepts the offer, so
// the two are checked apart. Commands and image writes accumulate in the simulator, so some tests
// take a starting count or clear the record.
class Vc1PosSensor : public Vc1FrameTest {
 protected:
  void SetUp() override {
    Vc1FrameTest::SetUp();
    SetDriveFields(1, {});
    DriveFollowsItsBus();
  }
  void TearDown() override {
    Vc1FrameTest::TearDown();
    // The flags are global and outlive the frame. A finished calibration sets the bit for a
    // changed image, which would otherwise carry over into the next test.
    _VC1.Vc1RemoteFlags = 0;
  }
  // The drive's feedback type and further 16-bit fields (drive order).
  void SetDriveFields(uint16_t feedback, const std::vector<std::pair<std::size_t, uint16_t>>& more) {
    sim->Drive().WithImage([&](std::vector<uint8_t>& img) {
      auto put16 = [&](std::size_t at, uint16_t v) {
        img[at] = static_cast<uint8_t>(v >> 8);
        img[at + 1] = static_cast<uint8_t>(v);
      };
      put16(vc1off::ControlType, 1);
      put16(132, 0);  // rotary motor
      put16(162, feedback);
      // One pole pair and an offset of 1234 are values no script here produces, so finding them
      // later proves that a run has written nothing.
      put16(150, 1);
      put16(128, 1234);
      // Applied after the defaults, so a field given by the caller wins over the value set above.
      for (const auto& [at, v] : more) put16(at, v);
    });
  }
  void Online() {
    ASSERT_NE(Open(), nullptr);
    ConnectOnline();
  }
  static uint16_t Live16(uint32_t offset) {
    uint16_t v;
    // Reads the program's copy under the lock that guards it. A value here says nothing about the
    // drive, which has its own image.
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    std::memcpy(&v, _VC1.DriveImage[0] + offset, 2);
    return v;
  }
  static bool Contains(const UnicodeString& text, const wchar_t* part) {
    return std::wstring(text.c_str()).find(part) != std::wstring::npos;
  }
  // The message box's lines, joined by CR LF.
  static UnicodeString Message(TVC1Form_tar_pos_sensor* w) {
    std::wstring t = w->RichEdit_taratura->Lines->Text().c_str();
    while (!t.empty() && (t.back() == L'\n' || t.back() == L'\r')) t.pop_back();
    return UnicodeString(t.c_str());
  }
  std::size_t Block2Requests() const {
    std::size_t n = 0;
    // The block number is the third byte. Requests too short to hold one are not counted.
    for (const auto& r : sim->RequestsOf(simvc1::REQ_BLOCK)) n += r.size() > 2 && r[2] == 2;
    return n;
  }
  // Pairs of procedure and value in the order received: (0, 1) starts the full calibration, (5, 1)
  // the one for poles only, and (0, 0) is the stop.
  std::vector<std::pair<uint8_t, uint8_t>> Commands() const { return sim->PosSensorCalib().Commands(); }
  unsigned StopsSent() const {
    const auto c = Commands();
    return static_cast<unsigned>(std::count(c.begin(), c.end(), std::make_pair<uint8_t, uint8_t>(0, 0)));
  }
  // The dialog confirmed and continued; the calibration window to `run`.
  template <class Run>
  std::unique_ptr<UiTest::ModalAnswerer> Answer(Run run) {
    return std::make_unique<UiTest::ModalAnswerer>([this, run](TForm& form) {
      // Each form is noted by name before it is answered, so tests can check which forms came and
      // in what order.
      shown.push_back(form.Name());
      if (auto* d = dynamic_cast<TVC1Form_tar_pos_sensor_ck*>(&form)) {
        // Both states are read before the clicks, because confirming the current enables Continue.
        continueBeforeConfirm = d->BitBtn_continua->Enabled();
        comboEnabled = d->ComboBox_modo_tar->Enabled();
        UiTest::Click(d->BitBtn_conferma_corrente);
        UiTest::Click(d->BitBtn_continua);
      } else if (auto* w = dynamic_cast<TVC1Form_tar_pos_sensor*>(&form)) {
        run(w);
      } else {
        form.ModalResult = mrCancel;
      }
    });
  }
  // The main form's item, once the frame has it enabled again (it follows
  // the drive's power-on bit, set while a run drives the motor).
  void ClickTuningItem() {
    ASSERT_TRUE(PumpUntil([this] { return form_->Menu_tar_sensor_pos->Enabled(); }, 5000));
    UiTest::ClickMenu(form_->Menu_tar_sensor_pos);
  }
  // Start, then wait until the run shows the rotor.
  static bool StartAndFollow(TVC1Form_tar_pos_sensor* w) {
    if (!PumpUntil([w] { return w->BitBtn_start->Enabled(); }, 5000)) return false;
    UiTest::Click(w->BitBtn_start);
    // The panel shows dashes until the first position arrives from the drive. Waiting for it to
    // change ensures that the run is really under way, which a click on Start alone does not.
    return PumpUntil([w] { return w->Panel_posizione->Caption() != L"-----"; }, 5000);
  }
  std::vector<UnicodeString> shown;
  // These two start as the opposite of what the tests look for, so a dialog that never opened
  // fails the check.
  bool continueBeforeConfirm = true;
  bool comboEnabled = false;
};

// ---------------------------------------------------------------- whole runs
TEST_F(Vc1PosSensor, TheMenuItemRunsTheCalibrationAndWritesPolesAndOffsetIntoTheLiveImageOnly) {
  simvc1::TSimVc1PosSensorCalib::Script s;
  s.polePairs = 4;
  // 0x4000 is 16384 counts, a quarter of 65536. It must appear as 90.00 and as raw 16384 in the
  // window, and as 9000 hundredths of a degree in the image.
  s.offset = 0x4000;  // 90 degrees
  sim->PosSensorCalib().Set(s);
  Online();
  UiTest::MessageBoxRecorder boxes;
  // The answers are used in the order the boxes appear, so an additional box would shift them.
  boxes.Answers = {IDOK, IDNO};  // the current warning; the send offer declined
  std::vector<UnicodeString> poles;
  UnicodeString caption, end, position, offsetDeg, offsetRaw;
  bool closeOffDuringRun = true;
  auto modal = Answer([&](TVC1Form_tar_pos_sensor* w) {
    caption = w->Caption();
    EXPECT_FALSE(w->BitBtn_close->Enabled());
    EXPECT_EQ(w->Panel_poli_motore->Caption(), L"-----");
    ASSERT_TRUE(PumpUntil([w] { return w->BitBtn_start->Enabled(); }, 5000));
    UiTest::Click(w->BitBtn_start);
    EXPECT_EQ(Message(w), L"Taratura Poli Motore + Offset....");
    PumpUntil(
        [&] {
          const UnicodeString p = w->Panel_poli_motore->Caption();
          // Records each change of the caption, because the pole count is looked for among all
          // values shown during the run and not just at its end.
          if (poles.empty() || poles.back() != p) poles.push_back(p);
          // Close is only required to be off while the window, the drive and the first position
          // all say that a run is on. This leaves out the moments at either end where one side is
          // ahead of the other.
          if (w->Running && sim->PosSensorCalib().Running() && w->BitBtn_close->Enabled() &&
              w->Panel_posizione->Caption() != L"-----")
            closeOffDuringRun = false;
          return Contains(Message(w), L"Ok!");
        },
        10000);
    end = Message(w);
    position = w->Panel_posizione->Caption();
    offsetDeg = w->Panel_offset_pos_sensor_grad->Caption();
    offsetRaw = w->Panel_offset_pos_sensor->Caption();
    EXPECT_EQ(w->DialFlags, unsigned{DIAL_NEEDLE});
    EXPECT_EQ(w->ProgressBar_tar_resolv->Position(), 100);
    EXPECT_TRUE(w->BitBtn_start->Enabled());
    EXPECT_TRUE(w->BitBtn_close->Enabled());
    UiTest::Click(w->BitBtn_close);
    // Read while the form still exists; the global pointer is checked for null after the click has
    // returned.
    EXPECT_EQ(w->ModalResult, mrCancel) << "Close closes the window";
  });
  ClickTuningItem();

  EXPECT_EQ(shown, (std::vector<UnicodeString>{L"VC1Form_tar_pos_sensor_ck", L"VC1Form_tar_pos_sensor"}));
  EXPECT_FALSE(continueBeforeConfirm) << "Continue waits for the current confirmation";
  EXPECT_TRUE(comboEnabled) << "an encoder with Halls lets the user choose";
  EXPECT_EQ(caption, L"Taratura Sensore Pos.");
  EXPECT_EQ(end, L"Taratura Poli Motore + Offset Ok!");
  EXPECT_TRUE(closeOffDuringRun);
  // 4 pairs are shown as 8 poles; the two spaces after the digit are part of the caption.
  EXPECT_NE(std::find(poles.begin(), poles.end(), UnicodeString(L"8  ")), poles.end()) << "twice the pole pairs";
  EXPECT_EQ(position, L"90.00 °");
  EXPECT_EQ(offsetDeg, L"90.00 °");
  EXPECT_EQ(offsetRaw, L"16384");
  // Phase 6: image 150 the pole pairs, 128 the offset in hundredths of a
  // degree; the data count as changed.
  EXPECT_EQ(Live16(150), 4);
  EXPECT_EQ(Live16(128), 9000);
  EXPECT_TRUE(_VC1.Vc1RemoteFlags & kVc1ImageChanged);
  // Told they are not in the drive; declined, so the drive has its old values.
  ASSERT_EQ(boxes.Count(), 2);
  EXPECT_TRUE(Contains(boxes.Calls[1].Text, L"non ancora nel drive"));
  UiTest::ProcessMessagesFor(200);
  // With the offer declined, neither field may be sent, although the live image already holds the
  // new values.
  for (const auto& wr : sim->ImageWrites()) EXPECT_TRUE(wr.offset != 150 && wr.offset != 128) << wr.offset;
  // One start, no stop after a finished run, no further block requests.
  EXPECT_EQ(Commands(), (std::vector<std::pair<uint8_t, uint8_t>>{{0, 1}}));
  EXPECT_EQ(VC1Form_tar_pos_sensor, nullptr);
  // Requests still queued from the run are let out first. Otherwise they would be counted below as
  // polling that goes on after the window has closed.
  ASSERT_TRUE(PumpUntil([] { return _VC1.Link.QueueCount.load() == 0; }, 10000));
  UiTest::ProcessMessagesFor(100);
  const std::size_t blocks = Block2Requests();
  UiTest::ProcessMessagesFor(200);
  EXPECT_EQ(Block2Requests(), blocks);
}

TEST_F(Vc1PosSensor, AcceptingTheOfferSendsTheFieldsTheModeFound) {
  const struct {
    uint16_t feedback;
    bool polesOnly;
    uint8_t procedure;
  } cases[] = {{3, false, 0}, {0, true, 5}, {4, true, 5}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.feedback);
    SetDriveFields(k.feedback, {});
    simvc1::TSimVc1PosSensorCalib::Script s;
    s.polePairs = 3;
    s.offset = 32768;
    sim->PosSensorCalib().Set(s);
    Online();
    // Forgets writes made before this run, so those found below belong to the accepted offer.
    sim->ClearImageWrites();
    UiTest::MessageBoxRecorder boxes;
    boxes.Answers = {IDOK, IDYES};
    UnicodeString offsetText;
    auto modal = Answer([&](TVC1Form_tar_pos_sensor* w) {
      ASSERT_TRUE(PumpUntil([w] { return w->BitBtn_start->Enabled(); }, 5000));
      UiTest::Click(w->BitBtn_start);
      ASSERT_TRUE(PumpUntil([&] { return Contains(Message(w), L"Ok!"); }, 10000));
      offsetText = w->Panel_offset_pos_sensor->Caption();
      UiTest::Click(w->BitBtn_close);
    });
    UiTest::Click(VC1FrameMain->BitBtn_tar_sensor_pos);
    EXPECT_EQ(comboEnabled, !k.polesOnly);
    EXPECT_EQ(Vc1PosSensorPolesOnly(), k.polesOnly);
    ASSERT_FALSE(Commands().empty());
    EXPECT_EQ(Commands().back(), std::make_pair(k.procedure, uint8_t{1}));
    EXPECT_EQ(Live16(150), 3);
    // Half a turn, 32768 counts, is 18000 hundredths of a degree. With poles only, the 1234 set at
    // the start must survive.
    EXPECT_EQ(Live16(128), k.polesOnly ? 1234 : 18000);
    EXPECT_EQ(offsetText, k.polesOnly ? L"-----" : L"32768");
    auto written = [&](uint16_t offset, uint32_t value) {
      const auto w = sim->ImageWrites();
      return std::any_of(w.begin(), w.end(), [&](const auto& e) { return e.offset == offset && e.value == value; });
    };
    EXPECT_TRUE(PumpUntil([&] { return written(150, 3); }, 3000));
    // The pole count has arrived by now; the further wait gives an offset write time to follow, so
    // that its absence means something.
    UiTest::ProcessMessagesFor(100);
    const auto w = sim->ImageWrites();
    EXPECT_EQ(std::any_of(w.begin(), w.end(), [](const auto& e) { return e.offset == 128; }), !k.polesOnly);
    if (!k.polesOnly) { EXPECT_TRUE(written(128, 18000)); }
    CloseFrame();
  }
}

// ---------------------------------------------------------------- gates
TEST_F(Vc1PosSensor, WithFeedbackTypeTwoOrAnAlarmTheMenuItemOpensNothing) {
  const struct {
    uint16_t feedback;
    uint32_t alarm;
    const wchar_t* text;
  } cases[] = {{2, 0, L"Funzione taratura non possibile per questo sensore di feedback!"},
               {1, 0x10, L"Sistema in Allarme !"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.feedback);
    SetDriveFields(k.feedback, {});
    simvc1::Vc1Status st{};
    st.statusWord = 0x0200;
    st.alarmWord = k.alarm;
    sim->SetStatus(st);
    Online();
    if (k.alarm) {
      // The click must not come before the program knows of the alarm, or the gate would be tested
      // against the old status.
      ASSERT_TRUE(PumpUntil([] {
        std::lock_guard<std::mutex> g(_VC1.ImageLock);
        return _VC1.Status.AlarmWord != 0;
      }));
    }
    UiTest::MessageBoxRecorder boxes;
    UiTest::ModalAnswerer modal([&](TForm& f) {
      shown.push_back(f.Name());
      f.ModalResult = mrCancel;
    });
    form_->Menu_tar_sensor_pos->Enabled = true;  // the alarm greys it; the click still goes through the gate
    ClickTuningItem();
    // Refusal has three signs: no form shown, the reason in a box, and no command at the drive. A
    // gate that only showed the text and went on would fail here.
    EXPECT_TRUE(shown.empty());
    ASSERT_GE(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().Text, k.text);
    EXPECT_TRUE(Commands().empty());
    CloseFrame();
  }
}

// ---------------------------------------------------------------- stops
TEST_F(Vc1PosSensor, StopAndClosingDuringAPhaseSendTheStopOnce) {
  simvc1::TSimVc1PosSensorCalib::Script s;
  s.stepMs = 100000;  // stays in phase 0
  sim->PosSensorCalib().Set(s);
  Online();
  // First the Stop button, then the close box, over one connection. The stop count carries over
  // from the first pass, hence the count taken before each run.
  for (const bool byClose : {false, true}) {
    SCOPED_TRACE(byClose);
    UiTest::MessageBoxRecorder boxes;
    UnicodeString message;
    const unsigned before = StopsSent();
    auto modal = Answer([&](TVC1Form_tar_pos_sensor* w) {
      ASSERT_TRUE(StartAndFollow(w));
      if (byClose) {
        w->Close();  // the close box, while the drive turns the rotor
        return;
      }
      UiTest::Click(w->BitBtn_stop);
      message = Message(w);
      EXPECT_TRUE(w->BitBtn_close->Enabled());
      UiTest::ProcessMessagesFor(100);
      // Closing after Stop must stay silent: the run has already ended, and a second stop would
      // raise the count past before + 1.
      UiTest::Click(w->BitBtn_close);
    });
    ClickTuningItem();
    EXPECT_TRUE(PumpUntil([&] { return StopsSent() == before + 1; }, 3000));
    // The count has reached its target; this leaves time for a surplus stop to show before the
    // exact comparison.
    UiTest::ProcessMessagesFor(200);
    EXPECT_EQ(StopsSent(), before + 1) << "once";
    EXPECT_EQ(sim->PosSensorCalib().Running(), 0) << "the drive stopped";
    if (!byClose) {
      EXPECT_EQ(message, L"Attenzione: Taratura Incompleta!\r\nRiavviare la Taratura per completarla!");
    }
    EXPECT_EQ(Live16(150), 1) << "nothing written";
  }
}

TEST_F(Vc1PosSensor, AFaultStepEndsTheRunIncompleteAndWritesNothing) {
  simvc1::TSimVc1PosSensorCalib::Script s;
  s.faultPhase = 3;
  s.faultState = 5;
  sim->PosSensorCalib().Set(s);
  Online();
  UiTest::MessageBoxRecorder boxes;
  UnicodeString message;
  bool startAgain = false;
  auto modal = Answer([&](TVC1Form_tar_pos_sensor* w) {
    ASSERT_TRUE(StartAndFollow(w));
    PumpUntil([&] { return Contains(Message(w), L"Incompleta"); }, 10000);
    message = Message(w);
    startAgain = PumpUntil([w] { return w->BitBtn_start->Enabled() && w->BitBtn_close->Enabled(); }, 2000);
    EXPECT_FALSE(w->Running);
    UiTest::Click(w->BitBtn_close);
  });
  ClickTuningItem();
  // The whole text is compared. It is the first line of the message after Stop, without the second
  // line that asks to start again.
  EXPECT_EQ(message, L"Attenzione: Taratura Incompleta!");
  EXPECT_TRUE(startAgain);
  EXPECT_EQ(Live16(150), 1);
  EXPECT_EQ(Live16(128), 1234);
  // The offer to send would be a second box, and there is nothing to send after a fault.
  EXPECT_EQ(boxes.Count(), 1) << "only the current warning: no send offer";
}

TEST_F(Vc1PosSensor, ADriveThatStopsAnsweringTheBlockEndsTheRunWithTheMessageAndTheStop) {
  simvc1::TSimVc1PosSensorCalib::Script s;
  s.stepMs = 100000;
  sim->PosSensorCalib().Set(s);
  Online();
  UiTest::MessageBoxRecorder boxes;
  bool reported = false;
  uint64_t took = 0;
  auto modal = Answer([&](TVC1Form_tar_pos_sensor* w) {
    ASSERT_TRUE(StartAndFollow(w));
    // Silences only the calibration block. The link stays up, so the stop can be delivered at
    // once, unlike in the lost link test.
    sim->PosSensorCalib().SetSilent(true);
    const uint64_t t0 = MonotonicMs();
    reported = PumpUntil([&] { return Contains(Message(w), L"Incompleta"); }, 15000);
    took = MonotonicMs() - t0;
    EXPECT_FALSE(w->Running);
    PumpUntil([&] { return StopsSent() == 1; }, 5000);
    UiTest::ProcessMessagesFor(200);
    PumpUntil([w] { return w->BitBtn_close->Enabled(); }, 5000);
    UiTest::Click(w->BitBtn_close);
  });
  ClickTuningItem();
  EXPECT_TRUE(reported);
  // The window waits out its hold time before giving up; the 2000 ms on top allow for request
  // retries and timer ticks.
  EXPECT_LE(took, TVC1Form_tar_pos_sensor::BlockHoldMs() + 2000);
  EXPECT_EQ(StopsSent(), 1u) << "the stop, once";
  EXPECT_EQ(sim->PosSensorCalib().Running(), 0);
}

TEST_F(Vc1PosSensor, ALostLinkEndsTheRunAndTheOwedStopGoesOutWhenItIsBack) {
  simvc1::TSimVc1PosSensorCalib::Script s;
  s.stepMs = 100000;
  sim->PosSensorCalib().Set(s);
  Online();
  UiTest::MessageBoxRecorder boxes;
  bool reported = false, buttons = false, stoppedAfter = false;
  // Starts at a value that can't pass for 0, so the check fails if the lambda never got as far as
  // reading the count.
  unsigned stopsWhileSilent = 9;
  auto modal = Answer([&](TVC1Form_tar_pos_sensor* w) {
    ASSERT_TRUE(StartAndFollow(w));
    sim->SetSilent(true);
    reported = PumpUntil([&] { return Contains(Message(w), L"Incompleta"); }, 10000);
    buttons = PumpUntil(
        [w] { return !w->BitBtn_start->Enabled() && !w->BitBtn_stop->Enabled() && w->BitBtn_close->Enabled(); }, 3000);
    stopsWhileSilent = StopsSent();
    sim->SetSilent(false);
    // At least one, not exactly one: the stop may be sent again when a reconnection fails halfway.
    stoppedAfter = PumpUntil([&] { return StopsSent() >= 1; }, 10000);
    UiTest::ProcessMessagesFor(200);
    UiTest::Click(w->BitBtn_close);
  });
  ClickTuningItem();
  EXPECT_TRUE(reported);
  EXPECT_TRUE(buttons);
  EXPECT_EQ(stopsWhileSilent, 0u);
  EXPECT_TRUE(stoppedAfter);
  // A stop that may have gone with a reconnection that failed goes out
  // again: the drive has it, and stopped.
  EXPECT_GE(StopsSent(), 1u);
  EXPECT_EQ(sim->PosSensorCalib().Running(), 0);
}

TEST_F(Vc1PosSensor, TheSearchPointerBlinksUnlessTheAngleIsNearAFullTurn) {
  const struct {
    int angle;
    bool blinks;
  } cases[] = {{1000, true}, {64511, true}, {64512, false}, {65535, false}};
  Online();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.angle);
    simvc1::TSimVc1PosSensorCalib::Script s;
    s.stepMs = 100000;  // stays in phase 0
    s.searchAngle = k.angle;
    sim->PosSensorCalib().Set(s);
    UiTest::MessageBoxRecorder boxes;
    std::vector<unsigned> flags;
    auto modal = Answer([&](TVC1Form_tar_pos_sensor* w) {
      ASSERT_TRUE(StartAndFollow(w));
      const uint64_t t0 = MonotonicMs();
      PumpUntil(
          [&] {
            // Collects changes of the flags over a second, time enough for a blink to show as a
            // change between needle and nothing.
            if (flags.empty() || flags.back() != w->DialFlags) flags.push_back(w->DialFlags);
            return MonotonicMs() - t0 > 1000;
          },
          2000);
      UiTest::Click(w->BitBtn_stop);
      UiTest::ProcessMessagesFor(50);
      UiTest::Click(w->BitBtn_close);
    });
    ClickTuningItem();
    // A value of 0 is the dark half of a blink. The needle itself must appear in all four cases,
    // so a dial that stayed empty does not pass as blinking.
    EXPECT_EQ(std::count(flags.begin(), flags.end(), 0u) > 0, k.blinks);
    EXPECT_NE(std::count(flags.begin(), flags.end(), unsigned{DIAL_NEEDLE}), 0);
    EXPECT_EQ(std::count(flags.begin(), flags.end(), unsigned{DIAL_NEEDLE | DIAL_SECTOR}), 0) << "no marking yet";
  }
}

// ---------------------------------------------------------------- settings dialog
TEST_F(Vc1PosSensor, TheDialogShowsTheResolutionAndRefusesABitSumAbove31) {
  SetDriveFields(3, {{164, 20}, {166, 5}});
  sim->Drive().WithImage([](std::vector<uint8_t>& img) {
    // A 32-bit field with its high byte first: 00 00 09 C4 is 2500, and the dialog shows four
    // times that, 10000.
    img[152] = 0;
    img[153] = 0;
    img[154] = 0x09;
    img[155] = 0xC4;  // 2500 pulses
  });
  Online();
  UiTest::MessageBoxRecorder boxes;
  UnicodeString resolution, sheet;
  uint16_t afterTwelve = 0, afterEleven = 0;
  bool chkArmed = false;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    shown.push_back(f.Name());
    auto* d = dynamic_cast<TVC1Form_tar_pos_sensor_ck*>(&f);
    // A form other than the dialog is cancelled but already noted in `shown`, so the comparison
    // after the click reports it.
    if (!d) {
      f.ModalResult = mrCancel;
      return;
    }
    resolution = d->Panel_encoder_risoluzione_giro_dat_increment->Caption();
    sheet = d->PageControl_feedback_type->ActivePage() ? d->PageControl_feedback_type->ActivePage()->Name() : L"";
    UiTest::TypeText(d->EditMultiTurn->Memo, L"12");
    // 20 + 12 = 32 is over the limit, so the image must still hold 5 right after the typing. The
    // check timer is looked at before any messages are pumped, while the box is still to come.
    afterTwelve = Live16(166);
    chkArmed = d->Timer_chk->Enabled();
    PumpUntil([&] { return boxes.Count() >= 1; }, 2000);
    UiTest::TypeText(d->EditMultiTurn->Memo, L"11");
    afterEleven = Live16(166);
    UiTest::Click(d->BitBtn_close);
  });
  ClickTuningItem();
  EXPECT_EQ(shown, std::vector<UnicodeString>{L"VC1Form_tar_pos_sensor_ck"}) << "Chiudi opens no window";
  EXPECT_EQ(resolution, L"10000");
  EXPECT_EQ(sheet, L"TabSheet_mot_feedback_encoder_serial_ssi");
  EXPECT_EQ(afterTwelve, 5) << "20 + 12 is refused";
  EXPECT_TRUE(chkArmed);
  // Exactly one box: the accepted 11 must not bring up the message again.
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.Last().Text,
            L"La somma di 'Bit singolo giro'  e  'Bit multi giro'\n non deve superare il valore 31!");
  EXPECT_EQ(afterEleven, 11) << "20 + 11 is taken";
  EXPECT_TRUE(PumpUntil(
      [&] {
        const auto w = sim->ImageWrites();
        return std::any_of(w.begin(), w.end(), [](const auto& e) { return e.offset == 166 && e.value == 11; });
      },
      3000))
      << "and sent at once";
  // Editing the settings writes fields, but must not start or stop a procedure in the drive.
  EXPECT_TRUE(Commands().empty());
}

}  // namespace
