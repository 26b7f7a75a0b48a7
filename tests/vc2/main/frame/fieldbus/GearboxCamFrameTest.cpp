// The gearbox and electronic-cam pages reached as the user reaches them,
// with the frame connected over USB to the simulated drive: "ModBus >
// Asse Elettrico" and its children, "CanOpen CiA402 > Asse Elettrico" and
// its children, "Camma Elettronica" and its three pages open the built
// pages; "Cam table" says the cam editor is not available yet; a master
// module typed in the cam grid reaches the drive, and point counts set in
// the drive show in the grid.
#include <cstring>

#include "FieldbusFrameFixture.h"
#include "core/Globvar.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_GearBox.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_cam.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_cam_agg.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_cam_set.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_cam_sga.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_gearbox.h"

namespace {

// Whether the page of `PageOf` has its instance of view 0.
template <auto PageOf>
bool Shown() {
  return PageOf(0) != nullptr;
}

class GearboxCamFrameTest : public Vc2FieldbusFrameTest {
 protected:
  struct NodePage {
    std::initializer_list<std::wstring> path;
    bool (*shown)();
  };
  // Each node opened as the user opens it shows its built page.
  void ExpectEachOpens(std::initializer_list<NodePage> nodes) {
    for (const NodePage& n : nodes) {
      SCOPED_TRACE(WideToUtf8(*(n.path.end() - 1)));
      ASSERT_TRUE(OpenPage(n.path));
      EXPECT_TRUE(n.shown());
    }
  }
};

TEST_F(GearboxCamFrameTest, TheModbusGearboxAndCamNodesOpenTheBuiltPages) {
  ASSERT_TRUE(StartFieldbus(1));
  ExpectEachOpens({{{L"ModBus", L"Asse Elettrico"}, &Shown<&VC2Frame_mdb_gearbox>},
                   {{L"ModBus", L"Asse Elettrico", L"Aggancio"}, &Shown<&VC2Frame_mdb_gearbox_aggc>},
                   {{L"ModBus", L"Asse Elettrico", L"Sgancio"}, &Shown<&VC2Frame_mdb_gearbox_sgnc>},
                   {{L"ModBus", L"Camma Elettronica"}, &Shown<&VC2Frame_mdb_cam>},
                   {{L"ModBus", L"Camma Elettronica", L"Sync/Sfasa"}, &Shown<&VC2Frame_mdb_cam_set>},
                   {{L"ModBus", L"Camma Elettronica", L"Dati aggancio"}, &Shown<&VC2Frame_mdb_cam_agg>},
                   {{L"ModBus", L"Camma Elettronica", L"Dati sgancio"}, &Shown<&VC2Frame_mdb_cam_sga>}});
  EXPECT_EQ(VC2Frame_mdb_cam(0), nullptr) << "the page shown before goes";
}

TEST_F(GearboxCamFrameTest, TheCiA402GearboxNodesOpenTheBuiltPages) {
  ASSERT_TRUE(StartFieldbus(2));
  ExpectEachOpens({{{L"CanOpen CiA402", L"Asse Elettrico"}, &Shown<&VC2Frame_CanDS402_GearBox>},
                   {{L"CanOpen CiA402", L"Asse Elettrico", L"Aggancio"}, &Shown<&VC2Frame_CanDS402_GearBox_aggc>},
                   {{L"CanOpen CiA402", L"Asse Elettrico", L"Sgancio"}, &Shown<&VC2Frame_CanDS402_GearBox_sgnc>}});
}

TEST_F(GearboxCamFrameTest, CamTableSaysTheCamEditorIsNotAvailableYet) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(StartFieldbus(1));
  ASSERT_TRUE(OpenPage({L"ModBus", L"Camma Elettronica"}));
  TVC2Frame_mdb_cam* page = VC2Frame_mdb_cam(0);
  ASSERT_NE(page, nullptr);
  g_Vc2PageServices.OpenCamEditor = nullptr;  // an editor not built
  UiTest::Click(page->BitBtn_cam_table);
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.Last().Text, L"Funzione non ancora disponibile");
  EXPECT_EQ(_VC2.CamEditorCam, 0);
}

TEST_F(GearboxCamFrameTest, AMasterModuleTypedInTheGridReachesTheDrive) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetStatusBit(9, 1, false);  // the tool commands the drive: the cam data may be edited
  ASSERT_TRUE(StartFieldbus(1));
  ASSERT_TRUE(OpenPage({L"ModBus", L"Camma Elettronica"}));
  TVC2Frame_mdb_cam* page = VC2Frame_mdb_cam(0);
  ASSERT_NE(page, nullptr);
  UiTest::ClickCell(page->StringGrid_cam_dati, 2, 3);
  ASSERT_TRUE(PumpUntil([&] { return page->FlowPanel_dat_grid_u32->Visible() && page->ModuleEditor->Memo->Enabled(); },
                        5000));
  UiTest::TypeText(page->ModuleEditor->Memo, L"123456\r", false);
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU32(3196) == 123456; }, 5000));
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(GearboxCamFrameTest, PointCountsSetInTheDriveShowInTheGrid) {
  sim_.SetImageU16(3262, 64);
  ASSERT_TRUE(StartFieldbus(1));
  ASSERT_TRUE(OpenPage({L"ModBus", L"Camma Elettronica"}));
  TVC2Frame_mdb_cam* page = VC2Frame_mdb_cam(0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return page->CellText(1, 2) == L"64"; }, 5000));
  // Changed while the page is shown: one turn of the page's reads brings it.
  sim_.SetImageU16(3262, 321);
  sim_.SetImageU32(3212, 4321);  // master module of cam 5
  EXPECT_TRUE(PumpUntil([&] { return page->CellText(1, 2) == L"321"; }, 5000));
  EXPECT_TRUE(PumpUntil([&] { return page->CellText(2, 5) == L"4321"; }, 5000));
}

}  // namespace
