// "Ingressi Digitali" under CANopen and under Modbus / I/O control on the
// recording fake: a setting replaces only its bit of the settings field and
// sends the whole field, the hexadecimal panels follow, a refresh that sets
// a control from the drive sends nothing, the Modbus-family layout by
// control types (a drive change of the Modbus control type laid out within
// a refresh), the latched positions joined from their two registers, the
// offline instance.
#include "Vc1PageFixture.h"

using namespace vc1pagetest;

namespace {

// Checks the two digital input pages, CANopen and Modbus / I/O, against the drive image and a fake
// link that records requests. A test first sets the control type and fills the image, then creates
// the page, since the first layout and the first control states come from there. From then on
// changes come from two sides: a click has to reach the image, the panels and the link, while a
// value changed in the fake drive has to reach the image and the controls through the refresh that
// Run drives. The helpers take the image lock themselves.
class DigitalInputs : public Vc1PageTest {
 protected:
  static void SetByte(int view, uint32_t off, uint8_t v) {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    _VC1.DriveImage[view][off] = v;
  }
  // ImageLock is a plain std::mutex, so a caller that already holds it must not call this.
  static void Set16(int view, uint32_t off, uint16_t v) {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    SetImg(view, off, v);
  }
  // These five panels all show the same settings byte, so each of them has to change when any one
  // bit does.
  static std::vector<TPanel*> CanFlagPanels(TVC1Frame_CanDS402_input* p) {
    return {p->Panel_par_inset_fine_corsa_CW, p->Panel_par_inset_fine_corsa_CCW, p->Panel_par_inset_fine_corsa_home,
            p->Panel_in5_pos_mis_enable, p->Panel_in5_pos_mis_mode_dat};
  }
  // The same for the settings word; here Panel_in5_pos_mis_dat stands where the CANopen list has
  // Panel_in5_pos_mis_enable.
  static std::vector<TPanel*> MdbFlagPanels(TVC1Frame_mdb_input* p) {
    return {p->Panel_par_inset_fine_corsa_CW, p->Panel_par_inset_fine_corsa_CCW, p->Panel_par_inset_fine_corsa_home,
            p->Panel_in5_pos_mis_dat, p->Panel_in5_pos_mis_mode_dat};
  }
  // The control type and the image values have to be set before this call. The result is null if
  // no page exists for the view.
  TVC1Frame_mdb_input* OpenMdb(uint8_t view = 0) {
    VC1Frm_mdb_input::Unit().PageCreate(view, host);
    return VC1Frame_mdb_input(view);
  }
  static uint32_t Colour(TPanel* p) { return static_cast<uint32_t>(p->Font->Color()); }
};

TEST_F(DigitalInputs, TheCiA402LimitSwitchSetsItsBitOfTheSettingsByteAndSendsIt) {
  SetControlType(2);
  _VC1.EditRightsWord = 0x09;
  // Bits 7 and 4 are set beforehand, so a write that replaced the whole byte instead of one bit
  // would show.
  SetByte(0, 2266, 0x90);
  VC1Frm_CanDS402_input::Unit().PageCreate(0, host);
  TVC1Frame_CanDS402_input* page = VC1Frame_CanDS402_input(0);
  ASSERT_NE(page, nullptr);
  for (TPanel* p : CanFlagPanels(page)) EXPECT_EQ(p->Caption(), L"90h");
  EXPECT_FALSE(page->CheckBox_fine_corsa_CW_enable->Checked());
  EXPECT_EQ(page->ComboBox_in5_pos_mis_mode->ItemIndex(), 1);  // bit 7: one shot
  EXPECT_TRUE(Writes().empty()) << "the page setting its controls from the image sends nothing";

  UiTest::Click(page->CheckBox_fine_corsa_CW_enable);
  // Bit 0 joins the stored bits: 0x90 | 0x01 = 0x91.
  EXPECT_EQ(_VC1.DriveImage[0][2266], 0x91);
  std::vector<Vc1FakeRequest> writes = Writes();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].index, 0x201B);
  EXPECT_EQ(writes[0].value, 0x91u);
  for (TPanel* p : CanFlagPanels(page)) EXPECT_EQ(p->Caption(), L"91h");
  EXPECT_EQ(page->Panel_fine_corsa_CW_enable_on_off->Caption(), L"On");

  // The contact combo of I.3 takes bit 3 only.
  link->Clear();
  UiTest::SelectComboItem(page->ComboBox_fine_corsa_CCW_volt, 1);
  // 0x91 | 0x08 = 0x99, so the limit switch bit from the click before is kept.
  EXPECT_EQ(_VC1.DriveImage[0][2266], 0x99);
  writes = Writes();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].value, 0x99u);
}

