// The servo-press pages: the rows the main page shows by mode, command
// source and model, the precision binding, the mode write, the speed-mode
// bit taken from the drive; the ramps' two enables on one word; the
// outputs by model; the limits page's binding and lists.
#include <algorithm>

#include "PageFixture.h"
#include "WriteChecks.h"
#include "vc2/main/VC2FrmMain.h"

using namespace pagetest;

namespace {

// Image offsets as the drive's documentation gives them.
enum : uint32_t {
  kOffCurrentLimit = 1376,
  kOffSettingFlags2 = 1466,
  kOffPressFlags = 5384,
  kOffMaxTimeError = 5404,
  kOffRange = 5456,
  kOffPressMode = 5450,
  kOffMinSpeed = 5432,
  kOffCiaMaxCurrent = 7212,
  kOffPrfCurrentLimit = 7890,
};

// No page is created here: PressRowsFor is called directly, and the whole set of rows is compared,
// so an extra row fails a case just as a missing one does.
TEST(PressRowsTest, EachModeSourceAndModelShowsItsRows) {
  struct Case {
    uint16_t mode;
    bool fieldbus;
    unsigned model;
    bool digital;
    PressRows want;
  };
  // Starts from a default PressRows and turns on the listed flags, so a row left out of the list
  // is expected at its default.
  auto rows = [](std::initializer_list<bool PressRows::*> on) {
    PressRows r;
    for (auto m : on) r.*m = true;
    return r;
  };
  using R = PressRows;
  // Without a fieldbus, model 2 in mode 0 with digital off has the full-scale and offset rows in
  // place of the speed reference; model 3 in mode 2 with digital on keeps the reference.
  const Case cases[] = {
      {0, true, 2, false, rows({&R::busGroup, &R::speedRef, &R::pressRef})},
      {1, true, 0, true, rows({&R::busGroup, &R::speedRef, &R::upper, &R::lower, &R::shutdown})},
      {2, true, 3, false, rows({&R::busGroup, &R::speedRef, &R::pressRef, &R::range, &R::shutdown})},
      {0, false, 2, false, rows({&R::speedGroup, &R::speedFullScale, &R::speedOffset, &R::pressGroup})},
      {2, false, 3, true, rows({&R::speedGroup, &R::speedRef, &R::pressGroup, &R::range, &R::shutdown})},
      {1, false, 1, false, rows({&R::speedRef, &R::upper, &R::lower, &R::shutdown})},
      {0, false, 0, true, rows({&R::speedRef, &R::pressGroup})},
      {3, false, 0, false, rows({&R::speedRef})},
  };
  // EXPECT_TRUE sees just a bool and cannot print the two structs, so the four inputs are streamed
  // to tell which case failed.
  for (const Case& c : cases)
    EXPECT_TRUE(PressRowsFor(c.mode, c.fieldbus, c.model, c.digital) == c.want)
        << c.mode << " " << c.fieldbus << " " << c.model << " " << c.digital;
}

class ServoPressTest : public PageTest {
 protected:
  // The places a page reads in a cycle, by key and by range.
  bool Reads(PageUnit& unit, uint32_t place) {
    // Requests already waiting on the link are taken off first, so that only those made by the
    // ticks below can count.
    link->Pump();
    unit.PageReadTick = 0;
    bool found = false;
    for (int i = 0; i < 4; ++i) {
      Tick(unit, 60);
      for (const FakeRequest& r : link->Pump()) {
        if (r.command == CMD_READ_LIST)
          found = found || std::find(r.places.begin(), r.places.end(), place) != r.places.end();
        // A block counts only if it holds both bytes of the word: for place 5384, a block from
        // 5380 of length 6 ends at 5386 and counts, while one of length 5 does not.
        if (r.command == CMD_READ_BLOCK) found = found || (place >= r.offset && place + 2 <= r.offset + r.length);
      }
    }
    return found;
  }
};

TEST_F(ServoPressTest, UnderAFieldbusModeOneShowsTheThresholdsAndNoPressureReference) {
  SetControlSource(1);
  SetImg(0, kOffPressMode, 1);
  Create(Vc2frm_press::Unit());
  TVC2Frame_press* p = VC2Frame_press(0);
  EXPECT_FALSE(p->PageCtrl_press_inout->Visible());
  EXPECT_TRUE(p->GroupBox_riferimenti_bus->Visible());
  for (TControl* c :
       {static_cast<TControl*>(p->FlowPanel_rif_vel), static_cast<TControl*>(p->FlowPanel_press_upper),
        static_cast<TControl*>(p->FlowPanel_press_lower), static_cast<TControl*>(p->FlowPanel_time_wait_off)}) {
    EXPECT_TRUE(c->Visible());
    // Visible() alone would not tell where a row sits; it has to be in the bus group, which is
    // shown in place of PageCtrl_press_inout.
    EXPECT_EQ(c->GetParent(), p->GroupBox_riferimenti_bus);
  }
  EXPECT_FALSE(p->FlowPanel_rif_press->Visible());
  EXPECT_FALSE(p->FlowPanel_press_range->Visible());
  // The lower threshold starts exactly where the upper one ends, so the hidden rows leave no gap
  // between them.
  EXPECT_EQ(p->FlowPanel_press_lower->Top(), p->FlowPanel_press_upper->Top() + p->FlowPanel_press_upper->Height());
}

TEST_F(ServoPressTest, UnderIoOnModelsZeroAndOneTheSpeedModeCannotBeChosen) {
  SetControlSource(0);
  for (unsigned model : {0u, 1u, 2u}) {
    SetModel(model);
    Create(Vc2frm_press::Unit());
    TVC2Frame_press* p = VC2Frame_press(0);
    EXPECT_TRUE(p->PageCtrl_press_inout->Visible());
    EXPECT_EQ(p->GroupBox_rif_vel->Visible(), model >= 2) << model;
    // This check works one way: models 0 and 1 must show the speed reference row, while model 2
    // passes whatever the row does, because its group is checked above.
    EXPECT_TRUE(p->FlowPanel_rif_vel->Visible() || model >= 2) << model;
    EXPECT_EQ(p->PageCtrl_press_inout->ActivePage(), p->TabSheet_press_ctrl);
    Vc2frm_press::Unit().PageDestroy(0);
  }
}

TEST_F(ServoPressTest, ChoosingAManagementWritesItAndAsksTheFrameToRedoItsDisplay) {
  SetControlSource(2);
  Create(Vc2frm_press::Unit());
  TVC2Frame_press* p = VC2Frame_press(0);
  UiTest::SelectComboItem(p->ComboBox_CrtlMode, 2);
  EXPECT_EQ(Img(0, kOffPressMode), 2);
  ExpectOneWrite(Writes(), uint32_t{kOffPressMode}, 2u);
  EXPECT_TRUE(FrameAskedOnlyToRedraw(Vc2FrameRedraw::MachineAlarms));
  // No tick runs after the choice, so the page itself must lay out its rows again at once; mode 2
  // brings in the range and the pressure reference.
  EXPECT_TRUE(p->FlowPanel_press_range->Visible());
  EXPECT_TRUE(p->FlowPanel_rif_press->Visible());
}

TEST_F(ServoPressTest, InTenthsTheRangeTakesFiveStoredUnitsAsItsMinimum) {
  SetImg(0, kOffPressFlags, 0x0010);
  SetImg(0, kOffRange, 5);
  Create(Vc2frm_press::Unit());
  TVC2Frame_press* p = VC2Frame_press(0);
  // The minimum is held in stored units, not in displayed ones: 5 with one decimal is 0.5 on the
  // screen.
  EXPECT_EQ(p->MemoRange->Minimum, 5);
  EXPECT_EQ(p->MemoRange->Decimals, 1);
  EXPECT_EQ(p->MemoRange->Memo->Text(), L"0.5");
  // Changing the precision moves the decimal point and does not convert the number: the stored 5,
  // shown as 0.5, now reads 5.
  UiTest::SelectComboItem(p->ComboBox_press_precision, 0);  // bar
  EXPECT_EQ(p->MemoRange->Decimals, 0);
  EXPECT_EQ(p->MemoRange->Memo->Text(), L"5");
  EXPECT_EQ(p->MemoPressRef->Maximum, 1000);
}

TEST_F(ServoPressTest, TheDrivesSpeedModeIsTakenOnModelsTwoAndThreeOnly) {
  // Models 2 and 3 lay the speed mode out alike (its combo is shown and
  // writes the whole word), so both follow the drive's bit.
  SetControlSource(1);
  for (unsigned model : {0u, 2u, 3u}) {
    SetModel(model);
    SetImg(0, kOffPressFlags, 0);
    Create(Vc2frm_press::Unit());
    // The bit is set on the drive after the page exists and the image holds 0, so it can reach the
    // image only through the tick's refresh. On model 0 the image must stay 0.
    link->SetReadBackU16(kOffPressFlags, 0x0020);
    Tick(Vc2frm_press::Unit());
    EXPECT_EQ(Img(0, kOffPressFlags), model >= 2 ? 0x0020 : 0x0000) << model;
    Vc2frm_press::Unit().PageDestroy(0);
  }
}

TEST_F(ServoPressTest, BothRampEnablesWriteThePressureFlagsKeepingEachOther) {
  SetImg(0, kOffPressFlags, 0x0010);
  Create(Vc2frm_press_ramp::Unit());
  TVC2Frame_press_ramp* p = VC2Frame_press_ramp(0);
  UiTest::Click(p->CheckBox_enable_rampe_press);
  UiTest::Click(p->CheckBox_enable_rampe_speed);
  // Each click sends the whole word, so it must carry the bits already there: 0x0010 becomes
  // 0x0012 with the pressure enable, then 0x0013 with the speed enable. A write built from an
  // older copy would undo the first click.
  EXPECT_EQ(Img(0, kOffPressFlags), 0x0013);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].value, 0x0012u);
  EXPECT_EQ(w[1].value, 0x0013u);
  EXPECT_EQ(p->Panel_flg_enable_rampe_press->Caption(), L"0013h");
}

