// The AFE grid phase regulator page opened from its tree node: the five
// editors, the three settings on bits of 224 (a user's change writes the
// whole word with only its bits replaced; a change the refresh takes from
// the drive writes nothing), the compensation layout by mode and the live
// values.
#include <gtest/gtest.h>

#include "afe/pages/Afefrm_PidRegTheta.h"
#include "afe/tree/AfePageTree.h"
#include "tests/afe/pages/AfePageFixture.h"

namespace {

class AfeGridPhasePageTest : public AfePageTest {
 protected:
  PageUnit& unit = Afefrm_PidRegTheta::Unit();

  // Opens the page afresh (from its parent first, so that a page already
  // shown loads again).
  TAfeFrame_PidRegTheta* OpenIt() {
    Open(AfeControlNode());
    OpenPage(AfeGridPhaseNode(), unit);
    return AfeFrame_PidRegTheta(0);
  }

  // Ticks and answers the page's reads for `ms`; the writes seen meanwhile.
  std::vector<FakeRequest> Run(int ticks) {
    std::vector<FakeRequest> writes;
    for (int i = 0; i < ticks; ++i) {
      Tick(unit);
      for (const FakeRequest& r : link->Pump())
        if (r.command == CMD_WRITE_VAR || r.command == CMD_WRITE_BLOCK) writes.push_back(r);
    }
    return writes;
  }
};

TEST_F(AfeGridPhasePageTest, OpensFromItsNodeUnderTheControlPageWithItsEditorsAndBits) {
  TTreeNode* node = AfeFindTreeNode(Tree(), &AfeGridPhaseNode());
  ASSERT_NE(node, nullptr);
  ASSERT_NE(node->GetParent(), nullptr);
  EXPECT_EQ(node->GetParent()->Data(), static_cast<const void*>(&AfeControlNode()));
  EXPECT_EQ(std::wstring(node->GetText()), L"Regolazione fase");

  Agree(224, 0x0011);  // regulator, phase 1 (120°), no inversion
  Agree(248, static_cast<uint16_t>(-18000));
  TAfeFrame_PidRegTheta* p = OpenIt();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Parent(), AfeFrameMain->ScrollBox_Menu);
  EXPECT_EQ(p->GroupBox_PidRegTheta->Caption, L"Regolazione fase");
  EXPECT_EQ(p->ComboBox_ModoCompensaFaseCtrl->ItemIndex(), 1);
  EXPECT_EQ(p->ComboBox_GridPhase->ItemIndex(), 1);
  EXPECT_FALSE(p->CheckBox_PhaseReverse->Checked());
  EXPECT_EQ(p->Panel_PhaseReverse_on_off->Caption, L"Off");
  for (TPanel* flag : {p->Panel_flg_GridPhase, p->Panel_flg_PhaseReverse, p->Panel_flg_ModoCompensaFaseCtrl})
    EXPECT_EQ(flag->Caption, L"0011h");

  // Five editors in the order of the page, the offset the one signed.
  const uint32_t offsets[] = {242, 244, 248, 238, 240};
  ASSERT_EQ(p->Editors().size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p->Editors()[i]->FieldAddress(), _AFE.DriveImage[0] + offsets[i]) << offsets[i];
  auto* offset = static_cast<PageEditorT<int16_t>*>(p->Editors()[2].get())->Memo();
  EXPECT_EQ(offset->Memo->Text(), L"-180.00");
  EXPECT_TRUE(warnings.empty());
}

TEST_F(AfeGridPhasePageTest, AUsersBitChangeSendsTheWholeWordWithOnlyItsBitsReplaced) {
  struct Case {
    const char* what;
    std::function<void(TAfeFrame_PidRegTheta*)> act;
    uint16_t expected;
  };
  const Case cases[] = {
      {"240°", [](TAfeFrame_PidRegTheta* p) { UiTest::SelectComboItem(p->ComboBox_GridPhase, 2); }, 0x8161},
      {"0°", [](TAfeFrame_PidRegTheta* p) { UiTest::SelectComboItem(p->ComboBox_GridPhase, 0); }, 0x8141},
      {"manual", [](TAfeFrame_PidRegTheta* p) { UiTest::SelectComboItem(p->ComboBox_ModoCompensaFaseCtrl, 0); },
       0x8150},
      {"inversion off", [](TAfeFrame_PidRegTheta* p) { UiTest::Click(p->CheckBox_PhaseReverse); }, 0x8111},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Agree(224, 0x8151);  // bits 0, 4, 6 and 15
    TAfeFrame_PidRegTheta* p = OpenIt();
    ASSERT_NE(p, nullptr);
    c.act(p);
    EXPECT_EQ(Img(0, 224), c.expected);
    const std::vector<FakeRequest> taken = link->Pump();
    int writes = 0;
    for (const FakeRequest& r : taken) {
      if (r.command != CMD_WRITE_VAR && r.command != CMD_WRITE_BLOCK) continue;
      ++writes;
      EXPECT_EQ(r.place, 224u);
      EXPECT_EQ(r.value & 0xFFFF, c.expected);
    }
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(p->Panel_flg_GridPhase->Caption, PageHexWord(c.expected));
  }
}

