// "Controllo" under CANopen and Modbus on the recording fake: the bit
// names follow the mode of operation (the gearbox choice stored as -1,
// sent and renaming the tables; a mode outside the list as position) and
// the ModBus control type (a type above 3 as type 0), the words drawn from
// the status record, grey once when the link drops, the Modbus timer.
#include <string>

#include "Vc1PageFixture.h"

using namespace vc1pagetest;

namespace {

std::wstring Name(const BitNameRecord* names, unsigned bit) {
  std::wstring s;
  for (int i = 0; names && names[bit].Name[1][i]; ++i) s.push_back(static_cast<wchar_t>(names[bit].Name[1][i]));
  return s;
}

class CtrlWordPages : public Vc1PageTest {
 protected:
  void SetUp() override {
    Vc1PageTest::SetUp();
    link->SetRunning(true);
  }
};

TEST_F(CtrlWordPages, GearboxChoiceStoresMinusOneSendsItAndRenamesTheBits) {
  SetControlType(2);
  _VC1.EditRightsWord = 0x09;
  _VC1.DriveImage[0][2052] = 8;  // not in the list: position names
  auto& unit = VC1Frm_CanDS402_Ctrl::Unit();
  TVC1Frame_CanDS402_Ctrl* page = CreatePage(unit, &VC1Frame_CanDS402_Ctrl);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->ComboBox_modes_of_operation->ItemIndex(), 0);
  EXPECT_EQ(page->ComboBox_modes_of_operation->Items->Strings[0](), L"[1]Position Mode");
  link->SetDriveWords(0x0237, 0x000F);
  link->RequestStatus();
  Tick(unit);
  EXPECT_EQ(Name(page->ControlNames, 4), L"New set-point");
  EXPECT_EQ(page->Panel_status_word_dat->Caption(), L"0237h");
  EXPECT_EQ(page->Panel_control_word_dat->Caption(), L"000Fh");

  UiTest::SelectComboItem(page->ComboBox_modes_of_operation, 6);
  EXPECT_EQ(static_cast<int8_t>(_VC1.DriveImage[0][2052]), -1);
  const std::vector<Vc1FakeRequest> writes = Writes();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].index, 0x6060);
  EXPECT_EQ(static_cast<int8_t>(writes[0].value), -1);
  Tick(unit);
  EXPECT_EQ(Name(page->ControlNames, 4), L"Enable axis");
  EXPECT_EQ(Name(page->ControlNames, 9), L"Shift");
  EXPECT_EQ(Name(page->StatusNames, 12), L"Gear box enabled");

  // The link drops: both tables grey with 0 once, the words "----".
  const uint32_t draws = page->TableDraws;
  link->SetImageRead(false);
  Tick(unit);
  Tick(unit);
  EXPECT_EQ(page->TableDraws, draws + 2);
  EXPECT_EQ(page->Panel_status_word_dat->Caption(), L"----");
}

TEST_F(CtrlWordPages, ModeDisplayIsTheDrivesFromTheFirstRefresh) {
  SetControlType(2);
  link->Objects[{0x6061, 0}] = {0x06};
  auto& unit = VC1Frm_CanDS402_Ctrl::Unit();
  TVC1Frame_CanDS402_Ctrl* page = CreatePage(unit, &VC1Frame_CanDS402_Ctrl);
  ASSERT_NE(page, nullptr);
  Run(unit, 300);
  EXPECT_EQ(page->Panel_modes_of_operation_display->Caption(), L"6");
}

TEST_F(CtrlWordPages, ModbusTypeNamesTheTablesAndATypeAbove3NamesAsType0) {
  SetControlType(1);
  struct Case {
    uint16_t type;
    std::size_t selector;
  } cases[] = {{2, 2}, {3, 3}, {7, 0}, {0xFFFF, 0}};
  auto& unit = VC1Frm_mdb_ctrl::Unit();
  for (const Case& c : cases) {
    {
      std::lock_guard<std::mutex> g(_VC1.ImageLock);
      SetImg(1, 466, c.type);
    }
    unit.PageCreate(1, host);
    TVC1Frame_mdb_ctrl* page = VC1Frame_mdb_ctrl(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->SelectorShown, c.selector) << c.type;
    unit.PageDestroy(1);
  }
  EXPECT_EQ(Name(Vc1WordBitNames(Vc1WordTable::MdbControl, 3), 8), L"Position abs / rel");
  EXPECT_EQ(Name(Vc1WordBitNames(Vc1WordTable::MdbAux, 3), 2), L"Jog Mode");
  EXPECT_EQ(Name(Vc1WordBitNames(Vc1WordTable::MdbStatus, 1), 15), L"Reserved");
  EXPECT_EQ(Name(Vc1WordBitNames(Vc1WordTable::MdbStatus, 9), 15), L"Speed reached");
}

TEST_F(CtrlWordPages, ModbusWordsAreDrawnOnA40MsTimer) {
  SetControlType(1);
  auto& unit = VC1Frm_mdb_ctrl::Unit();
  TVC1Frame_mdb_ctrl* page = CreatePage(unit, &VC1Frame_mdb_ctrl);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->Timer_com->Enabled());
  Tick(unit);
  EXPECT_EQ(page->Timer_com->Interval(), TVC1Frame_mdb_ctrl::kTimerMs);
}

}  // namespace