TEST_F(ServoPressTest, TheRampsPageReadsUnderEveryBusEtherNetIpIncluded) {
  for (uint16_t cs : {0, 1, 2, 6}) {
    SetControlSource(cs);
    Create(Vc2frm_press_ramp::Unit());
    EXPECT_TRUE(Reads(Vc2frm_press_ramp::Unit(), kOffPressFlags)) << cs;
    // The page is destroyed and created again for each source, so each answer comes from a page
    // made under that source.
    Vc2frm_press_ramp::Unit().PageDestroy(0);
  }
}

TEST_F(ServoPressTest, TheOutputsShowThePressureReachedGroupAloneOnModelsZeroAndOne) {
  SetImg(0, kOffMaxTimeError, 1500);
  for (unsigned model : {0u, 1u, 2u, 3u}) {
    SetModel(model);
    Create(Vc2frm_press_out::Unit());
    TVC2Frame_press_out* p = VC2Frame_press_out(0);
    EXPECT_EQ(p->GroupBox_out_analog0->Visible(), model >= 2) << model;
    EXPECT_EQ(p->GroupBox_out_analog1->Visible(), model >= 2) << model;
    EXPECT_TRUE(p->GroupBox_par_pressure_reached->Visible());
    if (model >= 2) {
      EXPECT_EQ(p->GroupBox_par_pressure_reached->Top(),
                p->GroupBox_out_analog1->Top() + p->GroupBox_out_analog1->Height());
    }
    // The editor is found by its position and cast without a check: the fourth one must stay a
    // uint16_t editor, so inserting another before it means changing this index. The stored 1500
    // shows with three decimals.
    auto* t = static_cast<PageEditorT<uint16_t>*>(p->Editors()[3].get())->Memo();
    EXPECT_EQ(t->Memo->Text(), L"1.500");
    Vc2frm_press_out::Unit().PageDestroy(0);
  }
}