TEST_F(AfeGridPhasePageTest, DriveSideBitChangesAreShownAndSendNothing) {
  SetSource(2);  // a fieldbus: the page takes the drive's parameters
  Agree(224, 0x0000);
  TAfeFrame_PidRegTheta* p = OpenIt();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->Panel_pid_comp_ctrl->Visible());
  EXPECT_TRUE(p->FlowPanel_OffsetPhaseCtrl->Visible());

  link->SetDriveU16(224, 0x0041);  // the drive took the regulator mode and the inversion
  const std::vector<FakeRequest> writes = Run(12);
  EXPECT_TRUE(writes.empty()) << writes.size() << " writes";
  EXPECT_EQ(Img(0, 224), 0x0041);
  EXPECT_EQ(p->ComboBox_ModoCompensaFaseCtrl->ItemIndex(), 1);
  EXPECT_TRUE(p->CheckBox_PhaseReverse->Checked());
  EXPECT_EQ(p->Panel_PhaseReverse_on_off->Caption, L"On");
  EXPECT_TRUE(p->Panel_pid_comp_ctrl->Visible()) << "the layout follows the mode the refresh took";
  EXPECT_FALSE(p->FlowPanel_OffsetPhaseCtrl->Visible());
  EXPECT_EQ(p->Panel_flg_ModoCompensaFaseCtrl->Caption, L"0041h");
}

TEST_F(AfeGridPhasePageTest, TheCompensationRowsFollowTheModeAndTheGroupFitsThem) {
  Agree(224, 0x0000);
  TAfeFrame_PidRegTheta* p = OpenIt();
  ASSERT_NE(p, nullptr);
  const int modeBottom = p->Panel_ModoCompensaFaseCtrl->Top() + p->Panel_ModoCompensaFaseCtrl->GetHeight();
  EXPECT_EQ(p->FlowPanel_OffsetPhaseCtrl->Top(), modeBottom);
  const int manualHeight = p->GroupBox_compensa_fase_ctrl->GetHeight();
  EXPECT_EQ(manualHeight, modeBottom + p->FlowPanel_OffsetPhaseCtrl->GetHeight() + 5);

  UiTest::SelectComboItem(p->ComboBox_ModoCompensaFaseCtrl, 1);
  EXPECT_TRUE(p->Panel_pid_comp_ctrl->Visible());
  EXPECT_FALSE(p->FlowPanel_OffsetPhaseCtrl->Visible());
  EXPECT_EQ(p->Panel_pid_comp_ctrl->Top(), modeBottom);
  EXPECT_EQ(p->GroupBox_compensa_fase_ctrl->GetHeight(), modeBottom + p->Panel_pid_comp_ctrl->GetHeight() + 5);
  EXPECT_GT(p->GroupBox_compensa_fase_ctrl->GetHeight(), manualHeight);

  // Bits 4..5 = 3 name no phase.
  Agree(224, 0x0030);
  p = OpenIt();
  EXPECT_EQ(p->ComboBox_GridPhase->ItemIndex(), -1);
}

// Under Profinet the four grid values have keys a drive knows; the
// compensation phase has none under any bus, so it shows "-----" rather
// than a key of ours going out. The voltages are signed: a negative Vq of
// the grid shows its sign.
TEST_F(AfeGridPhasePageTest, LiveValuesInTenthsAndTheCompensationPhaseInHundredths) {
  SetSource(4);
  Agree(224, 0x0001);
  TAfeFrame_PidRegTheta* p = OpenIt();
  ASSERT_NE(p, nullptr);
  const int16_t v[] = {-1234, -2305, -17, 500};
  const DictLiveField fields[] = {AfeFields::kVdGridVoltage, AfeFields::kVqGridVoltage, AfeFields::kVqControlVoltage,
                                  AfeFields::kGridFrequency_Live568};
  for (int i = 0; i < 4; ++i) link->SetDrive(kPlaceLive + fields[i].offset, &v[i], 2);
  Run(12);
  EXPECT_EQ(p->Panel_VdGridFlt_dat->Caption, L"-123.4");
  EXPECT_EQ(p->Panel_VqGridFlt_dat->Caption, L"-230.5");
  EXPECT_EQ(p->Panel_VqCtrlFlt_dat->Caption, L"-1.7");
  EXPECT_EQ(p->Panel_FreqGridFlt_dat->Caption, L"50.0");
  EXPECT_EQ(p->Panel_PhaseCtrlCompDeg_dat->Caption, L"-----");
  const int16_t phase = -1234;
  ASSERT_EQ(p->LiveDisplays().size(), 5u);
  EXPECT_EQ(p->LiveDisplays()[4]->Panel, p->Panel_PhaseCtrlCompDeg_dat);
  EXPECT_EQ(p->LiveDisplays()[4]->Format(&phase), L"-12.34");
}

TEST_F(AfeGridPhasePageTest, OfflineViewWritesImageOneOnlyAndShowsNoLiveValues) {
  TScrollBox* offlineHost = new TScrollBox(AfeFrameMain);
  offlineHost->Parent = AfeFrameMain;
  SetImg(1, 224, 0x0040);
  AfeGridPhaseNode().PageCreate(1, offlineHost);
  TAfeFrame_PidRegTheta* p = AfeFrame_PidRegTheta(1);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->Timer_com->Enabled);
  EXPECT_EQ(p->Panel_VdGridFlt_dat->Caption, L"-----");
  EXPECT_TRUE(p->CheckBox_PhaseReverse->Checked());
  link->Pump();
  UiTest::SelectComboItem(p->ComboBox_GridPhase, 2);
  EXPECT_EQ(Img(1, 224), 0x0060);
  for (const FakeRequest& r : link->Pump()) EXPECT_NE(r.command, CMD_WRITE_VAR);
  AfeGridPhaseNode().PageDestroy(1);
}

}  // namespace