TEST_F(DigitalInputs, TheModbusLimitSwitchSetsItsBitOfTheSettingsWordAndSendsIt) {
  SetControlType(1);
  _VC1.EditRightsWord = 0x09;
  Set16(0, 466, 0);
  // Bit 9 lies in the high byte; after the click 0x0200 | 0x0001 = 0x0201 shows that the field is
  // handled as a full 16-bit word.
  Set16(0, 504, 0x0200);
  TVC1Frame_mdb_input* page = OpenMdb();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->CheckBox_fine_corsa_CW_enable->Visible());
  UiTest::Click(page->CheckBox_fine_corsa_CW_enable);
  EXPECT_EQ(Img(0, 504), 0x0201);
  const std::vector<Vc1FakeRequest> writes = Writes();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].index, 0x0414);
  EXPECT_EQ(writes[0].value, 0x0201u);
  for (TPanel* p : MdbFlagPanels(page)) EXPECT_EQ(p->Caption(), L"0201h");
}

// A refresh that sets the controls from the drive writes nothing; it takes
// only the bits the page shows.
TEST_F(DigitalInputs, ARefreshThatSetsTheControlsSendsNothing) {
  SetControlType(1);
  Set16(0, 466, 3);
  Set16(0, 504, 0);
  // The fake drive starts with the values of image 0, so the first refresh brings no change of its
  // own.
  link->LoadDriveFromImage0();
  TVC1Frame_mdb_input* page = OpenMdb();
  ASSERT_NE(page, nullptr);
  Run(VC1Frm_mdb_input::Unit(), 300);
  link->Clear();
  // The sum is 0x8251. Without bit 15 the image has to hold 0x0251, which is also what the panel
  // shows.
  link->SetDriveU16(504, 0x8000 | 0x0200 | 0x0040 | 0x0011);  // bit 15 is no setting
  Run(VC1Frm_mdb_input::Unit(), 300);
  EXPECT_TRUE(page->CheckBox_fine_corsa_CW_enable->Checked());
  EXPECT_TRUE(page->CheckBox_enable_input_reverse->Checked());
  EXPECT_EQ(page->ComboBox_fine_corsa_home_volt->ItemIndex(), 1);
  EXPECT_EQ(page->ComboBox_in5_pos_mis_mode->ItemIndex(), 1);
  EXPECT_EQ(Img(0, 504), 0x0251);
  EXPECT_EQ(page->Panel_par_inset_fine_corsa_CW->Caption(), L"0251h");
  EXPECT_TRUE(link->Writes().empty());
  // Checked besides the writes, so that a request still waiting in the queue does not go
  // unnoticed.
  EXPECT_EQ(link->QueuedCount(), 0);
}

TEST_F(DigitalInputs, ADriveChangeOfTheModbusControlTypeLaysThePageOutWithoutAReload) {
  SetControlType(1);
  Settings.UiLanguage = 0;
  Set16(0, 466, 0);
  Set16(0, 504, 0);
  link->LoadDriveFromImage0();
  TVC1Frame_mdb_input* page = OpenMdb();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->CheckBox_fine_corsa_CW_enable->Visible());
  EXPECT_TRUE(page->CheckBox_fine_corsa_CCW_enable->Visible());
  EXPECT_TRUE(page->Panel_par_inset_fine_corsa_CW->Visible());
  // With type 0 the limit switch controls are shown for this input, so its plain text panel stays
  // hidden; type 1 below turns this round.
  EXPECT_FALSE(page->Panel_input_2->Visible());
  // Only the drive is changed, not the image, so the page can learn of the new type only through
  // its refresh.
  link->SetDriveU16(466, 1);
  Run(VC1Frm_mdb_input::Unit(), 300);
  EXPECT_EQ(Img(0, 466), 1);
  for (TCheckBox* c : {page->CheckBox_fine_corsa_CW_enable, page->CheckBox_fine_corsa_CCW_enable})
    EXPECT_FALSE(c->Visible());
  EXPECT_FALSE(page->ComboBox_fine_corsa_CW_volt->Visible());
  EXPECT_FALSE(page->Panel_par_inset_fine_corsa_CW->Visible());
  for (TPanel* p : {page->Panel_input_2, page->Panel_input_3, page->Panel_input_4}) {
    EXPECT_TRUE(p->Visible());
    EXPECT_EQ(p->Caption(), L"Non Usato");
    EXPECT_EQ(Colour(p), 0x808080u);
  }
  EXPECT_EQ(page->Panel_input_5->Caption(), L"");
  // Input 5 keeps its measurement controls under type 1; only the limit switch inputs fall out of
  // use.
  EXPECT_TRUE(page->CheckBox_in5_pos_mis_enable->Visible());
  EXPECT_TRUE(page->GroupBox_dati_misura_pos->Visible());
  EXPECT_TRUE(link->Writes().empty());

  // To the positioner: the home contact is set on the page, I.4 named after the word's address.
  link->SetDriveU16(466, 3);
  Run(VC1Frm_mdb_input::Unit(), 300);
  EXPECT_TRUE(page->ComboBox_fine_corsa_home_volt->Visible());
  // Searched for as a part, because the caption carries more than the name.
  EXPECT_NE(std::wstring(page->Panel_input_4->Caption()).find(L"Fine Corsa Home"), std::wstring::npos);
  EXPECT_EQ(page->Panel_input_1->Caption(), L"Posizione - Input 1");
}

