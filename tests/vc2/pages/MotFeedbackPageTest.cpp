// The motor feedback page: items and captions, flag words, the feedback
// type change (reserved items, resolver converter, PWM caps), the SSI
// offset form, the polled lists, the offset debounce, the live displays,
// the Hall wheel, the offset and commissioning buttons.
#include <cmath>

#include "PageFixture.h"
#include "core/DevUserDict.h"
#include "core/forms/HallDial.h"
#include "platform/ui/TimerWait.h"
#include "tests/support/PumpUntil.h"
#include "vc2/main/Vc2Commissioning.h"
#include "vc2/pages/motor/Vc2frm_mot_feedback.h"

using namespace pagetest;

namespace {

using MF = TVC2Frame_mot_feedback;
// Image offsets as the drive's documentation gives them.
enum : uint32_t {
  // The page shows this word as tenths of a kHz: the value 160 is announced as 16.0kHz in the PWM
  // limit box.
  kOffPwm = 54,
  kOffAppOffset32 = 196,
  kOffPulses = 204,
  kOffSingle = 208,
  kOffMulti = 210,
  kOffMotorFlags = 216,
  kOffMotorType = 218,
  kOffFeedbackType = 242,
  kOffMotorFlags2 = 620,
  // A 64-bit offset fills eight bytes, 840 to 847, with its low 32 bits first. The neighbour at
  // 848 follows without a gap, so a read or write one byte too long would touch the other offset.
  kOffAppOffset64 = 840,
  kOffOtherOffset64 = 848,
};

// Incremented by CountOpen when it stands in for a commissioning opener. Being global it outlives
// a test, so a test that checks it sets it to zero first.
int g_opened = 0;
void CountOpen() { ++g_opened; }

// Gives each test both drive images with the same plain encoder setup, and puts back the global
// state that the tests change. A test sets its own image words first, then calls Create, then acts
// and looks at Writes().
class MotFeedbackTest : public OnePageTest<MF, Vc2frm_mot_feedback::Unit> {
 protected:
  // The opener table is global and a test replaces entries in it. The copy taken in SetUp is put
  // back in TearDown, so that a counting function does not stay installed for later tests.
  Vc2CommissioningServices savedOpeners_;

