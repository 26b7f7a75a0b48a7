// The AFE current regulator page opened from its tree node: the four gains
// shown from image 0, polled and refreshed from the drive; the offline view
// without a timer.
#include <gtest/gtest.h>

#include "afe/pages/Afefrm_pidreg.h"
#include "afe/pages/Afefrm_resistenza_fren.h"
#include "tests/afe/pages/AfePageFixture.h"

namespace {

class AfePidRegPageTest : public AfePageTest {
 protected:
  PageUnit& unit = Afefrm_pidreg::Unit();
};

TEST_F(AfePidRegPageTest, ShowsTheFourGainsAndFollowsTheDrive) {
  const uint32_t offsets[] = {230, 232, 234, 236};
  for (int i = 0; i < 4; ++i) {
    // The drive holds what image 0 holds.
    SetImg(0, offsets[i], static_cast<uint16_t>(100 + i));
    link->SetReadBackU16(offsets[i], static_cast<uint16_t>(100 + i));
    link->SetDriveU16(offsets[i], static_cast<uint16_t>(100 + i));
  }
  SetSource(2);
  OpenPage(AfePidRegulatorsNode(), unit);
  TAfeFrame_pid_reg* p = AfeFrame_pid_reg(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Parent(), AfeFrameMain->ScrollBox_Menu);
  EXPECT_EQ(p->GroupBox_PidReg->Caption, L"Regolatori PID");
  EXPECT_EQ(p->GroupBox_pid_DcBus->Caption, L"PID DC-BUS");
  EXPECT_EQ(p->GroupBox_pid_corr->Caption, L"PID Corrente");
  ASSERT_EQ(p->Editors().size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(offsets[i]);
    MemoUpDwx<uint16_t>* e = Editor(p, i);
    EXPECT_EQ(static_cast<const void*>(e->Field), _AFE.DriveImage[0] + offsets[i]);
    EXPECT_EQ(e->Memo->Text(), std::to_wstring(100 + i));
  }
  EXPECT_TRUE(warnings.empty());

  // One list of the four gains, then the drive's value is taken.
  Tick(unit, 100);
  const std::vector<FakeRequest> taken = link->Pump();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].command, CMD_READ_LIST);
  EXPECT_EQ(taken[0].entries, 4);
  link->SetDriveU16(234, 777);
  for (int i = 0; i < 7; ++i) {
    Tick(unit);
    link->Pump();
  }
  EXPECT_EQ(Img(0, 234), 777);
  EXPECT_EQ(Editor(p, 2)->Memo->Text(), L"777");

  // On the terminals the page keeps reading but shows no change.
  SetSource(0);
  link->SetDriveU16(236, 555);
  bool read = false;
  for (int i = 0; i < 14; ++i) {
    Tick(unit);
    for (const FakeRequest& r : link->Pump()) read |= r.command == CMD_READ_LIST;
  }
  EXPECT_TRUE(read);
  EXPECT_EQ(Img(0, 236), 103);
  EXPECT_EQ(Editor(p, 3)->Memo->Text(), L"103");
}

// The dictionary marks the four gains read-only: with full edit rights
// (link up, local control, power off) they stay greyed and closed, while
// the braking-resistor values beside them open for editing.
TEST_F(AfePidRegPageTest, GainsStayReadOnlyWhateverTheRights) {
  for (uint16_t rights : {uint16_t{0x09}, uint16_t{0x01}, uint16_t{0x0F}}) {
    SCOPED_TRACE(rights);
    _VxCm.EditRightsWord = rights;
    OpenPage(AfePidRegulatorsNode(), unit);
    TAfeFrame_pid_reg* p = AfeFrame_pid_reg(0);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Editors().size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_FALSE(Editor(p, i)->Memo->GetEnabled()) << i;
      EXPECT_FALSE(Editor(p, i)->UpDown->GetEnabled()) << i;
      EXPECT_EQ(Editor(p, i)->Memo->Font->Color, kDevColourInactiveCaption) << i;
    }
    // A rights change later (the frame's PageState) keeps them closed.
    unit.PageState(rights);
    EXPECT_FALSE(Editor(p, 0)->Memo->GetEnabled());
  }
  _VxCm.EditRightsWord = 0x09;
  OpenPage(AfeBrakingResistorNode(), Afefrm_resistenza_fren::Unit());
  TAfeFrame_resistenza_fren* b = AfeFrame_resistenza_fren(0);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(Editor(b, 0)->Memo->GetEnabled());
}

TEST_F(AfePidRegPageTest, OfflineViewHasNoTimer) {
  TScrollBox* offlineHost = new TScrollBox(AfeFrameMain);
  offlineHost->Parent = AfeFrameMain;
  SetImg(1, 230, 42);
  AfePidRegulatorsNode().PageCreate(1, offlineHost);
  TAfeFrame_pid_reg* p = AfeFrame_pid_reg(1);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->Timer_com->Enabled);
  EXPECT_EQ(static_cast<const void*>(Editor(p, 0)->Field), _AFE.DriveImage[1] + 230);
  EXPECT_EQ(Editor(p, 0)->Memo->Text(), L"42");
  AfePidRegulatorsNode().PageDestroy(1);
}

}  // namespace
