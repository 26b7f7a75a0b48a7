// The notch and Iq filter pages: the shared flag word edited bit by bit,
// the R scroll bar with its clamped display, the refresh from the drive
// that shows values without writing them back, the offline view, the edit
// rights and the diagram redraw.
#include <algorithm>

#include "UnitsFixture.h"
#include "WriteChecks.h"
#include "vc2/main/Vc2ControlDiagrams.h"
#include "vc2/pages/control/Vc2frm_inout_control.h"
#include "vc2/pages/regulators/Vc2frm_FPB_iq.h"
#include "vc2/pages/regulators/Vc2frm_filtro_notch.h"

using namespace pagetest;

namespace {

// Image offsets as the drive's documentation gives them.
enum : uint32_t { kOffFlags = 1360, kOffFrequency = 1378, kOffR = 1380, kOffIqTime = 1382, kOffControlType = 140 };

// The two pages share the flag word at 1360: the notch page owns bit 0 and the Iq page bit 1. Many
// of the tests create both, because a mistake in one page would show up as damage to the other's
// bit.
class FilterPagesTest : public UnitsPageTest {
 protected:
  PageUnit& notch = Vc2frm_filtro_notch::Unit();
  PageUnit& iq = Vc2frm_FPB_iq::Unit();
  std::vector<PageUnit*> Units() const override { return {&notch, &iq}; }

  void SetUp() override {
    UnitsPageTest::SetUp();
    SetLive(kOffFlags, 0);
    SetLive(kOffFrequency, 100);
    // 9000 lies inside the scroll bar's range, which begins at 8000, so a test meets the clamping
    // only if it sets a smaller value itself.
    SetLive(kOffR, 9000);
    SetLive(kOffIqTime, 50);
  }
  void TearDown() override {
    // The control page is not among Units(), so the fixture destroys it here. This runs after
    // every test, also after those that never created the page.
    Vc2frm_inout_control::PageDestroy(0);
    UnitsPageTest::TearDown();
  }
  TVC2Frame_filtro_notch* Notch(uint8_t view = 0) { return VC2Frame_filtro_notch(view); }
  TVC2Frame_FPB_iq* Iq(uint8_t view = 0) { return VC2Frame_FPB_iq(view); }
  void CreateBoth(uint8_t view = 0) {
    notch.PageCreate(view, host);
    iq.PageCreate(view, host);
    ASSERT_NE(Notch(view), nullptr);
    ASSERT_NE(Iq(view), nullptr);
  }
};

}  // namespace

TEST_F(FilterPagesTest, TheFlagWordStepsBitByBitAndEachClickSendsItWhole) {
  CreateBoth();
  EXPECT_EQ(Notch()->Panel_par_cm_var_flg_dat->Caption, L"0000h");
  UiTest::Click(Notch()->CheckBox_enable_filtro_notch);
  link->Pump();  // each write leaves before the next click
  EXPECT_EQ(Img(0, kOffFlags), 0x0001);
  EXPECT_EQ(Notch()->Panel_par_cm_var_flg_dat->Caption, L"0001h");
  EXPECT_EQ(Notch()->Panel_dato_filtro_notch->Caption, L"On");
  UiTest::Click(Iq()->CheckBox_enable_FPB_iq);
  link->Pump();
  EXPECT_EQ(Img(0, kOffFlags), 0x0003);
  // The Iq page's panel shows 0003h and not 0002h. The click built the new word from the shared
  // image, which already held the notch bit.
  EXPECT_EQ(Iq()->Panel_par_cm_var_flg_dat->Caption, L"0003h");
  UiTest::Click(Notch()->CheckBox_enable_filtro_notch);
  EXPECT_EQ(Img(0, kOffFlags), 0x0002);  // the Iq bit stays
  // The words are 0 + 1 = 1, then 1 + 2 = 3, then 3 without bit 0 = 2. Each write carries both
  // bits, because the drive takes the word as a whole and a missing bit would switch the other
  // filter off.
  const auto w = Writes();
  ASSERT_EQ(w.size(), 3u);
  const uint32_t values[3] = {1, 3, 2};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(w[i].place, uint32_t{kOffFlags});
    EXPECT_EQ(w[i].value, values[i]);
  }
}

