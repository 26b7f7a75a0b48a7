// The limits page: the current-limit editor bound by control source and
// flag bits, the precision change with its rescale and writes, the amperes
// beside the editor, the CiA 402 rows, the polled lists and the refresh.
#include "LimitsOffsets.h"
#include "PageFixture.h"
#include "WriteChecks.h"

using namespace pagetest;

namespace {

using L = TVC2Frame_limiti;

// Exercises the limits page through its fixture: a test fills the drive image, sets the control
// source and the flags word, creates the page, then acts through a combo, a handler or a tick.
// What it compares is the image, the editor, the visible rows and the requests queued for the
// drive. View 0 works on the live image and may send; view 1 works on image 1 and sends nothing.
// Both images start with a nominal current of 10.00 A and a speed limit of 3000, so an ampere
// result can be worked out from the percentage alone. Flags and source go in before creation,
// because the page binds its editors to them.
class LimitsTest : public OnePageTest<L, Vc2frm_limiti::Unit> {
 protected:
  void SetUp() override {
    OnePageTest::SetUp();
    SetImg(0, kOffNominalCurrent, 1000);  // 10.00 A
    SetImg(1, kOffNominalCurrent, 1000);
    SetImg(0, kOffSpeedLimit, 3000);
    SetImg(1, kOffSpeedLimit, 3000);
  }
  // Replaces the whole flags word, so bits set earlier in a test are lost. The tests use 0x0080
  // for a limit in whole percent, 0x0200 for the CiA 402 current and 0x4000 for the CiA 402 speed.
  static void SetFlags(int view, uint16_t flags) { SetImg(view, kOffSettingFlags2, flags); }
};

// ---------------------------------------------------------------- precision

TEST_F(LimitsTest, OneDecimalToNoDecimalTruncatesAndWritesFlagsThenLimit) {
  // The limit is stored in tenths of a percent while 0x0080 is clear. Going to whole percent
  // divides by ten and drops the rest: 1505 / 10 = 150, not 151.
  SetImg(0, kOffCurrentLimit, 1505);  // 150.5 %
  SetFlags(0, 0x0001);                   // another bit stays as it is
  Create();
  EXPECT_EQ(Page()->MemoCurrentLimit->Memo->Text(), L"150.5");
  UiTest::SelectComboItem(Page()->ComboBox_limit_cor_precision, 1);  // "No decimal"
  EXPECT_EQ(Img(0, kOffCurrentLimit), 150);
  // 0x0001 | 0x0080 = 0x0081: the precision bit is added and the unrelated bit survives.
  EXPECT_EQ(Img(0, kOffSettingFlags2), 0x0081);
  // Two writes in this order: the flags that give the unit, then the limit expressed in that unit.
  ExpectWrites(Writes(), {{kOffSettingFlags2, 0x0081u}, {kOffCurrentLimit, 150u}});
  // The editor now edits whole percent up to 1000.
  EXPECT_EQ(Page()->MemoCurrentLimit->Decimals, 0);
  // The same ceiling as before in the new unit: 1000 whole percent equals 10000 tenths.
  EXPECT_EQ(Page()->MemoCurrentLimit->Maximum, 1000);
  EXPECT_EQ(Page()->MemoCurrentLimit->Memo->Text(), L"150");
  EXPECT_EQ(Page()->Panel_flg_limit_cor_precision->Caption(), L"0081h");
}

TEST_F(LimitsTest, NoDecimalBackToOneDecimalScalesUp) {
  SetImg(0, kOffCurrentLimit, 150);
  // Starts in whole percent, so the stored 150 means 150 %. The way back multiplies by ten and the
  // editor shows the same limit as 150.0.
  SetFlags(0, 0x0080);
  Create();
  EXPECT_EQ(Page()->MemoCurrentLimit->Memo->Text(), L"150");
  UiTest::SelectComboItem(Page()->ComboBox_limit_cor_precision, 0);
  EXPECT_EQ(Img(0, kOffCurrentLimit), 1500);
  EXPECT_EQ(Page()->MemoCurrentLimit->Memo->Text(), L"150.0");
  const auto w = Writes();
  ASSERT_EQ(w.size(), 2u);
  // The first write is the flags word with 0x0080 cleared, which leaves 0; the second is the
  // rescaled limit.
  EXPECT_EQ(w[0].value, 0u);
  EXPECT_EQ(w[1].value, 1500u);
}

TEST_F(LimitsTest, ARescaleClampsToTheNewMaximumInsteadOfWrapping) {
  // The two bits stand in the order the function takes them, new before old. Equal bits mean that
  // the unit did not change, so the value must stay as it is (800 stays 800).
  struct Case {
    uint16_t before;
    bool newBit, oldBit;
    uint16_t after;
  };
  // Both directions are clamped to the maximum of the new unit. Upwards 7000 would be 70000, held
  // at 10000; downwards 65535 / 10 = 6553 is held at 1000.
  for (const Case& c : {Case{150, false, true, 1500}, Case{1000, false, true, 10000},
                        Case{7000, false, true, 10000},  // x10 would wrap round 16 bits to 4464
                        Case{1505, true, false, 150}, Case{1234, true, false, 123}, Case{65535, true, false, 1000},
                        Case{800, false, false, 800}}) {
    SetImg(1, kOffCurrentLimit, c.before);
    // The image already carries the new bit when the rescale runs, so the old unit has to come
    // from the argument.
    SetFlags(1, c.newBit ? 0x0080 : 0x0000);
    Vc2RescaleCurrentLimit(1, c.newBit, c.oldBit);
    EXPECT_EQ(Img(1, kOffCurrentLimit), c.after) << c.before;
  }
  EXPECT_TRUE(Writes().empty());  // view 1 never sends
}

TEST_F(LimitsTest, APrecisionChangeOfflineChangesImageOneOnly) {
  SetImg(1, kOffCurrentLimit, 1505);
  Create(1);
  UiTest::SelectComboItem(Page(1)->ComboBox_limit_cor_precision, 1);
  EXPECT_EQ(Img(1, kOffCurrentLimit), 150);
  EXPECT_EQ(Img(1, kOffSettingFlags2), 0x0080);
  // The choice on view 1 must not leak into the live image, whose flags stay 0.
  EXPECT_EQ(Img(0, kOffSettingFlags2), 0);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(LimitsTest, NoPrecisionChangeUnderProfibus) {
  SetControlSource(5);
  SetImg(0, kOffCurrentLimit, 1505);
  Create();
  EXPECT_FALSE(Page()->Panel_limit_cor_precision->Visible());
  // The row is hidden under this source, so the test sets the index and calls the handler itself.
  // The handler must refuse the change on its own and not rely on the row being out of reach.
  Page()->ComboBox_limit_cor_precision->ItemIndex = 1;
  Page()->ComboBox_limit_cor_precisionChange(nullptr);
  EXPECT_EQ(Img(0, kOffSettingFlags2), 0);
  EXPECT_EQ(Img(0, kOffCurrentLimit), 1505);
  EXPECT_TRUE(Writes().empty());
}

// ---------------------------------------------------------------- binding by control source

struct BindCase {
  // One row of the binding table: the source and flags going in, then the image offset, decimals
  // and maximum the editor must have, and which rows must be visible.
  uint16_t cs;
  uint16_t flags;
  uint32_t field;
  int decimals;
  double maximum;
  bool precisionRow, canCurrentRow, canSpeedRow, maxSpeedRow;
};

class LimitsBindingTest : public LimitsTest, public ::testing::WithParamInterface<BindCase> {};

TEST_P(LimitsBindingTest, TheCurrentLimitEditorEditsTheFieldOfItsControlSource) {
  const BindCase c = GetParam();
  SetControlSource(c.cs);
  SetFlags(0, c.flags);
  Create();
  L* p = Page();
  // Compares addresses, not values: the editor must point into image 0 at the expected offset,
  // since two fields could hold the same number.
  EXPECT_EQ(static_cast<void*>(p->MemoCurrentLimit->Field), static_cast<void*>(_VC2.DriveImage[0] + c.field));
  EXPECT_EQ(p->MemoCurrentLimit->Decimals, c.decimals);
  EXPECT_EQ(p->MemoCurrentLimit->Minimum, 0);
  EXPECT_EQ(p->MemoCurrentLimit->Maximum, c.maximum);
  EXPECT_EQ(p->Panel_limit_cor_precision->Visible(), c.precisionRow);
  EXPECT_EQ(p->Panel_CanLimitCorSet->Visible(), c.canCurrentRow);
  EXPECT_EQ(p->Panel_CanLimitVelSet->Visible(), c.canSpeedRow);
  EXPECT_EQ(p->FlowPanel_MaxSpeed->Visible(), c.maxSpeedRow);
  // The two speed rows exclude each other, so one expected value covers both.
  EXPECT_EQ(p->FlowPanel_limite_vel->Visible(), !c.maxSpeedRow);
  EXPECT_TRUE(p->FlowPanel_limite_corrente->Visible());
  // Rows stand one under the other.
  if (c.canCurrentRow && c.precisionRow) {
    // Checked when both rows are shown: the precision row starts exactly where the CAN choice
    // above it ends.
    EXPECT_EQ(p->Panel_limit_cor_precision->Top(), p->Panel_CanLimitCorSet->Top() + p->Panel_CanLimitCorSet->Height());
  }
  // The minus one lets the groups touch: the speed group may begin right at the bottom edge of the
  // current group, but not above it.
  EXPECT_GT(p->GroupBox_lim_vel->Top(), p->GroupBox_lim_cor->Top() + p->GroupBox_lim_cor->Height() - 1);
}

// The cases also fix which condition wins. With 0x0280 under source 3 the CiA field beats the
// precision bit: the editor has no decimals but keeps the maximum of 10000. Under source 6 the
// word 0x4200 changes nothing, as the CAN bits count for sources 2 and 3.
INSTANTIATE_TEST_SUITE_P(Cases, LimitsBindingTest,
                         ::testing::Values(BindCase{5, 0x0000, kOffPrfCurrentLimit, 0, 250, false, false, false, false},
                                           BindCase{2, 0x0200, kOffCiaMaxCurrent, 0, 10000, false, true, true, false},
                                           BindCase{3, 0x0280, kOffCiaMaxCurrent, 0, 10000, false, true, true, false},
                                           BindCase{2, 0x0000, kOffCurrentLimit, 1, 10000, true, true, true, false},
                                           BindCase{2, 0x4000, kOffCurrentLimit, 1, 10000, true, true, true, true},
                                           BindCase{0, 0x0000, kOffCurrentLimit, 1, 10000, true, false, false, false},
                                           BindCase{1, 0x0080, kOffCurrentLimit, 0, 1000, true, false, false, false},
                                           BindCase{6, 0x4200, kOffCurrentLimit, 1, 10000, true, false, false, false}));

TEST_F(LimitsTest, TheCanCurrentChoiceRebindsTheEditorAndHidesThePrecision) {
  SetControlSource(2);
  Create();
  UiTest::SelectComboItem(Page()->ComboBox_CanLimitCorSet, 1);  // 6073h
  // The choice of the second item sets 0x0200, and the editor moves to the other field at once,
  // without a reload of the page.
  EXPECT_EQ(Img(0, kOffSettingFlags2), 0x0200);
  EXPECT_EQ(static_cast<void*>(Page()->MemoCurrentLimit->Field),
            static_cast<void*>(_VC2.DriveImage[0] + kOffCiaMaxCurrent));
  EXPECT_FALSE(Page()->Panel_limit_cor_precision->Visible());
  EXPECT_NE(Page()->FlowPanel_limite_corrente->Caption().find(L"Max current"), UnicodeString::npos);
  UiTest::SelectComboItem(Page()->ComboBox_CanLimitVelSet, 1);  // 607Fh
  // The speed choice adds its bit to the one already there: 0x0200 | 0x4000 = 0x4200.
  EXPECT_EQ(Img(0, kOffSettingFlags2), 0x4200);
  EXPECT_TRUE(Page()->FlowPanel_MaxSpeed->Visible());
  EXPECT_FALSE(Page()->FlowPanel_limite_vel->Visible());
  const auto w = Writes();
  ASSERT_EQ(w.size(), 2u);
  // Each choice sends the whole flags word once, so the second write carries both bits.
  EXPECT_EQ(w[0].place, uint32_t{kOffSettingFlags2});
  EXPECT_EQ(w[1].value, 0x4200u);
}

TEST_F(LimitsTest, TheCanChoicesDoNothingOutsideCanopenAndEthercat) {
  SetControlSource(1);
  Create();
  // The combo is set and its handler called directly, so it is the handler's own check of the
  // control source that keeps the image and the link untouched.
  Page()->ComboBox_CanLimitCorSet->ItemIndex = 1;
  Page()->ComboBox_CanLimitCorSetChange(nullptr);
  EXPECT_EQ(Img(0, kOffSettingFlags2), 0);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(LimitsTest, TheMaxSpeedEditorExistsOnlyForInstancesMadeUnderCanopenOrEthercat) {
  SetControlSource(1);
  Create();
  EXPECT_EQ(Page()->MemoMaxSpeed, nullptr);
  // Bit 14 with no editor for it: the speed group stays as it was.
  const int height = Page()->GroupBox_lim_vel->Height();
  // The source changes under a page that already exists. Loading it again does not make the
  // missing editor, so the layout must not switch to a row that has nothing to edit.
  SetControlSource(2);
  SetFlags(0, 0x4000);
  unit.PageLoad(0);
  EXPECT_EQ(Page()->GroupBox_lim_vel->Height(), height);
  EXPECT_TRUE(Page()->FlowPanel_limite_vel->Visible());
  // A new instance is needed: the editor is made at creation, from the source in force then.
  unit.PageDestroy(0);
  Create();
  ASSERT_NE(Page()->MemoMaxSpeed, nullptr);
  // The full range of an unsigned 32-bit field, 2^32 - 1.
  EXPECT_EQ(Page()->MemoMaxSpeed->Maximum, 4294967295.0);
  EXPECT_TRUE(Page()->FlowPanel_MaxSpeed->Visible());
}

// ---------------------------------------------------------------- amperes

TEST_F(LimitsTest, SetAndMaxShowAmperes) {
  SetModel(2);
  SetImg(0, kOffCurrentLimit, 1500);      // 150.0 %
  SetImg(0, kOffMaxCurrentLimit, 1000);   // 100.0 %
  // The maximum is shown as an effective value: 28.28 A / 1.414 is 20.00 A, taken at 100.0 %. The
  // set value comes from the nominal current instead: 150.0 % of 10.00 A = 15.00 A.
  _VC2.DriveImage[0][kOffDriveSize] = 4;  // P = 2828: 28.28 A amplitude
  Create();
  EXPECT_EQ(Page()->Label_cor_set->Caption(), L"15.00A");
  EXPECT_EQ(Page()->Label_cor_max->Caption(), L"20.00A");
  EXPECT_EQ(Page()->Panel_cor_set->Caption(), L"Set");
  EXPECT_EQ(Page()->Panel_cor_max->Caption(), L"Max");
  // The check timer follows the image.
  SetImg(0, kOffCurrentLimit, 2000);
  // The handler is called directly, so the test does not wait for the timer. The limit is now
  // 200.0 % of 10.00 A.
  Page()->Timer_chkTimer(nullptr);
  EXPECT_EQ(Page()->Label_cor_set->Caption(), L"20.00A");
}

TEST_F(LimitsTest, CurrentLimitAmperesFollowTheBinding) {
  // Three fields with different numbers, so reading the wrong one gives a wrong result in amperes.
  SetImg(0, kOffPrfCurrentLimit, 200);
  SetImg(0, kOffCiaMaxCurrent, 1500);
  SetImg(0, kOffCurrentLimit, 150);
  SetControlSource(5);
  EXPECT_FLOAT_EQ(Vc2CurrentLimitAmps(0), 20.0f);   // 200 % of 10 A
  SetControlSource(2);
  SetFlags(0, 0x0200);
  EXPECT_FLOAT_EQ(Vc2CurrentLimitAmps(0), 15.0f);   // 150.0 % of 10 A
  SetFlags(0, 0x0080);
  EXPECT_FLOAT_EQ(Vc2CurrentLimitAmps(0), 15.0f);   // 150 % in whole percent
  SetFlags(0, 0x0000);
  // The same stored 150 as in the step before gives a tenth of the current, because with 0x0080
  // clear it counts tenths of a percent.
  EXPECT_FLOAT_EQ(Vc2CurrentLimitAmps(0), 1.5f);    // 15.0 %
}

TEST_F(LimitsTest, ADriveSizeOutsideTheTableShowsNoMaximum) {
  SetModel(0);
  _VC2.DriveImage[0][kOffDriveSize] = 6;  // model 0 has rows 0..5
  Create();
  EXPECT_EQ(Page()->Label_cor_max->Caption(), L"-----");
  double amps = 0;
  // The function reports the missing row by its return value, which the caller has to check before
  // using the amperes.
  EXPECT_FALSE(Vc2MaxCurrentAmps(0, amps));
}

// ---------------------------------------------------------------- polling and refresh

TEST_F(LimitsTest, TheListPolledFollowsTheLiveControlSource) {
  // Under I/O and Modbus the two limits have registers of our own
  // numbering: they are read by image offset in one block beside the list.
  struct Case {
    uint16_t cs;
    std::vector<uint32_t> places;
    bool block;
  };
  // Under sources 2 and 3 the limits travel in the list itself, so one request is enough. Under 0
  // and 1 the list holds the flags alone and a block read follows it.
  for (const Case& c : {Case{1, {1466}, true}, Case{2, {1466, 1374, 1376, 7212, 7248}, false},
                        Case{3, {1466, 1374, 1376, 7212, 7248}, false}, Case{0, {1466}, true}}) {
    SetControlSource(c.cs);
    Create();
    unit.PageReadTick = 0;
    Tick(unit);
    const auto taken = link->Pump();
    // The number of requests is asserted before they are indexed, as the second exists for the
    // block cases alone.
    ASSERT_EQ(taken.size(), c.block ? 2u : 1u) << c.cs;
    EXPECT_EQ(taken[0].places, c.places) << c.cs;
    EXPECT_EQ(taken[0].mode, DevBusKind(c.cs));
    if (c.block) {
      EXPECT_EQ(taken[1].command, CMD_READ_BLOCK);
      EXPECT_EQ(taken[1].offset, 1374);
      // Four bytes from 1374 cover both 16-bit limits, at 1374 and 1376.
      EXPECT_EQ(taken[1].length, 4);
    }
    // Each case needs a page created under its own source, so the instance is removed before the
    // next round.
    unit.PageDestroy(0);
  }
  EXPECT_TRUE(warnings.empty());
  SetControlSource(5);
  Create();
  // For this source the list is compared by identity and no tick is run.
  EXPECT_EQ(Page()->PolledList(), &Vc2frm_limiti::ListPrf());
}

TEST_F(LimitsTest, TheDrivesBitsAndLimitsShowAtTheNextTick) {
  SetControlSource(2);
  SetImg(0, kOffCurrentLimit, 1505);
  Create();
  // Another master changed the drive: 6073h chosen for the speed, whole
  // percent with the limit already converted, a new speed limit.
  link->SetReadBackU16(kOffSettingFlags2, 0x4080);
  // The drive's limit is already in whole percent, matching the new bit 0x0080 in its flags word.
  link->SetReadBackU16(kOffCurrentLimit, 150);
  link->SetReadBackU16(kOffSpeedLimit, 2500);
  Tick(unit);
  EXPECT_EQ(Img(0, kOffSettingFlags2), 0x4080);
  EXPECT_EQ(Page()->ComboBox_CanLimitVelSet->ItemIndex(), 1);
  EXPECT_EQ(Page()->ComboBox_limit_cor_precision->ItemIndex(), 1);
  EXPECT_TRUE(Page()->FlowPanel_MaxSpeed->Visible());
  // 150, not 15: the value read from the drive must not be divided a second time when the
  // precision bit arrives with it.
  EXPECT_EQ(Img(0, kOffCurrentLimit), 150);
  EXPECT_EQ(Page()->MemoCurrentLimit->Memo->Text(), L"150");
  EXPECT_EQ(Img(0, kOffSpeedLimit), 2500);
  EXPECT_EQ(Page()->MemoSpeedLimit->Memo->Text(), L"2500");
  // The page's own conversion of the old limit went to the drive.
  ExpectOneWrite(Writes(), uint32_t{kOffCurrentLimit}, 150u);
  EXPECT_EQ(Page()->Panel_flg_CanLimitVelSet->Caption(), L"4080h");
}

TEST_F(LimitsTest, ABitThePageDoesNotShowIsNotTakenFromTheDrive) {
  SetControlSource(2);
  Create();
  // Bit 0 has no control on this page. The refresh merges just the bits the page shows, so the
  // image keeps its own value for the rest.
  link->SetReadBackU16(kOffSettingFlags2, 0x0001);
  Tick(unit);
  EXPECT_EQ(Img(0, kOffSettingFlags2), 0);
}

TEST_F(LimitsTest, TextsInItalian) {
  Settings.UiLanguage = 0;
  SetControlSource(2);
  Create();
  EXPECT_EQ(Page()->GroupBox_limiti->Caption(), L"Limiti");
  EXPECT_EQ(Page()->ComboBox_limit_cor_precision->Items->Strings[0], L"Un decimale");
  EXPECT_EQ(Page()->ComboBox_limit_cor_precision->Items->Strings[1], L"Nessun decimale");
  EXPECT_EQ(Page()->ComboBox_CanLimitVelSet->Items->Strings[1], L"Limite corrente [607Fh]");
  EXPECT_NE(Page()->Panel_limit_cor_precision->Caption().find(L"Precisione limite corrente"), UnicodeString::npos);
  EXPECT_EQ(Page()->Panel_MaxCurrentLimit->Hint(), L"Massimo limite corrente");
  // The language changes while the page exists; refreshing the texts must be enough, without
  // creating it again.
  Settings.UiLanguage = 3;
  unit.PageTexts(0);
  EXPECT_EQ(Page()->Panel_cor_max->Caption(), L"最大值");
}

}  // namespace
