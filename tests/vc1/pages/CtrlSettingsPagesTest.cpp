// "Impost. Controllo" under CANopen and Modbus on the recording fake: the
// option-code combos (605Ah through its code map), a choice stored and
// sent from the live view only, the fault torque limit with one decimal,
// the combos following a new load, the edit rights on every editor.
#include "Vc1PageFixture.h"

using namespace vc1pagetest;

namespace {

class CtrlSettings : public Vc1PageTest {
 protected:
  static void SetImg16(int view, uint32_t off, uint16_t v) {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    SetImg(view, off, v);
  }
};

TEST_F(CtrlSettings, QuickStopCodesMapToTheirItemsAndAChoiceIsStoredAndSent) {
  SetControlType(2);
  Settings.UiLanguage = 0;
  SetImg16(0, 2048, 3);     // 605Ah: no item of its own
  SetImg16(0, 2310, 1000);  // fault torque limit 100.0 %
  _VC1.EditRightsWord = 0x09;
  auto& unit = VC1Frm_CanDS402_Ctrl_Var::Unit();
  TVC1Frame_CanDS402_Ctrl_Var* page = CreatePage(unit, &VC1Frame_CanDS402_Ctrl_Var);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->QuickStop->Combo->ItemIndex(), 0);
  EXPECT_EQ(page->QuickStop->Combo->Items->Strings[0](), L"[0] Disabilita drive");
  EXPECT_EQ(page->MemoFaultTorque->Memo->Text(), L"100.0");
  ASSERT_EQ(page->QuickStop->Combo->Items->Count(), 5);
  EXPECT_EQ(page->QuickStop->Combo->Items->Strings[3](), L"[5] Rampa lenta(Q.S.)");
  UiTest::SelectComboItem(page->QuickStop->Combo, 3);
  EXPECT_EQ(static_cast<int16_t>(Img(0, 2048)), 5);
  const std::vector<Vc1FakeRequest> writes = Writes();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].index, 0x605A);
  EXPECT_EQ(writes[0].value, 5u);

  // Below one stored unit: refused; the limit keeps its value, in the image
  // and in whatever reaches the drive.
  link->Clear();
  UiTest::TypeText(page->MemoFaultTorque->Memo, L"0.05");
  EXPECT_EQ(Img(0, 2310), 1000);
  EXPECT_EQ(page->MemoFaultTorque->Memo->Text(), L"100.0");
  for (const Vc1FakeRequest& w : Writes()) EXPECT_EQ(w.value, 1000u) << std::hex << w.index;
}

TEST_F(CtrlSettings, TheOfflineViewStoresIntoItsImageAndSendsNothing) {
  SetControlType(2);
  _VxCm.CurrentViewIndex = 1;
  auto& unit = VC1Frm_CanDS402_Ctrl_Var::Unit();
  TVC1Frame_CanDS402_Ctrl_Var* page = CreatePage(unit, &VC1Frame_CanDS402_Ctrl_Var, 1);
  ASSERT_NE(page, nullptr);
  page->FaultReaction->Combo->Enabled = true;
  UiTest::SelectComboItem(page->FaultReaction->Combo, 3);
  EXPECT_EQ(Img(1, 2308), 3);
  link->Pump();
  EXPECT_TRUE(link->Writes().empty());
}

TEST_F(CtrlSettings, ModbusCombosFollowANewLoadAndFollowTheDrive) {
  SetControlType(1);
  _VC1.EditRightsWord = 0x01;  // the drive follows its bus: values refreshed
  auto& unit = VC1Frm_mdb_ctrl_var::Unit();
  TVC1Frame_mdb_ctrl_var* page = CreatePage(unit, &VC1Frame_mdb_ctrl_var);
  ASSERT_NE(page, nullptr);
  SetImg16(0, 498, 2);
  SetImg16(0, 506, 1);
  SetImg16(0, 514, 2);
  unit.PageLoad(0);
  EXPECT_EQ(page->TimeOut->Combo->ItemIndex(), 2);
  EXPECT_EQ(page->FaultReaction->Combo->ItemIndex(), 1);
  EXPECT_EQ(page->Halt->Combo->ItemIndex(), 2);
  // The drive's halt option changes: the combo follows within a poll.
  link->LoadDriveFromImage0();
  link->SetDriveU16(514, 1);
  Run(unit, 300);
  EXPECT_EQ(page->Halt->Combo->ItemIndex(), 1);
  EXPECT_EQ(Img(0, 514), 1);
  EXPECT_NE(std::wstring(page->Panel_modo_halt->Caption()).find(L"Halt option code"), std::wstring::npos);
}

TEST_F(CtrlSettings, RightsThatForbidEditingGreyEveryEditorAndCombo) {
  SetControlType(2);
  _VC1.EditRightsWord = 0;
  auto& unit = VC1Frm_CanDS402_Ctrl_Var::Unit();
  TVC1Frame_CanDS402_Ctrl_Var* page = CreatePage(unit, &VC1Frame_CanDS402_Ctrl_Var);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->MemoVelocityThreshold->Memo->Enabled());
  EXPECT_FALSE(page->MemoFaultTorque->Memo->Enabled());
  EXPECT_FALSE(page->QuickStop->Combo->Enabled());
  _VC1.EditRightsWord = 0x09;
  unit.PageState(0x09);
  EXPECT_TRUE(page->MemoVelocityThreshold->Memo->Enabled());
  EXPECT_TRUE(page->QuickStop->Combo->Enabled());
}

}  // namespace
