// The motor data page: motor type, tabs and rows, the polled list, the
// flag-word controls, the estimate column, the V/Hz grid editor, "Align"
// and the curve, the refresh from the drive, the identification buttons
// and the refreshes the commissioning windows call.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "PageFixture.h"
#include "WriteChecks.h"
#include "core/UiHooks.h"
#include "platform/sys/Files.h"
#include "platform/ui/TimerWait.h"
#include "tests/support/PumpUntil.h"
#include "vc2/main/Vc2Commissioning.h"
#include "vc2/pages/motor/Vc2frm_motore.h"

using namespace pagetest;

namespace {

using M = TVC2Frame_motore;
// Image offsets as the drive's documentation gives them (the page takes its
// own from the dictionary, so a row that moves fails here).
enum : uint32_t {
  kOffPolePairs = 212,
  kOffMotorType = 218,
  kOffSpeed = 220,
  kOffCurrent = 222,
  kOffStall = 226,
  kOffVoltage = 228,
  kOffResistance = 230,
  kOffFeedback = 242,
  kOffFrequency = 548,
  kOffPowerFactor = 550,
  // The V/Hz table is five 16-bit frequencies at 570 to 578, followed directly by five voltages at
  // 580 to 588. Point n of either column therefore stands at its first offset plus 2 * (n - 1).
  kOffF1 = 570,
  kOffV1 = 580,
  kOffFlag2 = 620,
  kOffImRs = 652,
};

// Models 1 and 2 offer all five motor types; the others offer the three PM and DC types and show
// type 0 for a stored induction type.
bool ModelKnowsAll(unsigned model) { return model == 1 || model == 2; }

// The openers below are plain functions, as the service table holds function pointers, so what
// they record has to live in globals. The view 0xFF stands for "not opened yet".
int g_openedInduction = 0, g_openedIpm = 0;
uint8_t g_openedView = 0xFF;
void OpenInduction(uint8_t view) {
  ++g_openedInduction;
  g_openedView = view;
}
void OpenIpm(uint8_t view) {
  ++g_openedIpm;
  g_openedView = view;
}

// Gives both views the same nameplate, a straight V/Hz line and two pole pairs, so that a test
// sets only what it is about and can tell a change in one image from the other.
class MotorTest : public OnePageTest<M, Vc2frm_motore::Unit> {
 protected:
  void SetUp() override {
    OnePageTest::SetUp();
    // The service table is global and some tests put their own openers into it. The copy is put
    // back in TearDown, otherwise the next test would call this one's.
    savedServices_ = g_Vc2Commissioning;
    g_openedInduction = g_openedIpm = 0;
    g_openedView = 0xFF;
    for (int view : {0, 1}) {
      SetNameplate(view);
      SetPoints(view, {100, 300, 500, 700, 1000}, {100, 300, 500, 700, 1000});
      SetImg(view, kOffPolePairs, 2);
    }
  }
  void TearDown() override {
    g_Vc2Commissioning = savedServices_;
    OnePageTest::TearDown();
  }

  // 400 V, 50.0 Hz, 1440 rpm, 10.00 A, 0.800, 1.00 Ohm.
  static void SetNameplate(int view) {
    SetImg(view, kOffSpeed, 1440);
    SetImg(view, kOffCurrent, 1000);
    SetImg(view, kOffVoltage, 400);
    SetImg(view, kOffResistance, 100);
    SetImg(view, kOffFrequency, 500);
    SetImg(view, kOffPowerFactor, 800);
  }
  // Frequencies and voltages are in tenths of a percent, so 1000 is 100.0 %. Each array index
  // moves two bytes on.
  static void SetPoints(int view, std::array<uint16_t, 5> f, std::array<uint16_t, 5> v) {
    for (int i = 0; i < 5; ++i) {
      SetImg(view, kOffF1 + 2 * i, f[i]);
      SetImg(view, kOffV1 + 2 * i, v[i]);
    }
  }
  // The type goes into the image before the page is created, because the page chooses its tab,
  // rows and polled list from it while it is built.
  void CreateType(uint16_t type, uint8_t view = 0) {
    SetImg(view, kOffMotorType, type);
    Create(view);
  }