  void SetUp() override {
    OnePageTest::SetUp();
    savedOpeners_ = g_Vc2Commissioning;
    // 13 single-turn and 12 multi-turn bits make 25, which fits the 32-bit offset form. Tests that
    // need the 64-bit form raise the multi-turn count to 20, giving 33. The PWM value 100 is low
    // enough for a type to be picked without the frequency limit box.
    for (int v = 0; v < 2; ++v) {
      SetImg(v, kOffPulses, 1024);
      SetImg(v, kOffSingle, 13);
      SetImg(v, kOffMulti, 12);
      SetImg(v, kOffPwm, 100);
    }
    DrvLink().IdentityFlags.store(0x04);  // resolver converter fitted
  }
  void TearDown() override {
    g_Vc2Commissioning = savedOpeners_;
    // The identity flags belong to the shared link object, so the converter bit is cleared here
    // rather than left for the next fixture.
    DrvLink().IdentityFlags.store(0);
    OnePageTest::TearDown();
  }
  void Create(uint8_t view = 0) {
    OnePageTest::Create(view);
    // Opening a page can cause traffic of its own. It is pumped through and the record cleared, so
    // the counts checked afterwards start from the test's first action.
    link->Pump();
    link->Clear();
  }
  // Sets one 16-bit word in the live image and the offline image alike, so the two views start
  // from the same value.
  static void SetBoth(uint32_t off, uint16_t v) {
    SetImg(0, off, v);
    SetImg(1, off, v);
  }
  static int64_t Img64(int view, uint32_t off) {
    int64_t v;
    // Copied byte by byte because the image is addressed by plain byte offsets, which promise no
    // alignment for a 64-bit read.
    std::memcpy(&v, _VC2.DriveImage[view] + off, 8);
    return v;
  }
};

// ---------------------------------------------------------------- items and texts

TEST_F(MotFeedbackTest, FeedbackItemsFollowTheDriveModel) {
  SetModel(0);
  Create();
  TComboBox* c = Page()->ComboBox_feedback_type;
  ASSERT_EQ(c->Items->Count(), 13);
  EXPECT_EQ(c->Items->Strings[0], L"0 - Incr. Encoder without Halls - J4");
  EXPECT_EQ(c->Items->Strings[5], L"5 - Reserved");
  unit.PageDestroy(0);
  SetModel(2);
  Create();
  // The first combo box went away with its page, so the pointer has to be fetched again before the
  // second count.
  c = Page()->ComboBox_feedback_type;
  ASSERT_EQ(c->Items->Count(), 14);
  EXPECT_EQ(c->Items->Strings[13], L"13 - Encoder Hiperface - J6");
}

TEST_F(MotFeedbackTest, LinearMotorShowsMagnetPitchCaptions) {
  SetBoth(kOffMotorType, 1);
  Create();
  MF* p = Page();
  EXPECT_NE(p->FlowPanel_encoder_imp_increment_only->Caption().find(L"Pulses/magnet pitch"), std::wstring::npos);
  EXPECT_NE(p->FlowPanel_encoder_imp_increment_and_halls->Caption().find(L"Pulses/magnet pitch"), std::wstring::npos);
  EXPECT_EQ(p->Panel_encoder_risoluzione_giro_increment_only->Caption(), L"Resolution/magnet pitch");
  EXPECT_NE(p->FlowPanel_SSI_encoder_bit_single_turn->Caption().find(L"Bit single magnet pitch"), std::wstring::npos);
  EXPECT_NE(p->FlowPanel_Biss_encoder_bit_multi_turn->Caption().find(L"Bit multi magnet pitch"), std::wstring::npos);
  // A language change keeps them.
  Vc2frm_mot_feedback::PageTexts(0);
  EXPECT_NE(p->FlowPanel_encoder_imp_increment_only->Caption().find(L"Pulses/magnet pitch"), std::wstring::npos);
  EXPECT_EQ(p->Panel_motor_type_dat->Caption(), L"1 - PM linear motor");
  // Pulses 1024 give 4096 counts per pitch.
  EXPECT_EQ(p->Panel_encoder_risoluzione_giro_dat_increment_only->Caption(), L"4096");
  EXPECT_EQ(p->Panel_encoder_risoluzione_giro_dat_increment_and_halls->Caption(), L"4096");
}

TEST_F(MotFeedbackTest, PhasingModeThreeBecomesTheFirstWithoutAWrite) {
  // Bits 4 and 5 hold the phasing mode, here 3, and bit 1 is the feedback reverse flag. Mode 3 is
  // replaced by mode 0 in the image: 0x0032 becomes 0x0002, so the reverse flag survives and the
  // caption reads 0002h.
  SetBoth(kOffMotorFlags, 0x0030 | 0x0002);
  Create();
  EXPECT_EQ(Page()->ComboBox_modo_fasa_mot_enc->Text(), L"At the first start");
  EXPECT_EQ(Img(0, kOffMotorFlags), 0x0002);
  EXPECT_TRUE(Writes().empty());
  EXPECT_EQ(Page()->Panel_par_mot_flg_dat_feedback_reverse->Caption(), L"0002h");
}

TEST_F(MotFeedbackTest, UnknownCodesShowDashes) {
  // Both codes lie beyond the known ones. The combo box must end with no item selected, not with
  // the nearest one, and the texts fall back to dashes.
  SetBoth(kOffMotorType, 9);
  SetBoth(kOffFeedbackType, 20);
  Create();
  EXPECT_EQ(Page()->Panel_motor_type_dat->Caption(), L"-----");
  EXPECT_EQ(Page()->ComboBox_feedback_type->ItemIndex, -1);
  EXPECT_EQ(Page()->Panel_BissSensorName_str->Caption(), L"-----");
}

// ---------------------------------------------------------------- feedback type change

TEST_F(MotFeedbackTest, SsiLowersThePwmFrequencyFirst) {
  // 200 is 20.0 kHz, above the 16.0 kHz allowed with SSI. The user is told once and the image
  // drops to 160.
  SetBoth(kOffPwm, 200);
  Create();
  UiTest::SelectComboItem(Page()->ComboBox_feedback_type, 3);
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text, L"PWM frequency limitation to: 16.0kHz");
  EXPECT_EQ(Img(0, kOffPwm), 160);
  EXPECT_EQ(Img(0, kOffFeedbackType), 3);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 2u);
  // The order of the two writes matters: the drive gets the lower frequency before the feedback
  // type that requires it.
  EXPECT_EQ(w[0].place, uint32_t{kOffPwm});
  EXPECT_EQ(w[1].place, uint32_t{kOffFeedbackType});
  EXPECT_EQ(Page()->PageControl_feedback_type->ActivePage(), Page()->TabSheet_mot_feedback_encoder_serial_ssi);
}

TEST_F(MotFeedbackTest, PwmAtTheCapIsLeftAlone) {
  // 130 is accepted for type 12 as it stands: no box, no PWM write, and the type change is the
  // single word sent. A limit check that also fired on an equal value would show up here as a
  // second write.
  SetBoth(kOffPwm, 130);
  Create();
  UiTest::SelectComboItem(Page()->ComboBox_feedback_type, 12);
  EXPECT_EQ(boxes->Count(), 0);
  EXPECT_EQ(Img(0, kOffPwm), 130);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, uint32_t{kOffFeedbackType});
}