TEST_F(FilterPagesTest, AnROutsideTheBarsRangeIsShownClampedAndKeptUntilTheUserMovesIt) {
  SetLive(kOffR, 7000);
  notch.PageCreate(0, host);
  EXPECT_EQ(Notch()->ScrollBar_r_notch->Position, 8000);
  // The caption follows the clamped bar, 8000 shown as 0.8000, while the image keeps 7000. The
  // display therefore differs from the stored value on purpose.
  EXPECT_EQ(Notch()->Panel_r_notch->Caption, L"0.8000");
  EXPECT_EQ(Img(0, kOffR), 7000);
  // Moving the bar to its limit is the page's own doing. The run gives the refresh time to do it
  // again, and neither may store the clamped 8000 or send it.
  Run(notch, 200);
  EXPECT_EQ(Img(0, kOffR), 7000);
  EXPECT_TRUE(Writes().empty());
  UiTest::Scroll(Notch()->ScrollBar_r_notch, 8600);
  EXPECT_EQ(Img(0, kOffR), 8600);
  EXPECT_EQ(Notch()->Panel_r_notch->Caption, L"0.8600");
  ExpectOneWrite(Writes(), uint32_t{kOffR}, 8600u);
}

TEST_F(FilterPagesTest, ValuesRefreshedFromTheDriveAreShownAndNeverWrittenBack) {
  CreateBoth();
  // Both pages first get through their reads after creation. The changes made below are then seen
  // as changes in the drive and not as part of the first load.
  Run(notch, 100);
  Run(iq, 100);
  link->Clear();
  // The drive (a fieldbus) turns both filters on and changes R and the time.
  link->SetDriveU16(kOffFlags, 0x0003);
  link->SetDriveU16(kOffR, 8500);
  link->SetDriveU16(kOffIqTime, 75);
  Run(notch, 200);
  EXPECT_TRUE(Notch()->CheckBox_enable_filtro_notch->Checked);
  // The drive holds 0003h, but the notch page merges bit 0 alone into image 0. Copying the word
  // would also take bit 1, and the Iq page would then miss that its own bit had changed.
  EXPECT_EQ(Img(0, kOffFlags), 0x0001);  // the notch page takes only its own bit
  EXPECT_EQ(Notch()->Panel_par_cm_var_flg_dat->Caption, L"0001h");
  EXPECT_EQ(Img(0, kOffR), 8500);
  EXPECT_EQ(Notch()->ScrollBar_r_notch->Position, 8500);
  EXPECT_EQ(Notch()->Panel_r_notch->Caption, L"0.8500");
  Run(iq, 200);
  EXPECT_TRUE(Iq()->CheckBox_enable_FPB_iq->Checked);
  // The Iq page adds its bit to the 0001h left by the notch page, which gives 0003h.
  EXPECT_EQ(Img(0, kOffFlags), 0x0003);
  EXPECT_EQ(Img(0, kOffIqTime), 75);
  // A change of the other page's bit alone is left to that page.
  link->SetDriveU16(kOffFlags, 0x0002);
  Run(iq, 200);
  // The drive cleared bit 0 only. The Iq page is the one that runs, and since its own bit 1 is
  // unchanged it leaves image 0 at 0003h.
  EXPECT_EQ(Img(0, kOffFlags), 0x0003);
  // Nothing was written in the whole test. Setting the boxes, the bar and the editor from a
  // refresh must not pass through the path of a user's edit, or the page would send the drive's
  // values back and fight the fieldbus.
  EXPECT_TRUE(Writes().empty());
}

