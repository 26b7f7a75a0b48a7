// The drive size page: the sorted size list with the drive's size
// highlighted, the size and voltage panels, the group height by row count,
// the PWM limit by feedback type, the unknown-size message, the voltage
// fault switch by model and view.
#include "PageFixture.h"
#include "vc2/pages/service/Vc2frm_taglia_drive.h"

using namespace pagetest;

namespace {

using D = TVC2Frame_taglia_drive;
// Offsets into the drive image. The size is a single byte at an odd offset, so it is set directly
// and not through SetImg, which is used for the 16-bit fields.
enum : uint32_t { kOffSize = 1, kOffPwm = 54, kOffSizeOptions = 56, kOffFeedback = 242 };

class DriveSizePageTest : public OnePageTest<D, Vc2frm_taglia_drive::Unit> {
 protected:
  static void SetSize(int view, uint8_t code) { _VC2.DriveImage[view][kOffSize] = code; }
  void Create(uint8_t view = 0) { CreateAsTheImagesStand(view); }
};

TEST_F(DriveSizePageTest, TheDrivesSizeIsFoundInTheSortedList) {
  SetModel(2);
  SetSize(0, 13);
  // The voltage size starts at bit 1 of the options word: 0x0002 is size 1 and 0x0006 is size 3.
  // Bit 0 is the voltage fault switch.
  SetImg(0, kOffSizeOptions, 0x0002);  // voltage size 1
  Create();
  D* p = Page();
  // The header row plus 14 sizes.
  EXPECT_EQ(p->StringGrid_taglia_corrente->RowCount(), 15);
  // The list is sorted, so the row is not the size code: code 13 ends up in row 6, and column 8
  // still shows the code.
  EXPECT_EQ(p->StringGrid_taglia_corrente->Row(), 6);
  EXPECT_EQ(p->Panel_num_taglia_corrente->Caption(), L" [ 6° ] ");
  EXPECT_EQ(p->Panel_nome_taglia_corrente->Caption(), L"12-24A ");
  EXPECT_EQ(p->Panel_tensione_drive->Caption(), L"460 V ");
  const D::Cell id = p->GridCell(8, 6);
  EXPECT_EQ(id.Text, L"13");
  EXPECT_EQ(id.Fill, clHighlight);
  EXPECT_EQ(id.Colour, clWhite);
  // The name gives 12-24A; these columns show the same currents times the square root of 2: 24 A
  // gives 33.94 and 12 A gives 16.97.
  EXPECT_EQ(p->GridCell(3, 6).Text, L"33.94 A");
  EXPECT_EQ(p->GridCell(4, 6).Text, L"16.97 A");
  EXPECT_EQ(p->GridCell(5, 6).Text, L"75.0°");  // voltage size 1
  EXPECT_EQ(p->GridCell(6, 6).Text, L"8.0 kHz");
  EXPECT_EQ(p->GridCell(7, 6).Text, L"1.0 s");
  EXPECT_EQ(p->GridCell(1, 7).Text, L"20-40A");
  // A row that is not the drive's own keeps its normal colours, blue on white for the name.
  EXPECT_EQ(p->GridCell(1, 7).Colour, clBlue);
  EXPECT_EQ(p->GridCell(1, 7).Fill, clWhite);
  EXPECT_EQ(p->GridCell(1, 0).Text, L"Name");
  EXPECT_EQ(p->GridCell(0, 3).Text, L"3");
  // 14 rows: the formula gives 402, the group stops at 400.
  EXPECT_EQ(p->GroupBox_lista_taglia_correnti->Height(), 400);
}

TEST_F(DriveSizePageTest, EqualCurrentsKeepTableOrder) {
  SetModel(1);
  // Codes 4 and 5 have equal currents, so an unstable sort could swap rows 5 and 6 and highlight
  // the wrong size.
  for (const auto& [code, row] : {std::pair<uint8_t, int>{4, 5}, {5, 6}}) {
    SetSize(0, code);
    Create();
    EXPECT_EQ(Page()->StringGrid_taglia_corrente->Row(), row) << int(code);
    EXPECT_EQ(Page()->GridCell(8, row).Text, std::to_wstring(code));
    EXPECT_EQ(Page()->GroupBox_lista_taglia_correnti->Height(), 242);
    unit.PageDestroy(0);
  }
}

TEST_F(DriveSizePageTest, AnUnknownSizeShowsDashesAndOneMessage) {
  SetModel(0);
  SetSize(0, 6);
  SetImg(0, kOffSizeOptions, 0x0006);  // voltage size 3: no name, no temperature
  Create();
  D* p = Page();
  EXPECT_EQ(p->Panel_nome_taglia_corrente->Caption(), kPageNoValue);
  EXPECT_EQ(p->Panel_num_taglia_corrente->Caption(), L"--");
  EXPECT_EQ(p->Panel_tensione_drive->Caption(), kPageNoValue);
  // Without a match the grid still has a selected row, the first one, so the loop below makes sure
  // that none is filled as the drive's size.
  EXPECT_EQ(p->StringGrid_taglia_corrente->Row(), 1);
  for (int row = 1; row <= 6; ++row) EXPECT_EQ(p->GridCell(2, row).Fill, clWhite) << row;
  EXPECT_EQ(p->GridCell(5, 1).Text, kPageNoValue);
  ASSERT_TRUE(p->Timer_ctrl->Enabled());
  EXPECT_EQ(boxes->Count(), 0);
  // The handler is called directly instead of waiting for the timer. It must stop the timer, or
  // the message would come again at each interval.
  p->Timer_ctrlTimer(nullptr);
  EXPECT_FALSE(p->Timer_ctrl->Enabled());
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text, L"Drive size unknown. Update the software!");
  EXPECT_EQ(boxes->Last().Caption, L"Attention");
  EXPECT_TRUE(Writes().empty());
  // A known size arms nothing.
  SetSize(0, 2);
  // Reloading the open page has to replace the dashes and must leave the timer off.
  unit.PageLoad(0);
  EXPECT_FALSE(p->Timer_ctrl->Enabled());
  EXPECT_EQ(p->Panel_nome_taglia_corrente->Caption(), L"8,0-16,0A ");
}

