// "Filtro Notch", "Filtro Iq" and "Filtro Ingressi": the two enables on
// their own bits of the shared flag word, the flag display, the notch
// depth's scroll bar and its edit rights, the refresh of a bit from the
// drive, the editors' limits and writes, the input filters' poll.
#include "Vc1PageFixture.h"
#include "vc1/pages/Vc1PageParts.h"

using namespace vc1pagetest;

namespace {

// Image offsets as the drive's documentation gives them.
enum : uint32_t { kOffFlags = 182, kOffNotchFreq = 198, kOffRNotch = 200, kOffIqTime = 202, kOffInput0 = 250 };

// The three units are bound once for each test, but the frames are not kept here: each test
// creates its page first and then fetches the frame through the matching VC1Frame_ function.
class FilterPages : public Vc1PageTest {
 protected:
  Vc1PageUnit& notch = VC1Frm_filtro_notch::Unit();
  Vc1PageUnit& iq = VC1Frm_FPB_iq::Unit();
  Vc1PageUnit& inputs = VC1Frm_input_flt::Unit();
};

// The notch enable owns bit 0 and the Iq enable bit 1 of one shared word. A page that rebuilt the
// word from its own box would erase the neighbour's bit, so the rows start with other bits set:
// clicking the notch box on F0F3h must give F0F2h, with bit 1 and the upper bits kept.
TEST_F(FilterPages, EachEnableChangesOnlyItsOwnBitAndSendsTheWholeWord) {
  const struct {
    bool notchPage;
    uint16_t before, after;
  } cases[] = {
      {true, 0x0000, 0x0001},  {true, 0x0002, 0x0003},  {true, 0xF0F3, 0xF0F2},
      {false, 0x0001, 0x0003}, {false, 0x0003, 0x0001}, {false, 0x8000, 0x8002},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + (c.notchPage ? " notch" : " iq"));
    // The word is set before the page is created, because the box takes its state from it and the
    // click toggles that state: 0003h on the Iq page starts ticked and ends as 0001h.
    SetLive(kOffFlags, c.before);
    Vc1PageUnit& unit = c.notchPage ? notch : iq;
    unit.PageCreate(0, host);
    TCheckBox* box =
        c.notchPage ? VC1Frame_filtro_notch()->CheckBox_enable_filtro_notch : VC1Frame_FPB_iq()->CheckBox_enable_FPB_iq;
    TPanel* flag =
        c.notchPage ? VC1Frame_filtro_notch()->Panel_par_cm_var_flg_dat : VC1Frame_FPB_iq()->Panel_par_cm_var_flg_dat;
    link->Clear();
    UiTest::Click(box);
    EXPECT_EQ(Img(0, kOffFlags), c.after);
    wchar_t want[8];
    std::swprintf(want, 8, L"%04Xh", c.after);
    EXPECT_EQ(flag->Caption(), want);
    const auto w = Writes();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].place, kOffFlags);
    EXPECT_EQ(link->DriveU16(kOffFlags), c.after);
    // Each row destroys its page so that the next one loads its own starting word.
    unit.PageDestroy(0);
  }
}

TEST_F(FilterPages, AnEnableClickedRedrawsTheBlockDiagramAndTheLoadOrTheDepthDoNot) {
  static int redraws;
  // A static counter can be reached from the hook's lambda without a capture. It keeps its value
  // between runs in one process, hence the reset.
  redraws = 0;
  const auto saved = g_Vc1PageDiagramHook;
  g_Vc1PageDiagramHook = [] { ++redraws; };
  SetLive(kOffFlags, 0);
  notch.PageCreate(0, host);
  EXPECT_EQ(redraws, 0) << "not by the load";
  UiTest::Click(VC1Frame_filtro_notch()->CheckBox_enable_filtro_notch);
  EXPECT_EQ(redraws, 1);
  // 9000 lies inside the bar's range, so this is a real change of the depth and not a clamped one,
  // and the count must still stay at 1.
  VC1Frame_filtro_notch()->ScrollBar_r_notch->Position = 9000;
  EXPECT_EQ(redraws, 1);
  notch.PageDestroy(0);
  iq.PageCreate(0, host);
  UiTest::Click(VC1Frame_FPB_iq()->CheckBox_enable_FPB_iq);
  EXPECT_EQ(redraws, 2);
  // The hook is global, so it is put back for the tests that follow.
  g_Vc1PageDiagramHook = saved;
}