TEST_F(MotFeedbackTest, ResolverWithoutConverterRefusedLiveAcceptedOffline) {
  SetModel(1);
  // Takes away the converter bit that SetUp stored, so the live page has to refuse the resolver.
  // The refusal puts the combo box back on item 0 and leaves the image as it was.
  DrvLink().IdentityFlags.store(0);
  Create(0);
  UiTest::SelectComboItem(Page()->ComboBox_feedback_type, 5);
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text, L"Feedback sensor: resolver converter absent.");
  EXPECT_EQ(Page()->ComboBox_feedback_type->ItemIndex, 0);
  EXPECT_EQ(Img(0, kOffFeedbackType), 0);
  EXPECT_TRUE(Writes().empty());

  // The offline page edits image 1 and has no drive to ask about a converter. The pick is
  // therefore accepted and stored, its sheet is shown, and nothing is sent. The box count stays at
  // 1 from the live refusal above.
  _VxCm.CurrentViewIndex = 1;
  Create(1);
  UiTest::SelectComboItem(Page(1)->ComboBox_feedback_type, 5);
  EXPECT_EQ(boxes->Count(), 1);
  EXPECT_EQ(Img(1, kOffFeedbackType), 5);
  EXPECT_EQ(Page(1)->PageControl_feedback_type->ActivePage(), Page(1)->TabSheet_mot_feedback_resolver);
  EXPECT_TRUE(Writes().empty());
}

// The same item 8 is refused on model 1 and accepted on model 2. The message boxes add up over the
// whole test, so a count still at 1 after the second pick means that no new box appeared.
TEST_F(MotFeedbackTest, ReservedItemsPerModel) {
  SetModel(1);
  Create();
  UiTest::SelectComboItem(Page()->ComboBox_feedback_type, 8);
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text, L"Reserved setting");
  EXPECT_EQ(Page()->ComboBox_feedback_type->ItemIndex, 0);
  EXPECT_TRUE(Writes().empty());
  unit.PageDestroy(0);
  SetModel(2);
  Create();
  UiTest::SelectComboItem(Page()->ComboBox_feedback_type, 8);
  EXPECT_EQ(boxes->Count(), 1);
  EXPECT_EQ(Img(0, kOffFeedbackType), 8);
  EXPECT_EQ(Page()->PageControl_feedback_type->ActivePage(), Page()->TabSheet_mot_feedback_biss);
}

// ---------------------------------------------------------------- SSI offset form

TEST_F(MotFeedbackTest, SsiOffsetFormSwitchesWithinOneCheckTick) {
  SetBoth(kOffFeedbackType, 3);
  Create();
  MF* p = Page();
  EXPECT_TRUE(p->Ssi32Shown());
  EXPECT_TRUE(p->FlowPanel_offset_multigiro32SSI->Visible());
  EXPECT_FALSE(p->FlowPanel_offset_multigiro64SSI->Visible());
  SetImg(0, kOffMulti, 20);  // 33 bits
  // The handler is called directly, so the test does not depend on when the timer fires. 13 + 20 =
  // 33 bits no longer fit in 32, and this one call has to swap the two panels.
  p->Timer_chkTimer(nullptr);
  EXPECT_FALSE(p->Ssi32Shown());
  EXPECT_TRUE(p->FlowPanel_offset_multigiro64SSI->Visible());
  EXPECT_FALSE(p->FlowPanel_offset_multigiro32SSI->Visible());
}

// The look lets an idle tick wait for another wake-up of the thread, and a
// tick that waited still brings the form of the new bit counts.
TEST_F(MotFeedbackTest, TheSsiLookWaitsForOtherWakeUpsAndStillFollowsTheBitCounts) {
  SetBoth(kOffFeedbackType, 3);
  Create();
  MF* p = Page();
  ASSERT_TRUE(p->Ssi32Shown());
  // With the bit counts unchanged there is nothing to do, and the tick leaves the timer waiting
  // instead of asking for its next wake-up.
  p->Timer_chk->OnTimer(p->Timer_chk);
  EXPECT_TRUE(TimerWaits(p->Timer_chk)) << "an idle tick wakes the thread for the next";
  SetLive(kOffMulti, 20);  // 33 bits
  // Nothing calls the handler here. The message loop runs until the form changes, which shows that
  // a waiting timer still gets its turn. Afterwards it must be waiting again.
  EXPECT_TRUE(PumpUntil([&] { return !p->Ssi32Shown(); }));
  EXPECT_TRUE(p->FlowPanel_offset_multigiro64SSI->Visible());
  EXPECT_TRUE(TimerWaits(p->Timer_chk));
}

TEST_F(MotFeedbackTest, SsiResetClearsTheOffsetOfTheFormInUse) {
  SetBoth(kOffFeedbackType, 3);
  SetImg32(0, kOffAppOffset32, 1234);
  // The two halves make 0x10000004D, with both nonzero, so clearing just one of them would leave a
  // remainder in the later 64-bit check.
  SetImg32(0, kOffAppOffset64, 77);
  SetImg32(0, kOffAppOffset64 + 4, 1);
  // 12 + 12 = 24 bits select the 32-bit form, so the first click may write the word at 196 and
  // nothing else.
  SetImg(0, kOffSingle, 12);
  Create();
  UiTest::Click(Page()->BitBtn_reset_offset_SSI_Renishaw);
  auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, uint32_t{kOffAppOffset32});
  EXPECT_EQ(*reinterpret_cast<int32_t*>(_VC2.DriveImage[0] + kOffAppOffset32), 0);
  link->Clear();
  SetImg(0, kOffSingle, 13);
  SetImg(0, kOffMulti, 20);
  // With 13 + 20 = 33 bits the same button clears the 64-bit offset instead. It goes out as two
  // 32-bit writes, the low half at 840 and then the high half at 844.
  UiTest::Click(Page()->BitBtn_reset_offset_SSI_Renishaw);
  w = Writes();
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].place, uint32_t{kOffAppOffset64});
  EXPECT_EQ(w[1].place, uint32_t{kOffAppOffset64 + 4});
  EXPECT_EQ(Img64(0, kOffAppOffset64), 0);
}