TEST_F(ServoPressTest, TheLimitsPageBindsByBusAndAlwaysReadsTheSettingFlags) {
  struct Case {
    uint16_t cs, flags;
    uint32_t field;
    double maximum;
  };
  for (const Case& c : {Case{5, 0x0000, kOffPrfCurrentLimit, 250}, Case{2, 0x0200, kOffCiaMaxCurrent, 10000},
                        Case{1, 0x0080, kOffCurrentLimit, 1000}, Case{6, 0x0000, kOffCurrentLimit, 10000}}) {
    SetControlSource(c.cs);
    SetImg(0, kOffSettingFlags2, c.flags);
    Create(Vc2frm_press_limit::Unit());
    TVC2Frame_press_limit* p = VC2Frame_press_limit(0);
    // Addresses are compared rather than values, since two limits could hold the same number while
    // the editor is bound to the wrong one.
    EXPECT_EQ(static_cast<void*>(p->MemoCurrentLimit->Field), static_cast<void*>(_VC2.DriveImage[0] + c.field)) << c.cs;
    EXPECT_EQ(p->MemoCurrentLimit->Maximum, c.maximum) << c.cs;
    // "Setting flags 2" is read under every bus, so that a binding change
    // made elsewhere shows here.
    EXPECT_TRUE(Reads(Vc2frm_press_limit::Unit(), kOffSettingFlags2)) << c.cs;
    EXPECT_TRUE(Reads(Vc2frm_press_limit::Unit(), kOffMinSpeed)) << c.cs;
    Vc2frm_press_limit::Unit().PageDestroy(0);
  }
  // Moved to 6073h on the drive under CANopen: the editor follows.
  SetControlSource(2);
  SetImg(0, kOffSettingFlags2, 0);
  Create(Vc2frm_press_limit::Unit());
  link->SetReadBackU16(kOffSettingFlags2, 0x0200);
  // The page was created with the flag clear; one tick must both take 0x0200 from the drive and
  // bind the editor to the other field, without creating the page again.
  Tick(Vc2frm_press_limit::Unit());
  EXPECT_EQ(static_cast<void*>(VC2Frame_press_limit(0)->MemoCurrentLimit->Field),
            static_cast<void*>(_VC2.DriveImage[0] + kOffCiaMaxCurrent));
  EXPECT_TRUE(warnings.empty());
}

}  // namespace