TEST_F(FilterPages, BothFiltersOnShow0003h) {
  SetLive(kOffFlags, 0);
  notch.PageCreate(0, host);
  UiTest::Click(VC1Frame_filtro_notch()->CheckBox_enable_filtro_notch);
  notch.PageDestroy(0);
  iq.PageCreate(0, host);
  UiTest::Click(VC1Frame_FPB_iq()->CheckBox_enable_FPB_iq);
  EXPECT_EQ(VC1Frame_FPB_iq()->Panel_par_cm_var_flg_dat->Caption(), L"0003h");
  // The notch page is created again so that it loads the word as the Iq page left it: 0000h became
  // 0001h on the first click and 0003h on the second.
  notch.PageCreate(0, host);
  EXPECT_EQ(VC1Frame_filtro_notch()->Panel_par_cm_var_flg_dat->Caption(), L"0003h");
  EXPECT_TRUE(VC1Frame_filtro_notch()->CheckBox_enable_filtro_notch->Checked());
}

TEST_F(FilterPages, AClickOnADisabledEnableChangesNothing) {
  SetLive(kOffFlags, 0x0002);
  // The rights are cleared before the page is created, so the box starts out disabled. The word
  // holds only the Iq bit, so a click let through would show as 0003h.
  _VC1.EditRightsWord = 0;  // link lost
  notch.PageCreate(0, host);
  TCheckBox* box = VC1Frame_filtro_notch()->CheckBox_enable_filtro_notch;
  EXPECT_FALSE(box->Enabled());
  link->Clear();
  box->Checked = true;  // as a click would, past the disabled state
  EXPECT_EQ(Img(0, kOffFlags), 0x0002);
  EXPECT_TRUE(Writes().empty());
}

// The stored depth is ten thousand times the number shown. Positions outside the range end at the
// nearer limit, and the clamped value is what reaches the image, the caption and the drive: 12000
// is stored as 9900 and 100 as 8000.
TEST_F(FilterPages, NotchDepthRunsOnlyFrom8000To9900AndFollowsTheRights) {
  SetLive(kOffRNotch, 8500);
  notch.PageCreate(0, host);
  TVC1Frame_filtro_notch* p = VC1Frame_filtro_notch();
  EXPECT_EQ(p->ScrollBar_r_notch->Min(), 8000);
  EXPECT_EQ(p->ScrollBar_r_notch->Max(), 9900);
  EXPECT_EQ(p->Panel_r_notch->Caption(), L"0.8500");
  // Only the timer enables the bar, from the rights the page was given.
  Tick(notch);
  EXPECT_TRUE(p->ScrollBar_r_notch->Enabled());
  const struct {
    int position;
    uint16_t stored;
    const wchar_t* shown;
  } moves[] = {{9900, 9900, L"0.9900"}, {12000, 9900, L"0.9900"}, {100, 8000, L"0.8000"}, {8765, 8765, L"0.8765"}};
  for (const auto& m : moves) {
    link->Clear();
    p->ScrollBar_r_notch->Position = m.position;
    EXPECT_EQ(Img(0, kOffRNotch), m.stored) << m.position;
    EXPECT_EQ(p->Panel_r_notch->Caption(), m.shown);
    // The queued write has to be pumped through the link before the drive's copy can be compared.
    link->Pump();
    EXPECT_EQ(link->DriveU16(kOffRNotch), m.stored);
  }
  // The link lost: the next tick disables the bar.
  _VC1.EditRightsWord = 0;
  // PageState hands the changed rights to the page; the bar itself follows on the tick after it.
  notch.PageState(0);
  Tick(notch);
  EXPECT_FALSE(p->ScrollBar_r_notch->Enabled());
}