// ---------------------------------------------------------------- polling

TEST_F(MotFeedbackTest, PolledListAndIntervalFollowTheFeedbackType) {
  // Each row gives a feedback type, a motor type, the expected length of the polled list and the
  // read interval in ms. Type 1, the encoder with Halls, is the one row polled at 40 ms instead of
  // 100.
  struct Case {
    uint16_t f, t;
    uint16_t items;
    uint32_t interval;
  } cases[] = {{0, 0, 7, 100}, {1, 0, 10, 40}, {2, 0, 6, 100}, {3, 0, 22, 100},
               {4, 0, 18, 100}, {4, 4, 18, 100}, {5, 0, 10, 100}, {13, 0, 22, 100}};
  // The page is destroyed and created again for each row, so the list and the interval come from
  // the image words just set and not from the row before.
  for (const Case& c : cases) {
    SetBoth(kOffFeedbackType, c.f);
    SetBoth(kOffMotorType, c.t);
    Create();
    ASSERT_NE(Page()->PolledList(), nullptr) << c.f;
    EXPECT_EQ(Page()->PolledList()->Count(), c.items) << c.f;
    EXPECT_EQ(Page()->ReadInterval(), c.interval) << c.f;
    unit.PageDestroy(0);
  }
  // The PM sensorless sheet polls the list of its page.
  SetBoth(kOffFeedbackType, 4);
  SetBoth(kOffMotorType, 0);
  Create();
  Page()->PageControl_Sensorless_BR->ActivePageIndex = 1;
  EXPECT_EQ(Page()->PolledList()->Count(), 12);
  Page()->PageControl_Sensorless_BR->ActivePageIndex = 2;
  EXPECT_EQ(Page()->PolledList()->Count(), 9);
}

TEST_F(MotFeedbackTest, EncoderWithHallsPollsAfterMoreThan40ms) {
  SetBoth(kOffFeedbackType, 1);
  Create();
  // This tick starts the first read, and the interval is counted from it. After 40 ms more nothing
  // new may be asked; one more ms makes 41, which is past the limit.
  Tick(unit, 10);
  link->Pump();
  // A poll may go out as a read list or as range reads, so the two counts are added and the test
  // holds for either way.
  const size_t first = link->ReadLists().size() + link->RangeReads().size();
  ASSERT_GT(first, 0u);
  Tick(unit, 40);  // exactly 40: not yet
  link->Pump();
  EXPECT_EQ(link->ReadLists().size() + link->RangeReads().size(), first);
  Tick(unit, 1);
  link->Pump();
  EXPECT_GT(link->ReadLists().size() + link->RangeReads().size(), first);
}

// ---------------------------------------------------------------- refresh