TEST_F(DriveSizePageTest, ThePwmLimitFollowsTheFeedbackType) {
  for (const auto& [type, limit] : {std::pair<uint16_t, double>{3, 160}, {6, 140}, {12, 130}, {7, 120}, {1, 200}}) {
    SetImg(0, kOffFeedback, type);
    // 160 is above the limit of types 6, 12 and 7, so those passes show that opening the page does
    // not cut the value down.
    SetImg(0, kOffPwm, 160);
    Create();
    EXPECT_EQ(Page()->MemoPwm->Maximum, limit) << type;
    EXPECT_EQ(Page()->MemoPwm->Minimum, 20);
    // A value above the new limit stays as it is until edited.
    EXPECT_EQ(Img(0, kOffPwm), 160);
    unit.PageDestroy(0);
  }
}

TEST_F(DriveSizePageTest, TheVoltageFaultSwitchByModelAndView) {
  for (unsigned model : {0u, 1u, 2u, 3u}) {
    SetModel(model);
    SetSize(0, 0);
    Create();
    D* p = Page();
    const bool shown = model >= 2;
    EXPECT_EQ(p->Panel_fault_mancanza_tensione->Visible(), shown);
    // The panel height follows the last visible part, so hiding the switch has to shrink the page
    // and not leave a gap.
    const TControl* last = shown ? static_cast<TControl*>(p->Panel_fault_mancanza_tensione) : p->FlowPanel_overtemp_alarm;
    EXPECT_EQ(p->Panel_frm->Height(), last->Top() + last->Height() + 8) << model;
    unit.PageDestroy(0);
  }
  SetModel(2);
  SetImg(0, kOffSizeOptions, 0x0002);
  Create();
  UiTest::Click(Page()->CheckBox_fault_mancanza_tensione);
  // Bit 0 is added to 0x0002, and the voltage size in the same word must survive.
  EXPECT_EQ(Img(0, kOffSizeOptions), 0x0003);
  EXPECT_EQ(Page()->Panel_fault_mancanza_tensione_on_off->Caption(), L"On");
  auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, uint32_t{kOffSizeOptions});
  link->Clear();
  // Starts from 0 in image 1, so the expected 0x0001 cannot come from image 0, which holds 0x0003
  // by now.
  SetImg(1, kOffSizeOptions, 0x0000);
  SetSize(1, 0);
  Create(1);
  UiTest::Click(Page(1)->CheckBox_fault_mancanza_tensione);
  EXPECT_EQ(Img(1, kOffSizeOptions), 0x0001);
  EXPECT_TRUE(Writes().empty());
}

}  // namespace
