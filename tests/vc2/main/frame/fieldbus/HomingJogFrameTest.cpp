// The homing and jog pages reached as the user reaches them, with the frame
// connected over USB to the simulated drive: "CanOpen CiA402 > Ricerca
// Origine" with a method chosen landing in the drive and the drive's
// position shown; the Modbus homing page; the three Modbus jog nodes on one
// page unit; the Profibus "Jog".
#include <cstring>

#include "FieldbusFrameFixture.h"
#include "core/Globvar.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Homing.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_jog_DgAn.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos_hp.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfDrv_jog.h"

namespace {

std::vector<uint8_t> I32(int32_t v) {
  std::vector<uint8_t> b(4);
  std::memcpy(b.data(), &v, 4);
  return b;
}

class HomingJogFrameTest : public Vc2FieldbusFrameTest {
 protected:
  void SetUp() override {
    Vc2FieldbusFrameTest::SetUp();
    // The tool commands the drive: its parameters may be edited.
    sim_.SetStatusBit(9, 1, false);
  }
};

TEST_F(HomingJogFrameTest, CiaHomingMethodReachesTheDriveAndTheDrivesPositionIsShown) {
  sim_.SetImageU8(7152, 17);
  ASSERT_TRUE(StartFieldbus(2));
  ASSERT_TRUE(OpenPage({L"CanOpen CiA402", L"Ricerca Origine"}));
  TVC2Frame_CanDS402_Homing* page = VC2Frame_CanDS402_Homing(0);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return page->ComboBox_hp_modo->ItemIndex == 19; }, 5000));
  ASSERT_TRUE(PumpUntil([&] { return page->ComboBox_hp_modo->Enabled(); }, 5000));
  UiTest::SelectComboItem(page->ComboBox_hp_modo, 33);  // "33-Index Pulse CCW"
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU8(7152) == 33; }, 5000));
  ASSERT_TRUE(sim_.WriteLive(1040, I32(-98765)));  // 6064h
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_pos_mis_dat->Caption() == L"-98765"; }, 5000));
  EXPECT_FALSE(page->Panel_hp_in_out_mode->Visible());
}

TEST_F(HomingJogFrameTest, ModbusHomingOpensWithItsInputOutputRowAndTheJogNodesShareOneUnit) {
  ASSERT_TRUE(StartFieldbus(1));
  ASSERT_TRUE(OpenPage({L"ModBus", L"Posizionatore", L"Ricerca Origine"}));
  TVC2Frame_mdb_pos_hp* homing = VC2Frame_mdb_pos_hp(0);
  ASSERT_NE(homing, nullptr);
  EXPECT_TRUE(homing->Panel_hp_in_out_mode->Visible());

  struct Node {
    std::wstring folder, caption;
  };
  const Node nodes[3] = {{L"Posizionatore", L"Posizione Jog"},
                         {L"Asse Elettrico", L"Asse Elett. Jog"},
                         {L"Camma Elettronica", L"Camma Jog"}};
  const PageNode* first = nullptr;
  for (const Node& n : nodes) {
    TTreeNode* t = NodeAt({L"ModBus", n.folder, n.caption});
    ASSERT_NE(t, nullptr) << n.caption;
    const PageNode* pn = static_cast<const PageNode*>(t->GetData());
    if (!first) first = pn;
    EXPECT_EQ(pn->PageCreate, first->PageCreate) << n.caption;
    ASSERT_TRUE(OpenPage({L"ModBus", n.folder, n.caption}));
    TVC2Frame_mdb_jog_DgAn* page = VC2Frame_mdb_jog_DgAn(0);
    ASSERT_NE(page, nullptr) << n.caption;
    // One instance of the unit in the page host, whichever node opened it.
    int jogFrames = 0;
    for (int i = 0; i < Frame()->ScrollBox_Menu->ControlCount; ++i)
      if (dynamic_cast<TVC2Frame_mdb_jog_DgAn*>(Frame()->ScrollBox_Menu->Controls[i])) ++jogFrames;
    EXPECT_EQ(jogFrames, 1) << n.caption;
  }
  // An edit on one node is seen on the others: the same fields.
  ASSERT_TRUE(PumpUntil([&] { return VC2Frame_mdb_jog_DgAn(0)->ComboBox_JogTypeDigitAnalog->Enabled(); }, 5000));
  UiTest::SelectComboItem(VC2Frame_mdb_jog_DgAn(0)->ComboBox_JogTypeDigitAnalog, 1);
  EXPECT_TRUE(PumpUntil([&] { return (sim_.ImageU16(1590) & 0x20) != 0; }, 5000));
  ASSERT_TRUE(OpenPage({L"ModBus", L"Posizionatore", L"Posizione Jog"}));
  EXPECT_EQ(VC2Frame_mdb_jog_DgAn(0)->ComboBox_JogTypeDigitAnalog->ItemIndex, 1);
}

TEST_F(HomingJogFrameTest, ProfibusJogOpensAndItsJog2ReachesTheDrive) {
  ASSERT_TRUE(StartFieldbus(5));
  ASSERT_TRUE(OpenPage({L"Profidrive", L"Posizionatore", L"Jog"}));
  TVC2Frame_PrfDrv_jog* page = VC2Frame_PrfDrv_jog(0);
  ASSERT_NE(page, nullptr);
  auto* jog2 = static_cast<PageEditorT<int32_t>*>(page->Editors().at(1).get())->Memo();
  ASSERT_TRUE(PumpUntil([&] { return jog2->Memo->Enabled(); }, 5000));
  UiTest::TypeText(jog2->Memo, L"321-");
  EXPECT_TRUE(PumpUntil([&] { return static_cast<int32_t>(sim_.ImageU32(1332)) == -321; }, 5000));
}

}  // namespace