TEST_F(MotFeedbackTest, ApplicationOffsetTakenAtThe41stDifferingTick) {
  SetControlSource(0);
  SetBoth(kOffFeedbackType, 3);
  SetImg32(0, kOffAppOffset32, 100);
  Create();
  // The simulated drive stops answering, so the read-back value placed by hand below is not
  // replaced by the drive's own.
  link->AnswerReadLists = false;
  Tick(unit);  // equal: the counter is reloaded
  link->SetReadBackU32(kOffAppOffset32, 555);
  // A differing read-back is ignored for 40 ticks in a row, so a short-lived difference does not
  // move the offset on the page. The image must still hold 100 after each of them; the tick after
  // the loop is the 41st and takes 555.
  for (int i = 0; i < 40; ++i) {
    Tick(unit);
    link->Pump();
    ASSERT_EQ(*reinterpret_cast<int32_t*>(_VC2.DriveImage[0] + kOffAppOffset32), 100) << i;
  }
  Tick(unit);
  EXPECT_EQ(*reinterpret_cast<int32_t*>(_VC2.DriveImage[0] + kOffAppOffset32), 555);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(MotFeedbackTest, FeedbackTypeFromTheDriveIsShownNotWrittenBack) {
  SetBoth(kOffFeedbackType, 0);
  Create();
  link->AnswerReadLists = false;
  // A type that comes from the drive moves the combo box and the sheet just as a pick does, but it
  // must not be sent back as if the user had chosen it.
  link->SetReadBackU16(kOffFeedbackType, 5);
  Tick(unit);
  EXPECT_EQ(Img(0, kOffFeedbackType), 5);
  EXPECT_EQ(Page()->ComboBox_feedback_type->ItemIndex, 5);
  EXPECT_EQ(Page()->PageControl_feedback_type->ActivePage(), Page()->TabSheet_mot_feedback_resolver);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(MotFeedbackTest, SixtyFourBitOffsetOnlyFromItsOwnReadBack) {
  // The position page keeps another 64-bit offset at 848; this page takes
  // 840..847 from their own read-back place only. (Opening both pages in
  // turn is checked once the position page exists.)
  SetBoth(kOffFeedbackType, 6);
  Create();
  link->AnswerReadLists = false;
  link->SetReadBackU32(kOffAppOffset64, 0x11111111);
  link->SetReadBackU32(kOffAppOffset64 + 4, 0x2);
  link->SetReadBackU32(kOffOtherOffset64, 0x33333333);
  link->SetReadBackU32(kOffOtherOffset64 + 4, 0x4);
  Tick(unit);
  // 0x2 in the high half and 0x11111111 in the low half join to 0x211111111. Unlike in the 32-bit
  // test, no tick with equal values comes first, and here one tick is enough.
  EXPECT_EQ(Img64(0, kOffAppOffset64), 0x211111111LL);
  EXPECT_EQ(Img64(0, kOffOtherOffset64), 0);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(MotFeedbackTest, HallCodeShownAndWheelDrawn) {
  SetBoth(kOffFeedbackType, 1);
  Create();
  DriveStatusRecord st{};
  // The Hall code sits in the upper half of Byte1, so code 5 is stored as 0x50.
  st.Byte1 = 5 << 4;
  link->SetStatus(st);
  Tick(unit);
  EXPECT_EQ(Page()->Panel_encoder_and_hall_indice_hall_dat->Caption(), L"5");
  EXPECT_EQ(Page()->Panel_hall_only_dat->Caption(), L"5");
  // Code 7, all three sensors on at once, names no sector. The code and the electrical angle both
  // turn to dashes instead of keeping the last good value.
  st.Byte1 = 7 << 4;
  link->SetStatus(st);
  Tick(unit);
  EXPECT_EQ(Page()->Panel_encoder_and_hall_indice_hall_dat->Caption(), L"-----");
  EXPECT_EQ(Page()->Panel_angolo_elettrico_dat->Caption(), L"-----");
}

// ---------------------------------------------------------------- Hall wheel

struct Fill {
  // The point where the flood fill starts, which tells which sector is filled. The colour is the
  // one the brush had at that moment.
  int x, y;
  TColor colour;
};
std::vector<Fill> Fills(const TRecordingCanvas& c) {
  std::vector<Fill> f;
  for (const CanvasOp& op : c.OfKind(CanvasOp::FloodFill)) f.push_back({op.args[0], op.args[1], op.brushColor});
  return f;
}

// Clockwise angle from the top of the point, in degrees.
double AngleOf(int x, int y, int cx, int cy) {
  // The arguments are swapped from the usual order, and y is turned round because it grows
  // downwards on a canvas. That puts zero at the top and counts clockwise: a point straight to the
  // right gives atan2(50, 0) = 90 degrees.
  double a = std::atan2(x - cx, cy - y) * 180.0 / 3.14159265358979323846;
  // atan2 gives negative angles for the left half, so a point straight to the left comes out as
  // -90 and is turned into 270.
  return a < 0 ? a + 360.0 : a;
}

TEST(MotFeedbackWheel, HallFiveLightsSectorOneSixtyDegreesClockwise) {
  struct Case {
    uint16_t offset;
    double degrees;
  } cases[] = {{0, 60.0}, {16384, 150.0}};  // 16384 = 90 degrees
  // A full turn is 65536, so the offset 16384 turns the wheel by a quarter and the lit sector
  // moves from 60 to 150 degrees.
  for (const Case& k : cases) {
    TRecordingCanvas c(200, 200);
    DrawHallDial(&c, TRect(0, 0, 200, 200), 98, 5, 0, k.offset, 2, true);
    int red = 0;
    for (const Fill& f : Fills(c)) {
      if (f.colour != RGB(255, 0, 0)) continue;
      ++red;
      EXPECT_NEAR(AngleOf(f.x, f.y, 100, 100), k.degrees, 1.0);
      // The fill has to start midway between the radii 67 and 93, that is at 80, well inside the
      // ring. The tolerance covers rounding to whole pixels.
      EXPECT_NEAR(std::hypot(f.x - 100, f.y - 100), (93 + 67) / 2.0, 1.5);
    }
    EXPECT_EQ(red, 1);
    // The sector's label reads 5.
    bool labelled = false;
    // TextOut is given the corner of the text, so 3 and 6 pixels are added to come near the middle
    // of the digit. That is rough, hence the 10 degrees allowed.
    for (const CanvasOp& op : c.OfKind(CanvasOp::TextOut))
      if (op.text == L"5" && std::fabs(AngleOf(op.args[0] + 3, op.args[1] + 6, 100, 100) - k.degrees) < 10) labelled = true;
    EXPECT_TRUE(labelled);
    EXPECT_TRUE(c.OfKind(CanvasOp::Polygon).empty());  // no rotor in mode 2
  }
}

TEST(MotFeedbackWheel, NoHallCodeNoHighlightNoRotor) {
  TRecordingCanvas c(200, 200);
  // Hall code 0 lights no sector, and in mode 0 no rotor is drawn even though an angle of 1000 is
  // passed in.
  DrawHallDial(&c, TRect(0, 0, 200, 200), 98, 0, 1000, 0, 0, false);
  for (const Fill& f : Fills(c)) EXPECT_NE(f.colour, RGB(255, 0, 0));
  EXPECT_TRUE(c.OfKind(CanvasOp::Polygon).empty());
  TRecordingCanvas r(200, 200);
  // Mode 1 does draw the rotor, as a single polygon whose first point is the tip. At angle 0 it
  // lies 53 pixels straight above the centre, at (100, 47).
  DrawHallDial(&r, TRect(0, 0, 200, 200), 98, 1, 0, 0, 1, true);
  const auto arrows = r.OfKind(CanvasOp::Polygon);
  ASSERT_EQ(arrows.size(), 1u);
  EXPECT_EQ(arrows[0].points[0], TPoint(100, 100 - 53));  // tip at the top for angle 0
}

// ---------------------------------------------------------------- 64-bit counts

TEST_F(MotFeedbackTest, Count64ScaledBySingleTurnBits) {
  Settings.Vc1Options = 0;  // float display
  SetBoth(kOffFeedbackType, 6);
  SetImg(0, kOffSingle, 20);
  // 1048576 is 2 to the 20th, exactly one turn with 20 single-turn bits, and one turn is shown as
  // 65536. With 13 bits a turn is 8192 counts and gives the same number, but with one decimal
  // instead of three.
  SetImg32(0, kOffAppOffset64, 1048576);
  Create();
  EXPECT_EQ(Page()->Panel_OffsetMultiGiro64_dat->Caption(), L"65536.000");
  unit.PageDestroy(0);
  SetImg(0, kOffSingle, 13);
  SetImg32(0, kOffAppOffset64, 8192);
  Create();
  EXPECT_EQ(Page()->Panel_OffsetMultiGiro64_dat->Caption(), L"65536.0");
  // The integer button shows the count itself and keeps the setting.
  Page()->SpeedButton_OffsetIntOrFloat->Down = true;
  // The handler reads the state of the button, so Down is set before the call. Bit 0x20 of the
  // options then keeps the integer display.
  Page()->SpeedButton_OffsetIntOrFloatClick(nullptr);
  EXPECT_EQ(Page()->Panel_OffsetMultiGiro64_dat->Caption(), L"8192");
  EXPECT_EQ(Settings.Vc1Options & 0x20, 0x20);
  EXPECT_TRUE(Writes().empty());
}

// ---------------------------------------------------------------- buttons

TEST_F(MotFeedbackTest, CommissioningButtonRefusedInAlarm) {
  Settings.UiLanguage = 0;
  _VxCm.ServiceModeFlags = 1;  // the reset-encoder buttons are shown
  g_opened = 0;
  g_Vc2Commissioning.EncoderHallPhasing = &CountOpen;
  SetBoth(kOffFeedbackType, 1);
  link->SetFwCompatible(true);
  DriveStatusRecord st{};
  st.AlarmWord = 0x10;
  link->SetStatus(st);
  Create();
  // With an alarm present the click ends in one message box and the opener is not reached.
  UiTest::Click(Page()->BitBtn_azzera_encoder_and_hall);
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text, L"Sistema in Allarme  !");
  EXPECT_EQ(boxes->Last().Caption, L"Attenzione");
  EXPECT_EQ(g_opened, 0);
  st.AlarmWord = 0;
  link->SetStatus(st);
  Page()->CommissioningClick(Page()->BitBtn_azzera_encoder_and_hall);
  EXPECT_EQ(g_opened, 1);
  // With incompatible firmware the request is dropped silently: the opener count stays at 1, and
  // so does the box count left from the alarm.
  link->SetFwCompatible(false);
  Page()->CommissioningClick(Page()->BitBtn_azzera_encoder_and_hall);
  EXPECT_EQ(g_opened, 1);
  EXPECT_EQ(boxes->Count(), 1);
}

TEST_F(MotFeedbackTest, RefreshHooksSetWhileTheLivePageExists) {
  Create();
  EXPECT_NE(g_Vc2PageRefresh.MotFeedbackPageLoad, nullptr);
  EXPECT_NE(g_Vc2PageRefresh.PhasingEditor, nullptr);
  unit.PageDestroy(0);
  // The hooks must go back to null together with the page, so that code which tests them before
  // calling does not reach a page that no longer exists.
  EXPECT_EQ(g_Vc2PageRefresh.MotFeedbackPageLoad, nullptr);
  EXPECT_EQ(g_Vc2PageRefresh.PhasingEditor, nullptr);
}

TEST_F(MotFeedbackTest, ObserverTypeShowsItsTabAndSendsWord620) {
  SetBoth(kOffFeedbackType, 4);
  SetBoth(kOffMotorType, 4);
  Create();
  // The observer type is kept in bits 6 and 7 of word 620, so item 2 sets 0x0080. Of the three
  // tabs checked, just the one belonging to the chosen observer stays visible.
  UiTest::SelectComboItem(Page()->ComboBox_ImMotSensorlessType, 2);
  EXPECT_TRUE(Page()->TabSheet_IM_MixVoltCor->TabVisible());
  EXPECT_FALSE(Page()->TabSheet_IM_Luenberger->TabVisible());
  EXPECT_FALSE(Page()->TabSheet_IM_Kalman->TabVisible());
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, uint32_t{kOffMotorFlags2});
  EXPECT_EQ((Img(0, kOffMotorFlags2) >> 6) & 3, 2);
}

TEST_F(MotFeedbackTest, OfflineViewHidesLiveParts) {
  _VxCm.CurrentViewIndex = 1;
  SetBoth(kOffFeedbackType, 6);
  Create(1);
  MF* p = Page(1);
  EXPECT_FALSE(p->BitBtn_offset_home->Visible());
  EXPECT_FALSE(p->BitBtn_azzera_encoder_biss->Visible());
  EXPECT_EQ(p->Panel_pos_encoder_mis_dat->Caption(), L"-----");
  EXPECT_EQ(p->Panel_pos_mis_norm_dat->Caption(), L"-----");
  EXPECT_FALSE(p->Timer_com->Enabled());
}

}  // namespace