TEST_F(DigitalInputs, UnderIoTorqueControlOnlyThePowerInputIsSet) {
  SetControlType(0);
  Settings.UiLanguage = 0;
  // Under I/O control the type is read from offset 118, not from 466 as under Modbus.
  Set16(0, 118, 1);
  TVC1Frame_mdb_input* page = OpenMdb();
  ASSERT_NE(page, nullptr);
  const std::pair<TPanel*, const wchar_t*> rows[] = {{page->Panel_input_0, L"Power On/Off"},
                                                    {page->Panel_input_1, L"Abilita Riferimento"},
                                                    {page->Panel_input_2, L"Non Usato"},
                                                    {page->Panel_input_3, L"Non Usato"},
                                                    {page->Panel_input_4, L"Non Usato"},
                                                    {page->Panel_input_5, L"Reset Allarmi"}};
  for (const auto& [panel, text] : rows) {
    EXPECT_EQ(panel->Caption(), text);
    // The colour follows from the text: grey for an unused input, black (0) for one with a
    // function.
    EXPECT_EQ(Colour(panel), std::wstring(text) == L"Non Usato" ? 0x808080u : 0u) << text;
  }
  EXPECT_TRUE(page->Panel_modo_input_power->Visible());
  // None of the settings for limit switches, input reversal and position measurement may show
  // here.
  for (TControl* c : std::initializer_list<TControl*>{
           page->CheckBox_fine_corsa_CW_enable, page->CheckBox_fine_corsa_CCW_enable,
           page->CheckBox_enable_input_reverse, page->ComboBox_fine_corsa_home_volt, page->CheckBox_in5_pos_mis_enable, page->GroupBox_dati_misura_pos,
           page->Panel_in5_pos_mis_mode_set})
    EXPECT_FALSE(c->Visible());
  EXPECT_EQ(page->ComboBox_modo_input_power->Items->Strings[0](), L"Fronte salita");

  // An I/O control type beyond the table: every input unused, nothing read outside it.
  VC1Frm_mdb_input::Unit().PageDestroy(0);
  // The type is changed while no page exists, so the new page is laid out with 7 from the start.
  // The old frame pointer is no longer valid after PageDestroy and is fetched again below.
  Set16(0, 118, 7);
  page = OpenMdb();
  for (TPanel* p : {page->Panel_input_0, page->Panel_input_1, page->Panel_input_5})
    EXPECT_EQ(p->Caption(), L"Non Usato");
}