 private:
  Vc2CommissioningServices savedServices_;
};

// ---------------------------------------------------------------- estimate column

TEST_F(MotorTest, TheEstimateColumnOfTheReferenceNameplate) {
  // The numbers can be checked by hand: a power factor of 0.8 has a sine of 0.6, and 10.00 A times
  // 0.6 is the 6.00 A. 400 V over the root of three, divided by 2 pi times 50 Hz times 6.00 A, is
  // 0.1225 H, and 12 % of that is 14.702 mH. 60 * 50 / 1440 is 2.08, so two pole pairs and four
  // poles.
  CreateType(4);
  M* p = Page();
  EXPECT_EQ(p->PageControl_mot->ActivePage(), p->TabSheet_MotAsincFoc);
  EXPECT_EQ(p->Panel_ImRs->Caption(), L"1.00");
  EXPECT_EQ(p->Panel_CorLm_dat->Caption(), L"6.00");
  EXPECT_EQ(p->Panel_ImLm_dat->Caption(), L"0.1225");
  EXPECT_EQ(p->Panel_ImLlt_dat->Caption(), L"14.702");
  EXPECT_EQ(p->Panel_TauR_dat->Caption(), L"113.38");
  EXPECT_EQ(p->Panel_poli_mot_dat->Caption(), L"4");
  EXPECT_EQ(p->PolePairs, 2);
  EXPECT_TRUE(Writes().empty());  // nothing of the estimate reaches the drive
}

TEST_F(MotorTest, TheEstimateFollowsItsSixInputsOnly) {
  CreateType(4);
  M* p = Page();
  // The "x" is a marker: a new calculation would overwrite it, so its survival shows that none
  // took place.
  p->Panel_TauR_dat->Caption = L"x";
  SetImg(0, kOffStall, 1234);  // not an input
  p->Timer_chk_datTimer(nullptr);
  EXPECT_EQ(p->Panel_TauR_dat->Caption(), L"x");
  // The sine of a power factor of 0.9 is 0.4359, so the current falls from 6.00 to 4.36 A.
  SetImg(0, kOffPowerFactor, 900);
  p->Timer_chk_datTimer(nullptr);
  EXPECT_EQ(p->Panel_CorLm_dat->Caption(), L"4.36");
  EXPECT_NE(p->Panel_TauR_dat->Caption(), L"x");
}

TEST_F(MotorTest, PoleCountsAndANominalSpeedOfZero) {
  struct Case {
    uint16_t freq, speed;
    const wchar_t* poles;
  };
  CreateType(4);
  M* p = Page();
  // Pole pairs are 60 times the frequency over the speed, held between 1 and 40. 400.0 Hz at 100
  // rpm would be 240 pairs, and 52.0 Hz at 12 rpm would be 260, which no longer fits in a byte;
  // both show 80 poles. 10.0 Hz at 6000 rpm gives 0.1 and shows 2. A speed of zero has no pole
  // count and shows dashes.
  for (const Case& c : {Case{4000, 100, L"80"}, Case{520, 12, L"80"}, Case{100, 6000, L"2"}, Case{500, 0, L"-----"}}) {
    SetImg(0, kOffFrequency, c.freq);
    SetImg(0, kOffSpeed, c.speed);
    p->Timer_chk_datTimer(nullptr);
    EXPECT_EQ(p->Panel_poli_mot_dat->Caption(), c.poles) << c.freq << "/" << c.speed;
    // With the speed at zero a division must not leave an infinite value in the other estimates
    // either.
    for (TPanel* v : {p->Panel_ImLm_dat, p->Panel_ImLlt_dat, p->Panel_TauR_dat})
      EXPECT_EQ(v->Caption().find(L"inf"), UnicodeString::npos);
  }
}

// ---------------------------------------------------------------- motor type, tabs, polled list

TEST_F(MotorTest, TheMotorTypeChoosesTabAndPolledList) {
  struct Case {
    unsigned model;
    uint16_t type;
    int tab;  // 0 PM/DC, 1 V/Hz, 2 FOC
    PageWatchList* list;
    int item;
  };
  // The last three rows are the fallbacks. Models 0 and 3 do not offer types 3 and 4, so the page
  // behaves as for type 0. Type 7 is unknown even to a model with all types: no item is selected
  // and nothing is polled, and the tab is left unchecked.
  const Case cases[] = {
      {2, 0, 0, &Vc2frm_motore::ListSync(), 0}, {2, 1, 0, &Vc2frm_motore::ListSync(), 1},
      {2, 2, 0, &Vc2frm_motore::ListSync(), 2}, {2, 3, 1, &Vc2frm_motore::ListVhz(), 3},
      {1, 4, 2, &Vc2frm_motore::ListFoc(), 4},  {0, 4, 0, &Vc2frm_motore::ListSync(), 0},
      {3, 3, 0, &Vc2frm_motore::ListSync(), 0},  {2, 7, -1, nullptr, -1},
  };
  for (const Case& c : cases) {
    SetModel(c.model);
    CreateType(c.type);
    M* p = Page();
    TTabSheet* tabs[3] = {p->TabSheet_MotSincrono, p->TabSheet_MotAsincVF, p->TabSheet_MotAsincFoc};
    if (c.tab >= 0) {
      EXPECT_EQ(p->PageControl_mot->ActivePage(), tabs[c.tab]) << c.model << "/" << c.type;
    }
    EXPECT_EQ(p->PolledList(), c.list) << c.model << "/" << c.type;
    EXPECT_EQ(p->ComboBox_motor_type->ItemIndex(), c.item) << c.model << "/" << c.type;
    EXPECT_EQ(p->ComboBox_motor_type->Items->Count, ModelKnowsAll(c.model) ? 5 : 3);
    // The next case may have another model, and the item list is built for the model at creation.
    unit.PageDestroy(0);
  }
}

TEST_F(MotorTest, TheWatchListIsReadEveryHundredMilliseconds) {
  CreateType(0);
  // The first tick reads at once. The next two add up to 90 ms and must stay silent; the third
  // brings the sum to 110 ms, past the period, and the list is read again.
  Tick(unit);
  EXPECT_FALSE(link->Pump().empty());
  Tick(unit, 50);
  EXPECT_TRUE(link->Pump().empty());
  Tick(unit, 40);
  EXPECT_TRUE(link->Pump().empty());
  Tick(unit, 20);
  EXPECT_FALSE(link->Pump().empty());
  // View 1 polls nothing.
  Create(1);
  EXPECT_FALSE(Page(1)->Timer_com->Enabled());
}

TEST_F(MotorTest, AStoredInductionTypeOnAModelWithoutOneShowsTypeZeroAndWritesNothing) {
  SetModel(0);
  // Image 1 is set by hand, since CreateType below writes the type only into the image of the view
  // it creates.
  SetImg(1, kOffMotorType, 4);
  CreateType(4);
  Create(1);
  for (uint8_t view : {0, 1}) {
    M* p = Page(view);
    EXPECT_EQ(p->ComboBox_motor_type->ItemIndex(), 0);
    EXPECT_EQ(p->ComboBox_motor_type->Items->Strings[0], L"0 - PM rotary motor");
    EXPECT_EQ(p->PageControl_mot->ActivePage(), p->TabSheet_MotSincrono);
    EXPECT_EQ(Img(view, kOffMotorType), 4);  // the image keeps it
  }
  // Several polling periods pass here, so a page that stored its displayed type 0 on a later tick
  // would be caught as well.
  Run(unit, 300);
  EXPECT_TRUE(Writes().empty());
  EXPECT_EQ(Img(0, kOffMotorType), 4);
  // Only the user's choice writes.
  UiTest::SelectComboItem(Page()->ComboBox_motor_type, 1);
  EXPECT_EQ(Img(0, kOffMotorType), 1);
  ExpectOneWrite(Writes(), uint32_t{kOffMotorType}, 1u);
}

TEST_F(MotorTest, ChoosingAMotorTypeWritesItAndChangesTheTab) {
  CreateType(0);
  UiTest::SelectComboItem(Page()->ComboBox_motor_type, 3);
  EXPECT_EQ(Img(0, kOffMotorType), 3);
  EXPECT_EQ(Page()->PageControl_mot->ActivePage(), Page()->TabSheet_MotAsincVF);
  // The curve has to be drawn by the change of type itself, not first by a later look at the
  // points.
  EXPECT_EQ(Page()->CurveSamples.size(), 200u);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].value, 3u);
  // The polled list must change with the tab, or the fields now on view would not be refreshed.
  EXPECT_EQ(Page()->PolledList(), &Vc2frm_motore::ListVhz());
}