TEST_F(FilterPagesTest, TheOfflineViewChangesImageOneAndQueuesNothing) {
  SetImg(1, kOffFlags, 0);
  SetImg(1, kOffR, 9000);
  CreateBoth(1);
  UiTest::Click(Notch(1)->CheckBox_enable_filtro_notch);
  UiTest::Click(Iq(1)->CheckBox_enable_FPB_iq);
  UiTest::Scroll(Notch(1)->ScrollBar_r_notch, 8100);
  // Bit 0 from the notch page and bit 1 from the Iq page meet in image 1, so the offline pages
  // share the flag word just as the online ones do.
  EXPECT_EQ(Img(1, kOffFlags), 0x0003);
  EXPECT_EQ(Img(1, kOffR), 8100);
  EXPECT_EQ(Img(0, kOffFlags), 0);
  EXPECT_EQ(Img(0, kOffR), 9000);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(FilterPagesTest, WithoutEditRightsTheControlsAreDisabledAndClicksWriteNothing) {
  // The rights are taken away before the pages exist, so the controls have to come up disabled.
  _VxCm.EditRightsWord = 0;
  CreateBoth();
  EXPECT_FALSE(Notch()->CheckBox_enable_filtro_notch->Enabled);
  EXPECT_FALSE(Notch()->ScrollBar_r_notch->Enabled);
  EXPECT_FALSE(Iq()->CheckBox_enable_FPB_iq->Enabled);
  // The handlers are called directly, past the disabled controls. They must check the rights
  // themselves and not rely on the control being disabled.
  Notch()->CheckBox_enable_filtro_notchClick(nullptr);
  Iq()->CheckBox_enable_FPB_iqClick(nullptr);
  // Something enabled the bar behind the page's back: the timer puts it back.
  Notch()->ScrollBar_r_notch->Enabled = true;
  Tick(notch);
  EXPECT_FALSE(Notch()->ScrollBar_r_notch->Enabled);
  EXPECT_EQ(Img(0, kOffFlags), 0);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(FilterPagesTest, TextsCarryTheBusAddressAndTheDictionaryLabel) {
  CreateBoth();
  EXPECT_EQ(Notch()->GroupBox_filtro_notch->Caption, L"Notch Filter");
  // These captions can hold an address besides the label, so the label is only searched for in
  // them. The two group titles have no such part and are compared whole.
  EXPECT_NE(Notch()->CheckBox_enable_filtro_notch->GetCaption().find(L"Enable Notch"), std::wstring::npos);
  EXPECT_NE(Notch()->GroupBox_r_notch->GetCaption().find(L"R-Notch"), std::wstring::npos);
  EXPECT_EQ(Iq()->GroupBox_FPB_iq->Caption, L"Iq Filter");
  EXPECT_NE(Iq()->CheckBox_enable_FPB_iq->GetCaption().find(L"Enable Filter Iq"), std::wstring::npos);
  EXPECT_NE(Iq()->FlowPanel_time_FPB_iq->GetCaption().find(L"Time Filter Iq"), std::wstring::npos);
}

TEST_F(FilterPagesTest, EnablingAFilterRedrawsTheControlDiagramWithTheBlockAdded) {
  SetControlSource(0);
  SetImg(0, kOffControlType, 0);
  _VxCm.CurrentViewIndex = 0;
  Vc2frm_inout_control::PageCreate(0, host);
  // The list is read afresh at each call, because every click on a filter box can rebuild it.
  auto shown = [] {
    std::vector<DiagramBlock*> out;
    const BlockDiagramDesc& d = BlockDiagramTable[0];
    // The list ends at the first null or, when it is full, at its capacity. The capacity is tested
    // first, so that no entry beyond the end is read.
    for (uint16_t i = 0; i < d.Capacity && d.List[i]; ++i) out.push_back(d.List[i]);
    return out;
  };
  auto has = [&](DiagramBlock* b) {
    const auto s = shown();
    return std::find(s.begin(), s.end(), b) != s.end();
  };
  EXPECT_FALSE(has(&cdblocks::NotchBlock));
  TForm* other = new TForm(nullptr);  // the filter pages in a window of their own
  notch.PageCreate(0, other);
  iq.PageCreate(0, other);
  // The click happens on a page in another window, and the diagram must change all the same. The
  // two filters are switched one after the other to show that each adds only its own block.
  UiTest::Click(Notch()->CheckBox_enable_filtro_notch);
  EXPECT_TRUE(has(&cdblocks::NotchBlock));
  EXPECT_FALSE(has(&cdblocks::IqFilterBlock));
  UiTest::Click(Iq()->CheckBox_enable_FPB_iq);
  EXPECT_TRUE(has(&cdblocks::IqFilterBlock));
  UiTest::Click(Notch()->CheckBox_enable_filtro_notch);
  EXPECT_FALSE(has(&cdblocks::NotchBlock));
  // The pages go before the form that hosts them, so that no page is left with a window that no
  // longer exists.
  notch.PageDestroy(0);
  iq.PageDestroy(0);
  delete other;
}
