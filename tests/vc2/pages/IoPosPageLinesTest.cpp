// The positioner frame the two I/O-and-Modbus positioner pages share
// (vc2/pages/position/Vc2IoPosPage), run for each page through a table of modes:
// the layout and the list a mode polls, and the modes in which the drive's
// selection index shows.
#include "UnitsFixture.h"
#include "core/VarDescriptor.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos.h"
#include "vc2/machine/Vc2frm_pistone_pos_iomdb.h"

using namespace pagetest;

namespace {

struct IoPosLineCase {
  const char* page;
  PageUnit& (*unit)();
  TVC2IoPosFrame* (*frame)(uint8_t view);
  PageWatchList& (*singleList)();
  PageWatchList& (*tableList)();
  uint32_t modeOffset;
  uint16_t mode;
  bool table;       // the table layout and its list (else the single one)
  bool showsIndex;  // the drive's selection index (else "---")
};

TVC2IoPosFrame* ModbusFrame(uint8_t view) { return VC2Frame_mdb_pos(view); }
TVC2IoPosFrame* CylinderFrame(uint8_t view) { return VC2Frame_pistone_pos_iomdb(view); }

constexpr IoPosLineCase Modbus(uint16_t mode, bool table, bool index) {
  return {"Modbus", &Vc2frm_mdb_pos::Unit, &ModbusFrame, &Vc2frm_mdb_pos::SingleList, &Vc2frm_mdb_pos::TableList,
          1788, mode, table, index};
}
constexpr IoPosLineCase Cylinder(uint16_t mode, bool table, bool index) {
  return {"servo cylinder",
          &Vc2frm_pistone_pos_iomdb::Unit,
          &CylinderFrame,
          &Vc2frm_pistone_pos_iomdb::SingleList,
          &Vc2frm_pistone_pos_iomdb::TableList,
          5732,
          mode,
          table,
          index};
}

const IoPosLineCase kCases[] = {
    Modbus(0, false, false),   // single position
    Modbus(1, false, false),   // analog position
    Modbus(2, true, true),     // table, input selection
    Modbus(3, true, false),    // table, cyclic: the cycle chooses
    Modbus(4, true, true),     // table, input start
    Cylinder(0, false, false), // single position
    Cylinder(1, true, true),   // table, input selection
    Cylinder(2, true, true),   // table, input start
};

class IoPosPageLinesTest : public UnitsPageTest {
 protected:
  std::vector<PageUnit*> Units() const override { return {&Vc2frm_mdb_pos::Unit(), &Vc2frm_pistone_pos_iomdb::Unit()}; }
  void SetUp() override {
    UnitsPageTest::SetUp();
    link->AnswerObjects = true;
  }
  void SetDriveLive16(uint32_t live, uint16_t v) { link->SetDrive(kPlaceLive + live, &v, 2); }
};

TEST_F(IoPosPageLinesTest, EachModeChoosesItsLayoutItsListAndWhetherTheSelectionIndexShows) {
  for (const IoPosLineCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.page << " mode " << c.mode);
    SetImg(0, c.modeOffset, c.mode);
    link->LoadDriveFromImage0();
    link->CopyImage0ToReadBack();
    SetDriveLive16(Vc2Fields::kSelectionIndex_Live688.offset, 5);
    c.unit().PageCreate(0, host);
    TVC2IoPosFrame* page = c.frame(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Panel_TabSheet_tab->Visible(), c.table);
    EXPECT_EQ(page->Panel_TabSheet_one->Visible(), !c.table);
    EXPECT_EQ(page->PolledList(), c.table ? &c.tableList() : &c.singleList());
    Run(c.unit(), 300);
    EXPECT_EQ(page->Panel_index_select_dat->Caption(), c.showsIndex ? L"5" : L"---");
    c.unit().PageDestroy(0);
    link->Pump();
  }
}

TEST_F(IoPosPageLinesTest, AModeTheLineDoesNotKnowShowsTheTableAndPollsNothing) {
  for (const IoPosLineCase& c : {Modbus(5, true, false), Cylinder(3, true, false)}) {
    SCOPED_TRACE(c.page);
    SetImg(0, c.modeOffset, c.mode);
    link->LoadDriveFromImage0();
    link->CopyImage0ToReadBack();
    c.unit().PageCreate(0, host);
    TVC2IoPosFrame* page = c.frame(0);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->Panel_TabSheet_tab->Visible());
    EXPECT_EQ(page->ComboBox_pos_mode->ItemIndex, -1);
    link->Pump();
    for (int t = 0; t < 10; ++t) Tick(c.unit(), 30);
    EXPECT_TRUE(link->Pump().empty());
    c.unit().PageDestroy(0);
  }
}

}  // namespace