TEST_F(MotorTest, AnEditOfflineChangesImageOneOnly) {
  CreateType(0, 1);
  M* p = Page(1);
  // Item 4 is five pole pairs, as the items start at one pair. The motor type is changed last
  // because type 2 hides this combo.
  UiTest::SelectComboItem(p->ComboBox_poli_motore_rotativo, 4);
  UiTest::TypeText(p->E16(p->FlowPanel_vel_nom_mot_sincr)->Memo, L"3000");
  UiTest::SelectComboItem(p->ComboBox_motor_type, 2);
  EXPECT_EQ(Img(1, kOffMotorType), 2);
  EXPECT_EQ(Img(1, kOffPolePairs), 5);
  EXPECT_EQ(Img(1, kOffSpeed), 3000);
  EXPECT_EQ(Img(0, kOffMotorType), 0);
  EXPECT_EQ(Img(0, kOffPolePairs), 2);
  EXPECT_EQ(Img(0, kOffSpeed), 1440);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(MotorTest, ThePoleCountComboShowsTwiceThePolePairs) {
  // 40 pairs is the top of the range, so this also checks that the last of the 40 items can be
  // selected.
  SetImg(0, kOffPolePairs, 40);
  CreateType(0);
  M* p = Page();
  ASSERT_EQ(p->ComboBox_poli_motore_rotativo->Items->Count, 40);
  EXPECT_EQ(p->ComboBox_poli_motore_rotativo->Text(), L"80");
  UiTest::SelectComboItem(p->ComboBox_poli_motore_rotativo, 0);  // "2"
  EXPECT_EQ(Img(0, kOffPolePairs), 1);
  ExpectOneWrite(Writes(), uint32_t{kOffPolePairs}, 1u);
}

// ---------------------------------------------------------------- rows of the PM / DC tab

TEST_F(MotorTest, TheRowsOfThePmAndDcTabFollowTypeAndConstruction) {
  struct Case {
    uint16_t type, flag2;
    bool brushlessRow, poleCombo, poleLinear, ipm, spm, flux, deflux, pitch, dcVolt;
  };
  // Bit 0x0100 chooses between the two parameter panels, but for type 0 alone: the second case
  // shows the IPM panel, while the third, type 1 with the same bit set, keeps the SPM one.
  const Case cases[] = {
      {0, 0x0000, true, true, false, false, true, true, true, false, false},
      {0, 0x0100, true, true, false, true, false, true, true, false, false},
      {1, 0x0100, false, false, true, false, true, true, false, true, false},
      {2, 0x0000, false, false, false, false, true, false, false, false, true},
  };
  for (const Case& c : cases) {
    SetImg(0, kOffFlag2, c.flag2);
    CreateType(c.type);
    M* p = Page();
    SCOPED_TRACE(c.type);
    EXPECT_EQ(p->Panel_MotBruslessType_Tar->Visible(), c.brushlessRow);
    // One panel carries the pole count in both forms, a combo for type 0 and a fixed text for type
    // 1, so it shows when either does.
    EXPECT_EQ(p->Panel_poli_motore_mot_sincr->Visible(), c.poleCombo || c.poleLinear);
    EXPECT_EQ(p->ComboBox_poli_motore_rotativo->Visible(), c.poleCombo);
    EXPECT_EQ(p->Panel_poli_motore_linear->Visible(), c.poleLinear);
    EXPECT_EQ(p->Panel_mot_br_ipm_rs_lx_flx->Visible(), c.ipm);
    EXPECT_EQ(p->Panel_mot_br_spm_rs_lx_flx->Visible(), c.spm);
    EXPECT_EQ(p->FlowPanel_flux_magnete->Visible(), c.flux);
    EXPECT_EQ(p->Panel_VelMaxdeflux_str->Visible(), c.deflux);
    EXPECT_EQ(p->FlowPanel_passo_polare->Visible(), c.pitch);
    EXPECT_EQ(p->Panel_MotDcVoltflt_str->Visible(), c.dcVolt);
    EXPECT_EQ(p->Panel_poli_motore_linear->Caption(), L"2 ");
    // Shown rows stand each right under the one before.
    std::vector<TControl*> shown;
    for (TControl* r : {static_cast<TControl*>(p->Panel_MotBruslessType_Tar), static_cast<TControl*>(p->Panel_mot_brushless_comuni),
                        static_cast<TControl*>(p->Panel_mot_br_spm_rs_lx_flx), static_cast<TControl*>(p->Panel_mot_br_ipm_rs_lx_flx),
                        static_cast<TControl*>(p->Panel_VelMaxdeflux_str), static_cast<TControl*>(p->FlowPanel_Kt_sincr),
                        static_cast<TControl*>(p->FlowPanel_I2t_time_mot_sincr), static_cast<TControl*>(p->FlowPanel_passo_polare),
                        static_cast<TControl*>(p->Panel_MotDcVoltflt_str)})
      if (r->Visible()) shown.push_back(r);
    // The list above is not relied on for the order on the page; sorting by Top gives it. Each row
    // must then begin exactly where the one before ends, which fails if a hidden row leaves a gap
    // or two rows overlap.
    std::sort(shown.begin(), shown.end(), [](TControl* a, TControl* b) { return a->Top() < b->Top(); });
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i]->Top(), shown[i - 1]->Top() + shown[i - 1]->Height());
    unit.PageDestroy(0);
  }
}

TEST_F(MotorTest, TheBrushlessConstructionSwitchesTheParameterRows) {
  // Bits 0x2000 and 0x0001 belong to other settings and are set beforehand to show that they
  // survive: 0x2001 with 0x0100 added is 0x2101.
  SetImg(0, kOffFlag2, 0x2001);
  CreateType(0);
  M* p = Page();
  UiTest::SelectComboItem(p->ComboBox_MotBruslessType, 1);
  EXPECT_EQ(Img(0, kOffFlag2), 0x2101);
  EXPECT_TRUE(p->Panel_mot_br_ipm_rs_lx_flx->Visible());
  EXPECT_FALSE(p->Panel_mot_br_spm_rs_lx_flx->Visible());
  EXPECT_EQ(p->Panel_flgMotBruslessType->Caption(), L"2101h");
  ExpectOneWrite(Writes(), uint32_t{kOffFlag2}, 0x2101u);
}

// ---------------------------------------------------------------- FOC flag word and observers