namespace {

TEST_F(MotFeedbackTest, MotorTypeMovesTheStartPagesAndEmptiesTheSheet) {
  SetBoth(kOffFeedbackType, 4);
  SetBoth(kOffMotorType, 4);
  Create();
  MF* p = Page();
  // The start and settings tabs are shared by the two sensorless page controls and move to the one
  // that suits the motor. Among the induction tabs they stand at 3 and 4; for the PM motor the
  // settings tab is at 2.
  EXPECT_EQ(p->TabSheet_parametri_start->PageControl(), p->PageControl_Sensorless_IM);
  EXPECT_EQ(p->TabSheet_parametri_start->PageIndex(), 3);
  EXPECT_EQ(p->TabSheet_impostazioni->PageIndex(), 4);
  EXPECT_TRUE(p->Panel_Sensorless_IM->Visible());
  EXPECT_FALSE(p->Panel_Sensorless_BR->Visible());
  unit.PageDestroy(0);
  // Motor type 3 has no sensorless settings to show, so the sheet is hidden. The third creation,
  // with type 0, checks that it is visible again.
  SetBoth(kOffMotorType, 3);
  Create();
  EXPECT_FALSE(Page()->TabSheet_mot_feedback_sensorles->Visible());
  unit.PageDestroy(0);
  SetBoth(kOffMotorType, 0);
  Create();
  p = Page();
  EXPECT_TRUE(p->TabSheet_mot_feedback_sensorles->Visible());
  EXPECT_EQ(p->TabSheet_parametri_start->PageControl(), p->PageControl_Sensorless_BR);
  EXPECT_EQ(p->TabSheet_impostazioni->PageIndex(), 2);
}

TEST_F(MotFeedbackTest, LanguageChangeRenewsTextsAndItems) {
  SetBoth(kOffFeedbackType, 1);
  Create();
  Settings.UiLanguage = 0;
  // The texts are renewed on the open page. Refilling the combo boxes must keep their selected
  // items and must not count as a pick by the user, or a word would be sent.
  Vc2frm_mot_feedback::PageTexts(0);
  MF* p = Page();
  EXPECT_EQ(p->GroupBox_feedback_selection->Caption(), L"Selezione feedback");
  EXPECT_EQ(p->ComboBox_feedback_type->Text(), L"1 - Encoder Incr. con Halls - J5");
  EXPECT_EQ(p->ComboBox_modo_fasa_mot_enc->Text(), L"Al primo start");
  EXPECT_EQ(p->Panel_motor_type_dat->Caption(), L"0 - Sincrono MP, rotativo");
  EXPECT_TRUE(Writes().empty());
}

TEST_F(MotFeedbackTest, FlagBitsWrittenWholeAndTakenFromTheDrive) {
  SetBoth(kOffFeedbackType, 1);
  SetBoth(kOffMotorFlags, 0x0401);  // bits the page does not own stay
  Create();
  UiTest::Click(Page()->CheckBox_cogging_compensa_encoder_and_hall);
  // The click sets bit 2, turning 0x0401 into 0x0405. The whole word is sent, so the bits that
  // belong to others have to be carried along unchanged.
  EXPECT_EQ(Img(0, kOffMotorFlags), 0x0405);
  auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, uint32_t{kOffMotorFlags});
  EXPECT_EQ(Page()->Panel_par_mot_flg_dat_cogging_compensa_SSI->Caption(), L"0405h");
  // Let the write be read back, then the drive turns the reverse bit on.
  link->SetDriveU16(kOffMotorFlags, 0x0405);
  Run(unit, 300);
  // Drops the record of the page's own write, so the last check covers just the time in which the
  // drive changes the word.
  link->Clear();
  // 0x0407 adds bit 1, the reverse flag. The page has to take it over and tick its box without
  // answering with a write.
  link->SetDriveU16(kOffMotorFlags, 0x0407);
  Run(unit, 300);
  EXPECT_EQ(Img(0, kOffMotorFlags), 0x0407);
  EXPECT_TRUE(Page()->CheckBox_feedback_reverse->Checked());
  EXPECT_EQ(Page()->Panel_feedback_reverse_on_off->Caption(), L"On");
  EXPECT_TRUE(Writes().empty());
}

}  // namespace

