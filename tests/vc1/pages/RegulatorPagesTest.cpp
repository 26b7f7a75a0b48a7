// "Reg. Corrente", "Reg. Velocità", "Reg. Posizione" and "Resistenza
// frenatura": each editor's field and limits, the poll of exactly those
// fields, the retitling on a language change, and the three regulator
// units' own PageLoad.
#include "Vc1PageFixture.h"

using namespace vc1pagetest;

namespace {

// One editor of one page: the unit is given as a function so that it is fetched when the case
// runs, and the index counts within that page's own editors.
struct EditorCase {
  Vc1PageUnit& (*unit)();
  int editor;
  uint32_t off;  // image offset as the drive's documentation gives it
  uint16_t min, max;
};

// The cast is unchecked, so this serves only pages whose editors are all 16-bit unsigned, as those
// in the table are. The page must already have been created for view 0.
MemoUpDwx<uint16_t>* EditorOf(Vc1PageUnit& u, int i) {
  TPageFrame* f = u.Instance(0);
  return static_cast<PageEditorT<uint16_t>*>(f->Editors().at(i).get())->Memo();
}

const EditorCase kEditors[] = {
    {&VC1Frm_pid_cor::Unit, 0, 156, 1, 2000},          {&VC1Frm_pid_cor::Unit, 1, 158, 0, 2000},
    {&VC1Frm_pid_cor::Unit, 2, 160, 0, 1000},          {&VC1Frm_pid_vel::Unit, 0, 186, 1, 3000},
    {&VC1Frm_pid_vel::Unit, 1, 188, 0, 3000},          {&VC1Frm_pid_vel::Unit, 2, 190, 0, 1000},
    {&VC1Frm_pid_pos::Unit, 0, 192, 0, 4000},          {&VC1Frm_resistenza_fren::Unit, 0, 54, 10, 10000},
    {&VC1Frm_resistenza_fren::Unit, 1, 56, 30, 10000}, {&VC1Frm_resistenza_fren::Unit, 2, 58, 1, 255},
};

class RegulatorPages : public Vc1PageTest {};

TEST_F(RegulatorPages, EveryEditorTakesItsRangeAndRefusesOneBeyondEitherEnd) {
  for (const EditorCase& c : kEditors) {
    Vc1PageUnit& u = c.unit();
    SCOPED_TRACE(std::string(u.Name) + " @" + std::to_string(c.off));
    // 500 lies inside each range but that of offset 58, where it is cut to the maximum of 255.
    // There the typed maximum equals the start value, which is the accepted entry that sends no
    // write.
    SetLive(c.off, 500 > c.max ? c.max : 500);
    u.PageCreate(0, host);
    const uint16_t start = Img(0, c.off);
    const struct {
      int value;
      bool accepted;
    } typed[] = {{c.min, true}, {c.max, true}, {c.min - 1, false}, {c.max + 1, false}};
    for (const auto& t : typed) {
      // A minimum of 0 would make the value below it -1, so these editors are tried beyond their
      // upper end only.
      if (t.value < 0) continue;
      // Each round goes back to the start value, as an accepted entry would otherwise remain and
      // spoil the next comparison. PageLoad then brings the editor in line with the image before
      // anything is typed.
      SetLive(c.off, start);
      u.PageLoad(0);
      link->Clear();
      boxes->Clear();
      UiTest::TypeText(EditorOf(u, c.editor)->Memo, std::to_wstring(t.value));
      EXPECT_EQ(Img(0, c.off), t.accepted ? t.value : start) << t.value;
      // One write of an accepted change; a refused value, or the one the
      // field holds, writes nothing.
      EXPECT_EQ(Writes().size(), t.accepted && t.value != start ? 1u : 0u) << t.value;
      EXPECT_EQ(link->DriveU16(c.off), t.accepted ? t.value : start) << t.value;
      // A refused value raises exactly one message box, an accepted one none.
      EXPECT_EQ(boxes->Count(), t.accepted ? 0 : 1) << t.value;
    }
    // Several cases use the same unit, so the page is taken down before the next case creates it
    // again.
    u.PageDestroy(0);
  }
}

TEST_F(RegulatorPages, EachPagePollsExactlyItsEditorsFields) {
  const struct {
    Vc1PageUnit& (*unit)();
    std::vector<uint32_t> offsets;
  } cases[] = {{&VC1Frm_pid_cor::Unit, {156, 158, 160}},
               {&VC1Frm_pid_vel::Unit, {186, 188, 190}},
               {&VC1Frm_pid_pos::Unit, {192}},
               {&VC1Frm_resistenza_fren::Unit, {54, 56, 58}}};
  for (const auto& c : cases) {
    Vc1PageUnit& u = c.unit();
    SCOPED_TRACE(u.Name);
    // The unit has its list before any page is created, so its fields can be checked first.
    ASSERT_EQ(u.Lists().size(), 1u);
    PageWatchList* l = u.Lists()[0];
    ASSERT_EQ(l->Count(), c.offsets.size());
    // The order counts as well as the set: field i of the list belongs to editor i.
    for (uint16_t i = 0; i < l->Count(); ++i) EXPECT_EQ(l->Field(i).offset, c.offsets[i]);
    // A value changed in the drive is shown within a poll.
    for (uint32_t off : c.offsets) SetLive(off, 7);
    u.PageCreate(0, host);
    // Only the drive's side of the last field changes, so the 9 in its editor must have come
    // through the poll, and it must not be written back.
    link->SetDriveU16(c.offsets.back(), 9);
    Run(u, 250);
    EXPECT_EQ(EditorOf(u, static_cast<int>(c.offsets.size()) - 1)->Memo->Text(), L"9");
    EXPECT_TRUE(link->Writes().empty());
    u.PageDestroy(0);
  }
}

TEST_F(RegulatorPages, ALanguageChangeRetitlesTheShownPage) {
  VC1Frm_pid_cor::PageCreate(0, host);
  TVC1Frame_pid_cor* p = VC1Frame_pid_cor();
  EXPECT_EQ(p->GroupBox_BR_PID_corrente->Caption(), L"Current Regulator");
  EXPECT_NE(p->FlowPanel_PID_corr_kp->Caption().find(L"Current Kp"), std::wstring::npos);
  Settings.UiLanguage = 0;
  // The setting alone changes nothing on an open page; PageTexts puts the new language's titles on
  // the existing controls without creating the page again.
  VC1Frm_pid_cor::PageTexts(0);
  EXPECT_EQ(p->GroupBox_BR_PID_corrente->Caption(), L"Regolatore Corrente");
  EXPECT_NE(p->FlowPanel_PID_corr_kp->Caption().find(L"Kp Corrente"), std::wstring::npos);
  EXPECT_NE(p->FlowPanel_PID_corr_kd->Caption().find(L"Kd Corrente"), std::wstring::npos);
}

TEST_F(RegulatorPages, TheThreeRegulatorsHaveTheirOwnPageLoadThatRedisplaysTheGains) {
  // Distinct addresses show that the units do not share one inherited PageLoad.
  EXPECT_NE(&VC1Frm_pid_cor::PageLoad, &VC1Frm_pid_vel::PageLoad);
  EXPECT_NE(&VC1Frm_pid_vel::PageLoad, &VC1Frm_pid_pos::PageLoad);
  EXPECT_NE(&VC1Frm_pid_cor::PageLoad, &VC1Frm_pid_pos::PageLoad);
  SetLive(186, 100);
  VC1Frm_pid_vel::PageCreate(0, host);
  // This changes the image only, behind the editor that was filled with 100, so the text becomes
  // 321 through PageLoad and not through a poll.
  SetImg(0, 186, 321);  // as the tuning window writes a gain
  VC1Frm_pid_vel::PageLoad(0);
  EXPECT_EQ(VC1Frame_pid_vel()->MemoKp->Memo->Text(), L"321");
}

}  // namespace