TEST_F(FilterPages, RefreshTakesTheDrivesBitAndDepthWithoutSendingThemBack) {
  SetLive(kOffFlags, 0x0002);
  SetLive(kOffRNotch, 8500);
  notch.PageCreate(0, host);
  link->Clear();
  // Only the drive's side changes here, and the image still holds 0002h and 8500. The two words
  // differ in bit 0 alone, the bit this page owns.
  link->SetDriveU16(kOffFlags, 0x0003);
  link->SetDriveU16(kOffRNotch, 9000);
  Run(notch, 250);
  TVC1Frame_filtro_notch* p = VC1Frame_filtro_notch();
  EXPECT_TRUE(p->CheckBox_enable_filtro_notch->Checked());
  EXPECT_EQ(Img(0, kOffFlags), 0x0003);
  EXPECT_EQ(p->Panel_par_cm_var_flg_dat->Caption(), L"0003h");
  EXPECT_EQ(p->ScrollBar_r_notch->Position(), 9000);
  EXPECT_EQ(p->Panel_r_notch->Caption(), L"0.9000");
  // The refresh moves the box and the bar, and those changes must not be taken for edits by the
  // user, or the drive's own values would be sent back to it.
  EXPECT_TRUE(link->Writes().empty());
}

TEST_F(FilterPages, EditorsKeepTheirLimitsAndWriteTheirFields) {
  const struct {
    int page;  // 0 notch, 1 iq, 2 inputs
    int editor;
    const wchar_t* typed;
    bool accepted;
    uint32_t off;
    uint16_t stored;
  } cases[] = {
      {0, 0, L"2", true, kOffNotchFreq, 2},       {0, 0, L"1", false, kOffNotchFreq, 100},
      {0, 0, L"400", true, kOffNotchFreq, 400},   {0, 0, L"401", false, kOffNotchFreq, 100},
      {1, 0, L"0.01", true, kOffIqTime, 1},       {1, 0, L"0.00", false, kOffIqTime, 100},
      {1, 0, L"30.00", true, kOffIqTime, 3000},   {1, 0, L"30.01", false, kOffIqTime, 100},
      {2, 0, L"6000.0", true, kOffInput0, 60000}, {2, 5, L"0.0", true, kOffInput0 + 10, 0},
      {2, 3, L"12.5", true, kOffInput0 + 6, 125},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::wstring(c.typed) + L" on page " + std::to_wstring(c.page));
    // 100 is within the limits of each editor used and differs from every accepted result, so a
    // refused entry shows as 100 in both the image and the drive, and an accepted one cannot be
    // mistaken for it.
    SetLive(c.off, 100);
    Vc1PageUnit& unit = c.page == 0 ? notch : c.page == 1 ? iq : inputs;
    unit.PageCreate(0, host);
    MemoUpDwx<uint16_t>* m = c.page == 0   ? VC1Frame_filtro_notch()->MemoFrequency
                             : c.page == 1 ? VC1Frame_FPB_iq()->MemoTime
                                           : VC1Frame_input_flt()->MemoTimer[c.editor];
    link->Clear();
    boxes->Clear();
    UiTest::TypeText(m->Memo, c.typed);
    EXPECT_EQ(Img(0, c.off), c.stored);
    link->Pump();
    EXPECT_EQ(link->DriveU16(c.off), c.stored);
    EXPECT_EQ(boxes->Count(), c.accepted ? 0 : 1);
    unit.PageDestroy(0);
  }
}

TEST_F(FilterPages, InputFiltersShowAndPollTheSixInputs) {
  // Each input gets a different value, stored in tenths in its own two bytes, so swapped editors
  // would show: input 0 holds 5 and reads 0.5, input 5 holds 55 and reads 5.5.
  for (int i = 0; i < 6; ++i) SetLive(kOffInput0 + 2 * i, static_cast<uint16_t>(10 * i + 5));
  inputs.PageCreate(0, host);
  TVC1Frame_input_flt* p = VC1Frame_input_flt();
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(p->Panel_InLabel[i]->Caption(), L"I." + std::to_wstring(i));
    EXPECT_EQ(p->MemoTimer[i]->Memo->Text(), std::to_wstring(i) + L".5");
  }
  EXPECT_EQ(p->GroupBox_input_digitali->Caption(), L"Filter digital inputs");
  // Two bytes per input put offset 8 at input 4, the only one changed on the drive.
  link->SetDriveU16(kOffInput0 + 8, 777);
  Run(inputs, 250);
  EXPECT_EQ(p->MemoTimer[4]->Memo->Text(), L"77.7");
}

}  // namespace