TEST_F(MotorTest, TheObserverTabFollowsTheFeedbackAndTheFlagBits) {
  struct Case {
    uint16_t feedback, flag2;
    bool sensorless;
    bool gMix;        // with sensor
    int sensorlessItem;
    int subTab;       // -1: none shown
  };
  // Feedback 4 is the sensorless one. There bits 0x00C0 form a number: 0x0040 is item 1, 0x0080
  // item 2, and 0x00C0 would be 3, for which there is neither an item nor a tab. With a sensor,
  // bits 0x000C count instead, and the mix row shows while both are clear.
  const Case cases[] = {
      {0, 0x0000, false, true, 0, 0},  {0, 0x0004, false, false, 0, 0}, {5, 0x0008, false, false, 0, 0},
      {4, 0x0000, true, true, 0, 0},   {4, 0x0040, true, true, 1, 1},   {4, 0x0080, true, true, 2, 2},
      {4, 0x00C0, true, true, -1, -1},
  };
  for (const Case& c : cases) {
    SetImg(0, kOffFeedback, c.feedback);
    SetImg(0, kOffFlag2, c.flag2);
    CreateType(4);
    M* p = Page();
    SCOPED_TRACE(c.flag2);
    EXPECT_EQ(p->PageControl_IM_Observer->ActivePage(),
              c.sensorless ? p->PageControl_IM_ObserverSensorless : p->PageControl_IM_ObserverWithSensor);
    // The mix row belongs to the tab with sensor, so it is compared only when that tab is the
    // active one.
    if (!c.sensorless) {
      EXPECT_EQ(p->FlowPanel_g_mix->Visible(), c.gMix);
    }
    if (c.sensorless) {
      EXPECT_EQ(p->ComboBox_ImMotSensorlessType->ItemIndex(), c.sensorlessItem);
      // An unknown observer number hides the inner tabs altogether, rather than leaving the
      // parameters of another observer on view.
      EXPECT_EQ(p->PageControl_Sensorless_IM->Visible(), c.subTab >= 0);
      TTabSheet* subs[3] = {p->TabSheet_IM_Luenberger, p->TabSheet_IM_Kalman, p->TabSheet_IM_MixVoltCor};
      if (c.subTab >= 0) {
        EXPECT_EQ(p->PageControl_Sensorless_IM->ActivePage(), subs[c.subTab]);
      }
    }
    unit.PageDestroy(0);
  }
}

TEST_F(MotorTest, TheFlagControlsChangeOnlyTheirBitsAndSendTheWholeWord) {
  // Bits 0x8000 and 0x0001 belong to none of the controls used here and must still be there in
  // every word sent.
  SetImg(0, kOffFlag2, 0x8001);
  SetImg(0, kOffFeedback, 4);  // sensorless: the observer-type combo is shown
  CreateType(4);
  M* p = Page();
  EXPECT_EQ(p->Panel_plate_str->Font->Color, clBlue);  // the nameplate column in use
  // The choice sits in bit 0x0002: clear uses the nameplate column, set uses the tuned one, and
  // the blue heading moves with it.
  UiTest::SelectComboItem(p->ComboBox_ImMotSetParStima, 1);
  EXPECT_EQ(Img(0, kOffFlag2), 0x8003);
  EXPECT_EQ(p->Panel_man_tar_srt->Font->Color, clBlue);
  EXPECT_EQ(p->Panel_plate_str->Font->Color, clGray);
  // The handler is called directly after setting the index, because a hidden combo cannot be
  // operated as a user would. Item 2 shifted into bits 0x000C is 0x0008, so 0x8003 becomes 0x800B.
  p->ComboBox_ImMotSetFluxStima->ItemIndex = 2;  // on the tab with sensor, hidden here
  p->ComboBox_ImMotSetFluxStimaChange(nullptr);
  EXPECT_EQ(Img(0, kOffFlag2), 0x800B);
  EXPECT_FALSE(p->FlowPanel_g_mix->Visible());
  UiTest::Click(p->CheckBox_ImMotEnableCurvaLm);
  EXPECT_EQ(Img(0, kOffFlag2), 0x802B);
  EXPECT_EQ(p->Panel_ImMotEnableCurvaLm_on_off->Caption(), L"On");
  UiTest::SelectComboItem(p->ComboBox_ImMotSensorlessType, 1);
  EXPECT_EQ(Img(0, kOffFlag2), 0x806B);
  EXPECT_EQ(p->Panel_flg_ImMotSetParStima->Caption(), L"806Bh");
  const auto w = Writes();
  ASSERT_EQ(w.size(), 4u);
  // One write for each change, in the order made, adding 0x0002, 0x0008, 0x0020 and 0x0040 in
  // turn. Each carries the whole word, as several settings share this one field.
  const uint32_t values[4] = {0x8003, 0x800B, 0x802B, 0x806B};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(w[i].place, uint32_t{kOffFlag2});
    EXPECT_EQ(w[i].value, values[i]);
  }
}

TEST_F(MotorTest, SlipCompensationOnTheVhzTab) {
  CreateType(3);
  M* p = Page();
  UiTest::Click(p->CheckBox_SlipCompVH);
  EXPECT_EQ(Img(0, kOffFlag2), 0x2000);
  EXPECT_EQ(p->Panel_flgSlipCompVH->Caption(), L"2000h");
  ASSERT_EQ(Writes().size(), 1u);
}

// ---------------------------------------------------------------- V/Hz grid, Align, curve

TEST_F(MotorTest, AlignOnRowTwoStraightensTheLaterVoltagesAndSendsAllFive) {
  // Points 3 and 4 are put off the line on purpose, so that aligning has something to move.
  SetPoints(0, {100, 300, 500, 700, 1000}, {100, 200, 520, 610, 1000});
  CreateType(3);
  M* p = Page();
  // Row 0 is the heading, so row 2 is point 2, at 30.0 % frequency and 20.0 % voltage. The line to
  // point 5 rises 800 over 700: at 500 it gives 200 + 200 * 800 / 700 = 428.6, stored as 429, and
  // at 700 it gives 657.1, stored as 657.
  p->StringGrid_VHz_dati->Row = 2;
  UiTest::ClickMenu(p->Popup_Allinea_VHz);
  EXPECT_EQ(Img(0, kOffV1 + 4), 429);
  EXPECT_EQ(Img(0, kOffV1 + 6), 657);
  EXPECT_EQ(Img(0, kOffV1 + 8), 1000);
  // The selected point is the start of the line and keeps its voltage.
  EXPECT_EQ(Img(0, kOffV1 + 2), 200);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 5u);
  // All five voltages are sent, the unchanged first two included, so the drive holds the complete
  // column afterwards.
  const uint32_t values[5] = {100, 200, 429, 657, 1000};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(w[i].place, kOffV1 + 2u * i);
    EXPECT_EQ(w[i].value, values[i]);
  }
}

