// The input pages (analog inputs, digital input filter) and the fan page:
// rows by drive model and control source, the list polled, the editors'
// dictionary bindings.
#include <algorithm>

#include "PageFixture.h"

using namespace pagetest;

namespace {

class InputPagesTest : public PageTest {};

// ---------------------------------------------------------------- analog inputs

TEST_F(InputPagesTest, TheThirdAnalogInputIsHiddenOnSmallDrivesButStillPolled) {
  PageUnit& unit = Vc2frm_Input_Analog::Unit();
  SetModel(1);
  // Image value and drive value start out the same; the drive alone changes after the page is
  // built, so a 33 in the image can only have come through polling.
  SetLive(1622, 10);
  unit.PageCreate(0, host);
  TVC2Frame_Input_Analog* p = VC2Frame_Input_Analog(0);
  EXPECT_FALSE(p->GroupBox_ADC3->Visible());
  EXPECT_TRUE(p->GroupBox_ADC2->Visible());
  link->SetDriveU16(1622, 33);
  Tick(unit);
  const auto taken = link->Pump();
  // Read by image offset (the registers are ours): the dead zones in one
  // block, the cut-off frequencies in another.
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].command, CMD_READ_BLOCK);
  EXPECT_EQ(taken[0].offset, 1614);
  // The block ends at byte 1624, so it takes in both bytes of the 16-bit value at 1622, which
  // belongs to the range polled while the third group is hidden.
  EXPECT_EQ(taken[0].length, 1624 - 1614);
  EXPECT_EQ(taken[1].offset, 5326);
  EXPECT_EQ(taken[1].length, 6);
  // The first tick put the requests on the link and Pump served them; the image is checked only
  // after this further tick.
  Tick(unit);
  EXPECT_EQ(Img(0, 1622), 33);
  SetModel(3);
  // A new model shows on an open page only once PageLoad runs again; the frame is kept, so p stays
  // valid.
  unit.PageLoad(0);
  EXPECT_TRUE(p->GroupBox_ADC3->Visible());
}

// ---------------------------------------------------------------- input filter

struct FilterCase {
  unsigned model;
  uint16_t cs;
  // Index of the last visible row, counted from 0 and inclusive: 7 means the eight rows I.0 to
  // I.7.
  int lastRow;
  bool listB;
};

// A fixture of its own, because googletest does not let TEST_F and TEST_P share one test suite.
class InputFilterTest : public PageTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(InputFilterTest, RowsFollowModelAndControlSourceAndTheListFollowsTheModel) {
  const FilterCase c = GetParam();
  // Model and control source must be in place before CreatePage, since the rows and the polled
  // list are chosen while the page is set up.
  SetModel(c.model);
  SetControlSource(c.cs);
  PageUnit& unit = Vc2frm_input_flt::Unit();
  TVC2Frame_input_flt* p = CreatePage(unit, &VC2Frame_input_flt);
  for (int i = 0; i < TVC2Frame_input_flt::kInputs; ++i)
    EXPECT_EQ(p->Panel_In[i]->Visible(), i <= c.lastRow) << "I." << i;
  EXPECT_EQ(p->LastRow(), c.lastRow);
  // One under the other, and the page ends 15 pixels below the last.
  for (int i = 1; i <= c.lastRow; ++i)
    EXPECT_EQ(p->Panel_In[i]->Top(), p->Panel_In[i - 1]->Top() + p->Panel_In[i - 1]->Height());
  const int bottom = p->Panel_In[c.lastRow]->Top() + p->Panel_In[c.lastRow]->Height();
  EXPECT_EQ(p->Panel_frm->Height(), bottom + 15);
  EXPECT_EQ(p->Height(), bottom + 15);
  EXPECT_EQ(p->PolledList(), c.listB ? &Vc2frm_input_flt::ListB() : &Vc2frm_input_flt::ListA());
  Tick(unit);
  const auto taken = link->Pump();
  // The size of the request follows the list, not the visible rows: model 0 with source 2 shows
  // six rows but polls 8 places, and model 2 with source 2 shows eight rows but polls 11.
  if (c.cs <= 3) {
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].places.size(), c.listB ? 11u : 8u);
  } else {
    // The dictionary holds no Profinet or EtherNet/IP address for the
    // filter times: they are read by image offset, never by a key of 0.
    ASSERT_FALSE(taken.empty());
    for (const FakeRequest& r : taken) EXPECT_EQ(r.command, CMD_READ_BLOCK);
  }
  EXPECT_EQ(std::find(warnings.begin(), warnings.end(), L"INDEX NOT EXIST 4"), warnings.end());
  EXPECT_EQ(p->Panel_InLabel[c.lastRow]->Caption(), L"I." + std::to_wstring(c.lastRow));
}