TEST_F(DigitalInputs, LatchedPositionsJoinTheirTwoRegistersAndTheCiA402ObjectsShowAsRead) {
  SetControlType(1);
  Set16(0, 466, 0);
  link->LoadDriveFromImage0();
  // High register first: 0x0001 and 0x86A0 join to 0x000186A0, which is 100000.
  link->Objects[{0x041D, 0}] = {0x00, 0x01};
  link->Objects[{0x041E, 0}] = {0x86, 0xA0};
  link->Objects[{0x041F, 0}] = {0xFF, 0xFF};
  // 0xFFFF and 0xFFFE join to 0xFFFFFFFE, read as signed: -2. Joining them unsigned would show
  // 4294967294.
  link->Objects[{0x0420, 0}] = {0xFF, 0xFE};
  TVC1Frame_mdb_input* page = OpenMdb();
  ASSERT_NE(page, nullptr);
  Run(VC1Frm_mdb_input::Unit(), 300);
  EXPECT_EQ(page->Panel_pos_cmp_mis1_dat->Caption(), L"100000");
  EXPECT_EQ(page->Panel_pos_cmp_mis2_dat->Caption(), L"-2");
  // Polled as two registers each, in the list's order.
  const std::vector<Vc1FakeRequest> lists = link->ReadLists();
  ASSERT_FALSE(lists.empty());
  const std::vector<std::pair<uint16_t, uint8_t>> keys = {{0x0401, 0}, {0x0414, 0}, {0x041D, 0}, {0x041E, 0},
                                                           {0x041F, 0}, {0x0420, 0}, {0x0421, 0}, {0x0422, 0}};
  // The vectors are compared element by element, so a changed order of the polled keys fails too,
  // not just a missing key.
  EXPECT_EQ(lists.back().keys, keys);
  VC1Frm_mdb_input::Unit().PageDestroy(0);

  SetControlType(2);
  // Under CANopen one object holds all four bytes, most significant first, so nothing has to be
  // joined: the same 100000, and 0xFFFFFFF6 below is -10.
  link->Objects[{0x2052, 0}] = {0x00, 0x01, 0x86, 0xA0};
  link->Objects[{0x2054, 0}] = {0xFF, 0xFF, 0xFF, 0xF6};
  link->SetDriveU32(2232, 0x0003001F);
  VC1Frm_CanDS402_input::Unit().PageCreate(0, host);
  TVC1Frame_CanDS402_input* can = VC1Frame_CanDS402_input(0);
  ASSERT_NE(can, nullptr);
  Run(VC1Frm_CanDS402_input::Unit(), 300);
  EXPECT_EQ(can->Panel_pos_cmp_mis1_dat->Caption(), L"100000");
  EXPECT_EQ(can->Panel_pos_delta_mis_dat->Caption(), L"-10");
  // Shown with all eight digits, leading zeros included.
  EXPECT_EQ(can->Panel_can_digital_inputs_dat->Caption(), L"0003001Fh");
  EXPECT_EQ(can->Panel_can_digital_inputs_str->Caption(), L"Input digitali");
}

TEST_F(DigitalInputs, TheOfflineInstanceShowsNoLatchedPositionsPollsNothingAndSendsNothing) {
  SetControlType(2);
  _VxCm.CurrentViewIndex = 1;
  SetByte(1, 2266, 0x00);
  VC1Frm_CanDS402_input::Unit().PageCreate(1, host);
  TVC1Frame_CanDS402_input* page = VC1Frame_CanDS402_input(1);
  ASSERT_NE(page, nullptr);
  for (TPanel* p : {page->Panel_pos_cmp_mis1_dat, page->Panel_pos_cmp_mis2_dat, page->Panel_pos_delta_mis_dat,
                    page->Panel_can_digital_inputs_dat})
    EXPECT_EQ(p->Caption(), L"-----");
  EXPECT_FALSE(page->Timer_com->Enabled());
  // Enabled by hand, so that the click does not depend on the edit rights, which this test does
  // not set.
  page->CheckBox_in5_pos_mis_enable->Enabled = true;
  UiTest::Click(page->CheckBox_in5_pos_mis_enable);
  // Bit 5 alone, in image 1: the choice is stored for the offline view although nothing may be
  // sent.
  EXPECT_EQ(_VC1.DriveImage[1][2266], 0x20);
  // Pumped before the check, to give a request held back until then the chance to appear.
  link->Pump();
  EXPECT_TRUE(link->Requests().empty());
}

// This test sets no language itself, so the expected texts depend on the one the fixture leaves.
TEST_F(DigitalInputs, TheCiA402RowsNameTheirFunctionsAndTheSettingsAddress) {
  SetControlType(2);
  _VC1.EditRightsWord = 0x09;
  VC1Frm_CanDS402_input::Unit().PageCreate(0, host);
  TVC1Frame_CanDS402_input* page = VC1Frame_CanDS402_input(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Panel_input_0->Caption(), L"Nullo/Off");
  EXPECT_EQ(Colour(page->Panel_input_0), 0x808080u);
  EXPECT_EQ(page->Panel_input_1->Caption(), L"Position - Input 1");
  const std::wstring cw = page->CheckBox_fine_corsa_CW_enable->Caption();
  // 201B is the object the settings byte is sent to, the index 0x201B in the write of the limit
  // switch test.
  EXPECT_NE(cw.find(L"201B"), std::wstring::npos) << cw;
  EXPECT_NE(cw.find(L"Limit Switch CW"), std::wstring::npos) << cw;
  EXPECT_NE(std::wstring(page->Panel_input_4->Caption()).find(L"Home Switch"), std::wstring::npos);
  EXPECT_NE(std::wstring(page->Panel_pos_cmp_mis1_str->Caption()).find(L"Initial position"), std::wstring::npos);
  EXPECT_EQ(page->ComboBox_fine_corsa_CW_volt->Items->Strings[1](), L"Contact 24 V");
  EXPECT_TRUE(page->CheckBox_fine_corsa_CW_enable->Enabled());
}

}  // namespace