TEST_F(MotorTest, AlignOnRowFiveOrAtFullFrequencyChangesNothingButStillSends) {
  // Row 5 has no later point to move. On row 2 the frequency equals that of point 5, so the slope
  // would divide by 1000 - 1000 = 0.
  for (int row : {5, 2}) {
    // Row 2 stands at 100 % here: it has no line to point 5.
    SetPoints(0, {100, 1000, 500, 700, 1000}, {100, 200, 520, 610, 900});
    CreateType(3);
    M* p = Page();
    p->StringGrid_VHz_dati->Row = row;
    UiTest::ClickMenu(p->Popup_Allinea_VHz);
    EXPECT_EQ(Img(0, kOffV1 + 4), 520) << row;
    EXPECT_EQ(Img(0, kOffV1 + 6), 610) << row;
    EXPECT_EQ(Writes().size(), 5u) << row;
    // Without this the five writes of the first round would be counted again in the second.
    link->Clear();
    unit.PageDestroy(0);
  }
  // Offline: nothing is sent.
  SetPoints(1, {100, 300, 500, 700, 1000}, {100, 200, 520, 610, 1000});
  CreateType(3, 1);
  // The points are those of the online test, so the same 429 has to come out, this time in image
  // 1.
  Page(1)->StringGrid_VHz_dati->Row = 2;
  UiTest::ClickMenu(Page(1)->Popup_Allinea_VHz);
  EXPECT_EQ(Img(1, kOffV1 + 4), 429);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(MotorTest, TheGridEditorKeepsTheFrequenciesIncreasing) {
  CreateType(3);
  M* p = Page();
  // The arguments are column and row: column 1 is the frequency, column 2 the voltage. Row 3 is
  // the third point, two fields and so four bytes into the column.
  p->PlaceVhzEditor(1, 3);
  EXPECT_TRUE(p->FlowPanel_dat_grid_u16->Visible());
  EXPECT_EQ(static_cast<void*>(p->GridEditor->Field), static_cast<void*>(_VC2.DriveImage[0] + kOffF1 + 4));
  // The limits are the neighbours less one step: with 300 above and 700 below, point 3 may go from
  // 301 to 699. Equal frequencies are thereby excluded too, which would make a line of the curve
  // vertical.
  EXPECT_EQ(p->GridEditor->Minimum, 301);
  EXPECT_EQ(p->GridEditor->Maximum, 699);
  EXPECT_EQ(p->GridEditor->Memo->Text(), L"50.0");
  // 70.0 is 700, exactly the next point's frequency and just one step too high. The field must
  // keep 500 and the user must be told.
  UiTest::TypeText(p->GridEditor->Memo, L"70.0");
  EXPECT_EQ(Img(0, kOffF1 + 4), 500);  // refused
  EXPECT_GE(boxes->Count(), 1);
  UiTest::TypeText(p->GridEditor->Memo, L"45.5");
  EXPECT_EQ(Img(0, kOffF1 + 4), 455);
  // The refused value wrote nothing; the accepted one was written once.
  std::vector<uint32_t> written;
  // Filtering by place leaves only the writes to this point, so the single 455 proves that the
  // refused 700 was not sent first.
  for (const FakeRequest& r : Writes())
    if (r.place == kOffF1 + 4u) written.push_back(r.value);
  EXPECT_EQ(written, (std::vector<uint32_t>{455}));
  // The voltage column allows the whole range.
  p->PlaceVhzEditor(2, 5);
  EXPECT_EQ(p->GridEditor->Minimum, 0);
  EXPECT_EQ(p->GridEditor->Maximum, 1000);
  // The first point has no neighbour above it, so its range starts at 0, and the second point's
  // 300 limits it to 299.
  p->PlaceVhzEditor(1, 1);
  EXPECT_EQ(p->GridEditor->Minimum, 0);
  EXPECT_EQ(p->GridEditor->Maximum, 299);
}

TEST_F(MotorTest, ClickingACellMovesTheEditorThereWhenTheGridIsPainted) {
  CreateType(3);
  M* p = Page();
  // The editor is moved while the grid paints its cells, so messages have to run: once for the
  // first painting, and again after the click for the painting it causes.
  UiTest::ProcessMessagesFor(30);
  UiTest::ClickCell(p->StringGrid_VHz_dati, 1, 3);
  UiTest::ProcessMessagesFor(200);
  EXPECT_EQ(static_cast<void*>(p->GridEditor->Field), static_cast<void*>(_VC2.DriveImage[0] + kOffF1 + 4));
  EXPECT_EQ(p->GridEditor->Minimum, 301);
  const TRect cell = p->StringGrid_VHz_dati->CellRect(1, 3);
  // The cell's rectangle is relative to the grid while the editor is placed on the grid's parent,
  // so the grid's own Top is added, and 2 pixels to sit inside the cell.
  EXPECT_EQ(p->FlowPanel_dat_grid_u16->Top(), p->StringGrid_VHz_dati->Top() + cell.Top + 2);
  EXPECT_TRUE(p->GridEditor->Memo->Focused());
}

// The table's points have Modbus registers of our own numbering only, no
// address of the drive's: the hint keeps its range and has no address line
// (never "Address: ----"), placed once or again.
TEST_F(MotorTest, UnderModbusTheGridEditorsHintNamesNoAddressTheDriveDoesNotGive) {
  SetControlSource(1);
  CreateType(3);
  M* p = Page();
  // Makes sure the slot really is on Modbus; on another bus the checks of the hint would say
  // nothing about this case.
  ASSERT_EQ(DevBusTypeOfSlot(0), 1);
  p->PlaceVhzEditor(2, 2);
  const UnicodeString hint = p->GridEditor->Memo->Hint();
  EXPECT_FALSE(hint.empty());
  EXPECT_EQ(hint.find(L"Address"), UnicodeString::npos) << hint;
  EXPECT_EQ(hint.find(L"----"), UnicodeString::npos) << hint;
  // Hiding the editor first makes the second call place it anew. A hint built by adding to the old
  // text would then grow.
  p->FlowPanel_dat_grid_u16->Visible = false;
  p->PlaceVhzEditor(2, 2);  // placed again: still once
  EXPECT_EQ(p->GridEditor->Memo->Hint(), hint);
}

TEST_F(MotorTest, TheGridEditorNeedsALinkInTheLiveViewOnly) {
  // The link is down before either page exists, so the live page never had a chance to show its
  // editor.
  link->SetLinkUp(false);
  CreateType(3);
  CreateType(3, 1);
  for (uint8_t view : {0, 1}) {
    M* p = Page(view);
    TStringGrid* g = p->StringGrid_VHz_dati;
    // The drawing handler is called by hand for the selected cell, the one that would bring the
    // editor, so the result does not depend on when the window paints.
    p->StringGrid_VHz_datiDrawCell(g, g->Col, g->Row, g->CellRect(g->Col, g->Row), TGridDrawState());
    EXPECT_EQ(p->FlowPanel_dat_grid_u16->Visible(), view == 1) << int(view);
  }
}

TEST_F(MotorTest, TheCurveFollowsThePointsOfTheImage) {
  SetPoints(0, {200, 300, 500, 700, 1000}, {100, 300, 500, 700, 1000});
  CreateType(3);
  M* p = Page();
  ASSERT_EQ(p->CurveSamples.size(), 200u);
  EXPECT_DOUBLE_EQ(p->CurveSamples[0], 0.0);
  // Sample 20 stands at 11 % frequency. Point 1 is at 20 % frequency and 10 % voltage, and the
  // line to it starts at zero: 11 * 10 / 20 = 5.5. With the voltage raised to 20 % the same sample
  // becomes 11.0.
  EXPECT_NEAR(p->CurveSamples[20], 5.5, 1e-4);  // 11 % frequency on the line to point 1
  // At 0.55 % a step the last sample lies beyond 100 % frequency, where the curve stays at the
  // voltage of the last point.
  EXPECT_NEAR(p->CurveSamples[199], 100.0, 1e-9);
  SetImg(0, kOffV1, 200);
  p->Timer_chkTimer(nullptr);
  EXPECT_NEAR(p->CurveSamples[20], 11.0, 1e-4);
}

// The page's 10 ms looks (the curve's points, the estimate's inputs and the
// grid editor's place) let an idle tick wait for another wake-up of the
// thread; what they look at is still followed by ticks that waited, and a
// cell chosen by the user brings the next look at its own pace. On the
// connected drive's page they ride on the page's own tick (no timers of
// their own wake the thread); in the offline copy, which has no tick, on
// two timers of their own.
TEST_F(MotorTest, TheLooksWaitForOtherWakeUpsAndStillFollowTheImage) {
  CreateType(3);
  M* p = Page();
  EXPECT_FALSE(p->Timer_chk->Enabled());
  EXPECT_FALSE(p->Timer_chk_dat->Enabled());
  ASSERT_TRUE(p->Timer_com->Enabled());
  // A copy, not a reference: the page fills the same vector again when it redraws.
  const std::vector<double> drawn = p->CurveSamples;
  SetLive(kOffV1, 200);
  // CurvePoints holds the frequencies first and then the voltages, so the index kVc2VhzPoints is
  // the first voltage, the one just changed.
  EXPECT_TRUE(PumpUntil([&] { return p->CurvePoints[kVc2VhzPoints] == 200; }));
  EXPECT_NE(p->CurveSamples, drawn) << "the curve is drawn again";
  // The marker makes sure that the 4.36 comes from a calculation made after the power factor
  // changed.
  p->Panel_CorLm_dat->Caption = L"x";
  SetLive(kOffPowerFactor, 900);
  EXPECT_TRUE(PumpUntil([&] { return p->Panel_CorLm_dat->Caption() == L"4.36"; }));
  EXPECT_TRUE(PumpUntil([&] { return TimerWaits(p->Timer_com); })) << "an idle tick wakes the thread for the next";
  // A user's click must not be held up by the waiting, so it takes the timer out of it.
  UiTest::ClickCell(p->StringGrid_VHz_dati, 1, 3);
  EXPECT_FALSE(TimerWaits(p->Timer_com)) << "a click";
}

TEST_F(MotorTest, TheOfflineCopysLooksWaitOnTheirOwnTimersAndStillFollowTheImage) {
  CreateType(3, 1);
  M* p = Page(1);
  for (TTimer* t : {p->Timer_chk, p->Timer_chk_dat}) {
    ASSERT_TRUE(t->Enabled());
    // A first tick by hand finds nothing changed, which is what puts the timer into waiting.
    t->OnTimer(t);
    EXPECT_TRUE(TimerWaits(t)) << "an idle tick wakes the thread for the next";
  }
  const std::vector<double> drawn = p->CurveSamples;
  SetImg(1, kOffV1, 200);
  EXPECT_TRUE(PumpUntil([&] { return p->CurvePoints[kVc2VhzPoints] == 200; }));
  EXPECT_NE(p->CurveSamples, drawn) << "the curve is drawn again";
  p->Panel_CorLm_dat->Caption = L"x";
  SetImg(1, kOffPowerFactor, 900);
  EXPECT_TRUE(PumpUntil([&] { return p->Panel_CorLm_dat->Caption() == L"4.36"; }));
  // Once the changes have been taken over, both timers have to go back to waiting, or the offline
  // page would keep waking the thread.
  EXPECT_TRUE(TimerWaits(p->Timer_chk));
  EXPECT_TRUE(TimerWaits(p->Timer_chk_dat));
  UiTest::ClickCell(p->StringGrid_VHz_dati, 1, 3);
  EXPECT_FALSE(TimerWaits(p->Timer_chk_dat)) << "a click";
}

// ---------------------------------------------------------------- refresh from the drive

TEST_F(MotorTest, APointChangedInTheDriveShowsInGridAndCurve) {
  CreateType(3);
  M* p = Page();
  link->SetReadBackU16(kOffF1 + 4, 550);
  link->SetReadBackU16(kOffV1 + 4, 600);
  Tick(unit);
  EXPECT_EQ(Img(0, kOffF1 + 4), 550);
  EXPECT_EQ(Img(0, kOffV1 + 4), 600);
  // The tick has brought the new values into the image; the curve is refreshed by the look that
  // follows, run here by hand so as not to depend on time.
  p->Timer_chkTimer(nullptr);
  EXPECT_EQ(p->CurvePoints[2], 550);
  // Sample 100 stands at 55 % frequency, exactly on the moved point, so it must show that point's
  // 60.0 % voltage.
  EXPECT_NEAR(p->CurveSamples[100], 55.0 * 600 / 550, 1e-3);  // 55 % frequency on point 3
}

TEST_F(MotorTest, TheDrivesMotorTypeAndFlagBitsShowAtTheNextTick) {
  CreateType(4);
  M* p = Page();
  link->SetReadBackU16(kOffFlag2, 0x0002);
  Tick(unit);
  EXPECT_EQ(Img(0, kOffFlag2), 0x0002);
  // Bit 0x0002 is item 1 of this combo. Setting an item from the drive's value must not count as a
  // user's choice, which the check for no writes at the end confirms.
  EXPECT_EQ(p->ComboBox_ImMotSetParStima->ItemIndex(), 1);
  link->SetReadBackU16(kOffMotorType, 3);
  Tick(unit);
  EXPECT_EQ(p->PageControl_mot->ActivePage(), p->TabSheet_MotAsincVF);
  EXPECT_EQ(p->ComboBox_motor_type->ItemIndex(), 3);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(MotorTest, AnEditOfAFieldOutsideThePolledListStays) {
  // The nominal frequency is edited on the V/Hz tab but polled only with the
  // FOC list: the stale read-back copy must not undo the edit.
  CreateType(3);
  M* p = Page();
  UiTest::TypeText(p->E16(p->FlowPanel_fnom_mot_asincr_VF)->Memo, L"60.0");
  EXPECT_EQ(Img(0, kOffFrequency), 600);
  // Long enough for several readings of the V/Hz list at its 100 ms period.
  Run(unit, 500);
  EXPECT_EQ(Img(0, kOffFrequency), 600);
  EXPECT_EQ(p->E16(p->FlowPanel_fnom_mot_asincr_VF)->Memo->Text(), L"60.0");
}

TEST_F(MotorTest, AFieldWithSeveralEditorsShowsTheDrivesValueInAll) {
  CreateType(4);
  M* p = Page();
  link->SetReadBackU16(kOffSpeed, 2900);
  Tick(unit);
  EXPECT_EQ(Img(0, kOffSpeed), 2900);
  // The three editors stand on three tabs, two of them not on view; they must be current too, so
  // that changing the tab does not show an old speed.
  for (TFlowPanel* h : {p->FlowPanel_vel_nom_mot_sincr, p->FlowPanel_vel_nom_mot_asincr_VF,
                        p->FlowPanel_vel_nom_mot_asincr_foc})
    EXPECT_EQ(p->E16(h)->Memo->Text(), L"2900");
}

TEST_F(MotorTest, LiveValuesTheDriveIsNotAskedForShowNoValue) {
  // Both live values have keys of our own outside the image: never read.
  CreateType(2);
  Tick(unit);
  // The precondition of the test: this entry of the list is really not asked for. Otherwise the
  // dashes could just mean that no answer had arrived.
  ASSERT_TRUE(Vc2frm_motore::ListSync().LeftOut(18));
  EXPECT_EQ(Page()->Panel_VelMaxdeflux_dat->Caption(), L"-----");
  EXPECT_EQ(Page()->Panel_MotDcVoltflt_dat->Caption(), L"-----");
  CreateType(2, 1);
  EXPECT_EQ(Page(1)->Panel_MotDcVoltflt_dat->Caption(), L"-----");
}

// ---------------------------------------------------------------- identification

// Live, the button asks and needs the link; offline it opens the window on
// the stored values at once, link or not.
TEST_F(MotorTest, TheIdentificationButtonAsksOnlyLiveAndOpensOfflineDirectly) {
  g_Vc2Commissioning.InductionMotorIdent = &OpenInduction;
  g_Vc2Commissioning.IpmMotorIdent = &OpenIpm;
  struct Case {
    uint8_t view;
    int answer;
    bool link;
    int opened;
    int questions;
  };
  // Live, the question comes first and the link is looked at only after the OK: without a link
  // there is still one question but no window. Offline no box appears, so the queued answer is not
  // used.
  for (const Case& c : {Case{0, IDOK, true, 1, 1}, Case{0, IDCANCEL, true, 0, 1}, Case{0, IDOK, false, 0, 1},
                        Case{1, IDOK, true, 1, 0}, Case{1, IDOK, false, 1, 0}}) {
    SCOPED_TRACE(int(c.view) * 100 + c.answer * 10 + c.link);
    link->SetLinkUp(c.link);
    CreateType(4, c.view);
    // SetUp ran once for all the cases, so the counter and the boxes have to start again for each.
    g_openedInduction = 0;
    boxes->Clear();
    boxes->Answers.push_back(c.answer);
    UiTest::Click(Page(c.view)->BitBtn_mot_im_tar);
    // An assertion, because the lines below look at the last box and need one to exist.
    ASSERT_EQ(boxes->Count(), c.questions);
    if (c.questions) {
      EXPECT_EQ(boxes->Last().Caption, L"Attention");
      EXPECT_EQ(boxes->Last().Flags, MB_OKCANCEL | MB_ICONEXCLAMATION);
      EXPECT_EQ(boxes->Last().Text, L"Before performing auto tuning, the plate data must be set correctly!");
    }
    EXPECT_EQ(g_openedInduction, c.opened);
    if (c.opened) {
      EXPECT_EQ(g_openedView, c.view);
    }
    unit.PageDestroy(c.view);
  }
}

TEST_F(MotorTest, ThePmIdentificationAsksItsTwoLinesAndIsOnlyLive) {
  g_Vc2Commissioning.IpmMotorIdent = &OpenIpm;
  // Both pages exist side by side, so the button's visibility is decided by each page's view and
  // not by the last one created.
  CreateType(0);
  CreateType(0, 1);
  EXPECT_TRUE(Page()->BitBtn_mot_brushless_tar->Visible());
  EXPECT_FALSE(Page(1)->BitBtn_mot_brushless_tar->Visible());
  UiTest::Click(Page()->BitBtn_mot_brushless_tar);
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text,
            L" - Correctly set the rated current and the number of pole pairs!\n - The motor must be free to rotate!");
  // The drive keeps its single write path out of this: all the page does after the OK is call the
  // service, once, with its own view.
  EXPECT_EQ(g_openedIpm, 1);
  EXPECT_EQ(g_openedView, 0);
}

// Has the form of the message hook and hands the box on to the application, where it is recorded
// as well. This lets the test below count the page's question and the notice in one place.
int RouteToApplication(const UnicodeString& text, const UnicodeString& caption, unsigned flags) {
  return Application->MessageBox(text, caption, static_cast<int>(flags));
}

TEST_F(MotorTest, AnIdentificationNotBuiltYetSaysSo) {
  g_Vc2Commissioning.InductionMotorIdent = nullptr;
  const MessageBoxFn saved = g_MessageBoxHook;
  g_MessageBoxHook = &RouteToApplication;
  CreateType(4);
  UiTest::Click(Page()->BitBtn_mot_im_tar);
  // Put back before the assertion, which leaves the test at once when it fails and would otherwise
  // keep the hook for the tests that follow.
  g_MessageBoxHook = saved;
  ASSERT_EQ(boxes->Count(), 2);  // the question, then the notice
  EXPECT_EQ(boxes->Last().Text, L"Function not available yet");
}

TEST_F(MotorTest, TheCommissioningWindowsReachTheLivePageOnly) {
  CreateType(4, 1);
  // The offline page must not register itself, or a commissioning window would refresh the wrong
  // page.
  EXPECT_EQ(g_Vc2PageRefresh.MotorePageLoad, nullptr);
  CreateType(4);
  ASSERT_NE(g_Vc2PageRefresh.MotorIdentEditors, nullptr);
  ASSERT_NE(g_Vc2PageRefresh.MotorePageLoad, nullptr);
  // The resistance is a 32-bit value with four decimals, so 12345 shows as 1.2345. The editor
  // keeps its old text until the refresh is called, since the image was changed behind its back.
  SetImg32(0, kOffImRs, 12345);
  g_Vc2PageRefresh.MotorIdentEditors(0);
  EXPECT_EQ(Page()->E32(Page()->FlowPanel_ImRs)->Memo->Text(), L"1.2345");
  SetImg(0, kOffMotorType, 3);
  g_Vc2PageRefresh.MotorePageLoad(0);
  EXPECT_EQ(Page()->PageControl_mot->ActivePage(), Page()->TabSheet_MotAsincVF);
  unit.PageDestroy(0);
  // After the page is destroyed the pointers have to be empty, or a window still open would call
  // into a page that is gone.
  EXPECT_EQ(g_Vc2PageRefresh.MotorePageLoad, nullptr);
  EXPECT_EQ(g_Vc2PageRefresh.MotorIdentEditors, nullptr);
}

// ---------------------------------------------------------------- texts, fields, look

TEST_F(MotorTest, TextsInItalianAndTheFeedbackName) {
  // Language 0 is Italian. It is set before the page is created, as the captions are given while
  // it is built.
  Settings.UiLanguage = 0;
  SetImg(0, kOffFeedback, 4);
  CreateType(4);
  M* p = Page();
  EXPECT_EQ(p->GroupBox_dati_motore->Caption(), L"Dati Motore");
  EXPECT_EQ(p->ComboBox_motor_type->Items->Strings[2], L"2 - Corrente C. - DC, rotativo");
  EXPECT_EQ(p->GroupBox_impostazioni->Caption(), L"Impostazioni [4 - Sensorless]");
  EXPECT_EQ(p->BitBtn_mot_im_tar->Caption(), L"Taratura");
  EXPECT_EQ(p->Popup_Allinea_VHz->Caption(), L"Allinea");
  EXPECT_NE(p->E16(p->FlowPanel_vel_nom_mot_sincr)->Panel->Caption().find(L"Velocità Nominale"), UnicodeString::npos);
  Settings.UiLanguage = 1;
  struct Case {
    unsigned model;
    uint16_t type;
    const wchar_t* name;
  };
  // The same number names different feedbacks by model: 5 is reserved on model 0 and a resolver on
  // model 1. A type the model's list does not have, such as 13 on model 0 or 14 on model 2, gives
  // dashes.
  for (const Case& c : {Case{0, 5, L"5 - Reserved"}, Case{0, 0, L"0 - Incr. Encoder without Halls - J4"},
                        Case{1, 5, L"5 - Resolver - J5"}, Case{2, 13, L"13 - Encoder Hiperface - J6"},
                        Case{3, 3, L"3 - Encoder SSI - J5"}, Case{0, 13, L"-----"}, Case{2, 14, L"-----"}})
    EXPECT_EQ(Vc2MotoreFeedbackName(c.model, c.type), c.name) << c.model << "/" << c.type;
}

TEST_F(MotorTest, FiftyOneEditorsEachOnARowOfItsSize) {
  for (uint8_t view : {0, 1}) {
    CreateType(0, view);
    M* p = Page(view);
    EXPECT_EQ(p->Editors().size(), 51u);
    // An editor wider than its field would overwrite the neighbouring one, and a narrower one
    // would leave half of the value behind. Each editor's size is therefore compared with the size
    // in the dictionary row found for its address.
    for (const auto& e : p->Editors()) {
      const uint32_t place = DevPlaceOf(DictActive(), e->FieldAddress());
      int row = -1;
      // The address lies in the image of this view, so the view has to go with it. The row starts
      // at -1 and is filled in by the lookup.
      const VariableTable* t = DevLookupVar(e->FieldAddress(), view, row);
      const VarDescriptor* d = DevRow(t, row);
      ASSERT_NE(d, nullptr) << place;
      EXPECT_EQ(VarSize(d->attr), e->FieldSize()) << place;
    }
  }
  // Building all the editors in both views must not have raised a warning either.
  EXPECT_TRUE(warnings.empty());
}

TEST_F(MotorTest, Screenshots) {
  const char* tmp = std::getenv("FVS_TEST_TMP");
  // The pictures go to the directory named in the environment, or to /tmp when it is not set.
  const UnicodeString dir = tmp ? Utf8ToWide(tmp) : UnicodeString(L"/tmp");
  ForceDirectories(dir);
  // The frame is added so that the area inside it is 900 by 640 whatever the window's borders
  // measure.
  form->SetBounds(0, 0, 900 + form->FrameWidth(), 640 + form->FrameHeight());
  SetImg(0, kOffFeedback, 4);
  // With feedback 4 this bit selects the Kalman observer, so the FOC picture shows the sensorless
  // tab with its inner tabs.
  SetImg(0, kOffFlag2, 0x0040);
  struct Shot {
    uint16_t type;
    const wchar_t* name;
  };
  for (const Shot& s : {Shot{0, L"/motor_page_pm.png"}, Shot{3, L"/motor_page_vhz.png"},
                        Shot{4, L"/motor_page_foc.png"}}) {
    CreateType(s.type);
    // Lets the new page paint before it is captured.
    UiTest::ProcessMessagesFor(50);
    EXPECT_TRUE(UiTest::GrabToPng(Page(), dir + s.name));
    unit.PageDestroy(0);
  }
}

}  // namespace