INSTANTIATE_TEST_SUITE_P(Cases, InputFilterTest,
                         ::testing::Values(FilterCase{2, 0, 10, true},   // all eleven
                                           FilterCase{3, 1, 10, true},
                                           FilterCase{0, 0, 7, false},   // I/O, small drive
                                           FilterCase{1, 1, 7, false},
                                           FilterCase{0, 2, 5, false},   // CANopen: six rows
                                           FilterCase{1, 3, 5, false},
                                           FilterCase{2, 2, 7, true},
                                           FilterCase{3, 4, 7, true},    // Profinet: eight rows, list B
                                           FilterCase{3, 6, 7, true}));

TEST_F(InputPagesTest, BackToIoTheHiddenInputsReturnAtTheNextLoad) {
  SetModel(0);
  SetControlSource(2);
  PageUnit& unit = Vc2frm_input_flt::Unit();
  TVC2Frame_input_flt* p = CreatePage(unit, &VC2Frame_input_flt);
  EXPECT_FALSE(p->Panel_In[6]->Visible());
  const int shortHeight = p->Panel_frm->Height();
  SetControlSource(0);
  // Changing the control source leaves the open page as it is; this load chooses the rows again.
  unit.PageLoad(0);
  EXPECT_TRUE(p->Panel_In[6]->Visible());
  EXPECT_TRUE(p->Panel_In[7]->Visible());
  EXPECT_FALSE(p->Panel_In[8]->Visible());
  // The last row moves from I.5 to I.7, so the panel grows by the heights of I.6 and I.7, 60
  // pixels together.
  EXPECT_EQ(p->Panel_frm->Height(), shortHeight + 60);
}

TEST_F(InputPagesTest, FilterTimesAreTenthsOfAMillisecond) {
  PageUnit& unit = Vc2frm_input_flt::Unit();
  TVC2Frame_input_flt* p = CreatePage(unit, &VC2Frame_input_flt);
  ASSERT_EQ(p->Editors().size(), 11u);
  // The unchecked cast relies on the editor of input 9 being bound to a 16-bit field.
  auto* e = static_cast<PageEditorT<uint16_t>*>(p->Editors()[9].get())->Memo();
  EXPECT_EQ(static_cast<void*>(e->Field), static_cast<void*>(_VC2.DriveImage[0] + 1484));
  EXPECT_EQ(e->Decimals, 1);
  // The limit is in stored units: with one decimal, 60000 is 6000.0 on the page, and the 12.5
  // typed below is stored as 125.
  EXPECT_EQ(e->Maximum, 60000);
  UiTest::TypeText(e->Memo, L"12.5");
  EXPECT_EQ(Img(0, 1484), 125);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, 1484u);
  EXPECT_NE(p->FlowPanel_input_flt_timer[9]->Caption().find(L"Filter time input 9"), UnicodeString::npos);
  EXPECT_EQ(p->GroupBox_input_digitali->Caption(), L"Filter digital inputs");
}

// ---------------------------------------------------------------- fan

TEST_F(InputPagesTest, TheFanPageEditsTheTwoTemperatures) {
  PageUnit& unit = Vc2frm_fan_ctrl::Unit();
  // Both values are stored before PageCreate, so the new editors already show them: 600 as 60.0
  // and 50 as 5.0.
  SetImg(0, 50, 600);
  SetImg(0, 52, 50);
  unit.PageCreate(0, host);
  TVC2Frame_fan_ctrl* p = VC2Frame_fan_ctrl(0);
  EXPECT_EQ(p->MemoTempMax->Memo->Text(), L"60.0");
  EXPECT_EQ(p->MemoTempIst->Memo->Text(), L"5.0");
  EXPECT_EQ(p->MemoTempMax->Maximum, 2000);
  // Limits are raw tenths too, so the range checks here mean at most 200.0 for the first editor
  // and at least 1.0 for the second.
  EXPECT_EQ(p->MemoTempIst->Minimum, 10);
  EXPECT_LT(p->FlowPanel_fan_temp_max->Top(), p->FlowPanel_fan_temp_ist->Top());
  EXPECT_NE(p->FlowPanel_fan_temp_max->Caption().find(L"Temperature enables fan"), UnicodeString::npos);
  EXPECT_EQ(p->GroupBox_fan_ctrl->Caption(), L"Radiator fan");
  UiTest::TypeText(p->MemoTempMax->Memo, L"65.5");
  const auto w = Writes();
  // One edit must give exactly one write, carrying the raw value: 65.5 goes out as 655.
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, 50u);
  EXPECT_EQ(w[0].value, 655u);
  EXPECT_EQ(w[0].kind, 0) << "an extra-table variable";
  Settings.UiLanguage = 3;
  // The captions are set again by PageTexts, so the new language reaches the open page without
  // rebuilding it.
  unit.PageTexts(0);
  EXPECT_EQ(p->GroupBox_fan_ctrl->Caption(), L"散热风扇");
  EXPECT_TRUE(warnings.empty());
}

}  // namespace