namespace {

// A drive maker's table that gives the live values of the serial encoders
// keys the drive knows, so that they are polled and shown.
class MotFeedbackLiveTest : public MotFeedbackTest {
 protected:
  // The rows are applied and the dictionary selected before a test creates its page, so the page
  // already finds keys for these live values. Each row is a line of tab-separated fields.
  void SetUp() override {
    MotFeedbackTest::SetUp();
    const std::string names = "\tit=x\ten=x\tfr=x\tzh=x";
    std::string error;
    uint32_t rows = 0;
    ASSERT_TRUE(DevApplyUserTables(
        {{"dict/enc.dict",
          "at=live+2324\tsize=4\ttype=UI32\tmin=0\tmax=4294967295\tspan=2\tmb=0x6915\tco=0x5F01:0" + names +
              "\nat=live+2348\tsize=2\ttype=UI16\tmin=0\tmax=65535\tmb=0x692C\tco=0x5F02:0" + names +
              "\nat=live+2288\tsize=4\ttype=I32\tmin=-2147483648\tmax=2147483647\tspan=2\tmb=0x68F1\tco=0x5F03:0" +
              names + "\nat=live+2296\tsize=2\ttype=UI16\tmin=0\tmax=65535\tmb=0x68F8\tco=0x5F04:0" + names +
              "\n"}},
        error, rows))
        << error;
    DevSelectVc2Dictionary();
  }
  void TearDown() override {
    MotFeedbackTest::TearDown();
    // The user tables are global as well. They are removed after the page has been torn down, so
    // later tests see the built-in keys again.
    DevResetUserTables();
  }
  // Puts the value on the drive's side, so it reaches the page through a poll. Just f.size bytes
  // are copied: a two-byte field gets the low half of v on a little-endian machine.
  void SetDriveLive(const DictLiveField& f, uint32_t v) { link->SetDrive(kPlaceLive + f.offset, &v, f.size); }
};

TEST_F(MotFeedbackLiveTest, SerialFrequencyMakerAndPositionFollowThePoll) {
  SetBoth(kOffFeedbackType, 6);
  Create();
  EXPECT_EQ(Page()->Panel_BissSensorName_str->Caption(), L"-----");  // maker 0 at the start
  SetDriveLive(Vc2Fields::kSerialFrequencyEncoder, 999000);
  SetDriveLive(Vc2Fields::kConstructorEncoderBissMot, 1);
  SetDriveLive(Vc2Fields::kPosMeasuredMotor, 12);
  // The decimals are a fraction of 65536, so 32768 is a half and the position 12 is shown as
  // 12.5000.
  SetDriveLive(Vc2Fields::kPosMeasuredDecimalsMotor, 32768);
  Run(unit, 400);
  MF* p = Page();
  EXPECT_EQ(p->Panel_biss_encod_serial_freq_dat->Caption(), L"0.999000 MHz");
  EXPECT_EQ(p->Panel_ssi_encod_serial_freq_dat->Caption(), L"0.999000 MHz");
  EXPECT_EQ(p->Panel_BissSensorName_str->Caption(), L"Maker A ,BiSS-B");
  EXPECT_EQ(p->Panel_pos_mis_norm_dat->Caption(), L"12.5000");
  // One below 999000 the display changes from MHz to KHz, so these two values mark the border.
  // Maker 9 is not in the list of names and gives dashes again.
  SetDriveLive(Vc2Fields::kSerialFrequencyEncoder, 998999);
  SetDriveLive(Vc2Fields::kConstructorEncoderBissMot, 9);
  Run(unit, 400);
  EXPECT_EQ(p->Panel_biss_encod_serial_freq_dat->Caption(), L"998.999 KHz");
  EXPECT_EQ(p->Panel_BissSensorName_str->Caption(), L"-----");
  // Values without a key the drive knows are left out.
  EXPECT_EQ(p->Panel_pos_encoder_mis_dat->Caption(), L"-----");
  EXPECT_TRUE(Writes().empty());
}

}  // namespace
