// The analog outputs page: signal codes in the high bits of Drive flag1
// (the digital outputs' bits kept), sources in Drive flag2, the bus panels
// by control source, the refresh against the frame's copy of the word, the
// live values and the offline view.
#include "PageFixture.h"
#include "WriteChecks.h"
#include "vc2/pages/io/Vc2frm_out_analog.h"

using namespace pagetest;

namespace {

using A = TVC2Frame_out_analog;
// The kOff values are byte offsets into the drive image, while the kLive values are offsets in the
// live data. The displayed 16-bit number is placed two bytes past each kLive offset.
enum : uint32_t { kOffFlag1 = 1360, kOffFlag2 = 1504, kOffBus1 = 1610, kLiveOut1 = 2380, kLiveOut2 = 2384 };

using AnalogOutPageTest = OnePageTest<A, Vc2frm_out_analog::Unit>;

// Output 1 has bits 12..13 and output 2 bits 14..15. In 0x1FF5 the top digit is 1, so the codes
// are 1 and 0; code 3 for output 2 adds 0xC000 and gives 0xDFF5, with the low twelve bits intact.
TEST_F(AnalogOutPageTest, ASignalChoiceSetsItsTwoBitsAndSendsTheWholeWord) {
  SetImg(0, kOffFlag1, 0x1FF5);
  Create();
  A* p = Page();
  EXPECT_EQ(p->RadioGroup_out_analog[0]->ItemIndex(), 1);
  EXPECT_EQ(p->RadioGroup_out_analog[1]->ItemIndex(), 0);
  EXPECT_EQ(p->RadioGroup_out_analog[1]->Items->Strings[3], L"Measured Current");
  UiTest::SelectRadioItem(p->RadioGroup_out_analog[1], 3);
  EXPECT_EQ(Img(0, kOffFlag1), 0xDFF5);
  ExpectOneWrite(Writes(), uint32_t{kOffFlag1}, 0xDFF5u);
}

TEST_F(AnalogOutPageTest, TheSourceComboSetsItsBitOfDriveFlag2) {
  Create();
  A* p = Page();
  // The first combo drives bit 2 and the second bit 3. Both flag panels show the whole shared
  // word, so a choice on one output must update the other output's panel too.
  UiTest::SelectComboItem(p->ComboBox_set_cfg_analog[0], 1);
  EXPECT_EQ(Img(0, kOffFlag2), 0x0004);
  EXPECT_EQ(p->Panel_flg_set_cfg_analog[0]->Caption(), L"0004h");
  EXPECT_EQ(p->Panel_flg_set_cfg_analog[1]->Caption(), L"0004h");
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, uint32_t{kOffFlag2});
}

TEST_F(AnalogOutPageTest, BusPanelsOnlyUnderAFieldbus) {
  SetControlSource(0);
  Create();
  A* p = Page();
  for (int k = 0; k < 2; ++k) {
    EXPECT_FALSE(p->Panel_Bus_cfg_analog[k]->Visible());
    EXPECT_LT(p->RadioGroup_out_analog[k]->Top(), 30);
    EXPECT_EQ(p->Panel_AnalogOut_str[k]->Top(), p->RadioGroup_out_analog[k]->Top() + p->RadioGroup_out_analog[k]->Height());
  }
  // Kept from the layout without the bus panels, because the group box must grow when they appear
  // and the second box must still start below the first.
  const int ioHeight = p->GroupBox_out_analog[0]->Height();
  unit.PageDestroy(0);
  SetControlSource(2);
  Create();
  // PageDestroy ended the first instance, so the pointer has to be fetched again.
  p = Page();
  for (int k = 0; k < 2; ++k) {
    EXPECT_TRUE(p->Panel_Bus_cfg_analog[k]->Visible());
    EXPECT_EQ(p->RadioGroup_out_analog[k]->Top(),
              p->Panel_Bus_cfg_analog[k]->Top() + p->Panel_Bus_cfg_analog[k]->Height());
  }
  EXPECT_GT(p->GroupBox_out_analog[0]->Height(), ioHeight);
  EXPECT_GE(p->GroupBox_out_analog[1]->Top(), p->GroupBox_out_analog[0]->Top() + p->GroupBox_out_analog[0]->Height());
}

TEST_F(AnalogOutPageTest, TheBusValueEditorsHaveTheirLimits) {
  Create();
  A* p = Page();
  // The cast needs the first editor to be the int16_t one for output 1. Its limits are the range
  // of a signed ten-bit number, and its memo points straight into image 0, not at a copy.
  auto* memo = static_cast<PageEditorT<int16_t>*>(p->Editors()[0].get())->Memo();
  EXPECT_EQ(memo->Maximum, 511);
  EXPECT_EQ(memo->Minimum, -512);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(memo->Field), _VC2.DriveImage[0] + kOffBus1);
}

TEST_F(AnalogOutPageTest, TheRefreshTakesCodesSourcesAndLiveValues) {
  SetImg(0, kOffFlag1, 0x0010);
  const int16_t before = 7;
  link->SetReadBackLive(kLiveOut1 + 2, &before, 2);
  Create();
  A* p = Page();
  // The live value set before Create must already be on the panel, before the first explicit Tick.
  EXPECT_EQ(p->Panel_AnalogOut_dat[0]->Caption(), L"7");
  link->SetReadBackU16(kOffFlag1, 0xB010);  // output 1 code 3, output 2 code 2
  link->SetReadBackU16(kOffFlag2, 0x0008);
  const int16_t a1 = -300, a2 = 511;
  link->SetReadBackLive(kLiveOut1 + 2, &a1, 2);
  link->SetReadBackLive(kLiveOut2 + 2, &a2, 2);
  Tick(unit);
  EXPECT_EQ(Img(0, kOffFlag1), 0xB010);
  EXPECT_EQ(p->Flag1Copy(), 0xB010);
  EXPECT_EQ(p->RadioGroup_out_analog[0]->ItemIndex(), 3);
  EXPECT_EQ(p->RadioGroup_out_analog[1]->ItemIndex(), 2);
  EXPECT_EQ(p->ComboBox_set_cfg_analog[1]->ItemIndex(), 1);
  EXPECT_EQ(p->Panel_flg_set_cfg_analog[0]->Caption(), L"0008h");
  EXPECT_EQ(p->Panel_AnalogOut_dat[0]->Caption(), L"-300");
  EXPECT_EQ(p->Panel_AnalogOut_dat[1]->Caption(), L"511");
  // Taking values from the drive moves the radio groups and combos, which must not be mistaken for
  // user edits and sent back.
  EXPECT_TRUE(Writes().empty());
}

TEST_F(AnalogOutPageTest, TheOfflineViewShowsNoLiveValuesAndSendsNothing) {
  Create(1);
  A* p = Page(1);
  EXPECT_EQ(p->Panel_AnalogOut_dat[0]->Caption(), kPageNoValue);
  EXPECT_EQ(p->Panel_AnalogOut_dat[1]->Caption(), kPageNoValue);
  UiTest::SelectRadioItem(p->RadioGroup_out_analog[0], 2);
  UiTest::SelectComboItem(p->ComboBox_set_cfg_analog[1], 1);
  // Code 2 in bits 12..13 is 0x2000. The edits reach image 1 only, and the link stays silent.
  EXPECT_EQ(Img(1, kOffFlag1), 0x2000);
  EXPECT_EQ(Img(1, kOffFlag2), 0x0008);
  EXPECT_TRUE(Writes().empty());
}

}  // namespace
