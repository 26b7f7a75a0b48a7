// The inputs pages of the Modbus, Profibus and Profinet sources: the
// functions and levels they write (and in which order), what they take
// back from the drive, the rows each drive model shows, the list each
// polls and what the offline view does.
#include <algorithm>

#include "PageFixture.h"
#include "core/DictFields.h"
#include "vc2/main/logic/Vc2InputRules.h"

using namespace pagetest;

namespace {

constexpr uint32_t kMdbCode[11] = {6414, 6416, 6418, 6420, 6422, 6424, 6426, 6428, 6432, 6434, 6436};

// The image offsets of the writes, in order.
std::vector<uint32_t> Places(const std::vector<FakeRequest>& writes) {
  std::vector<uint32_t> out;
  for (const FakeRequest& w : writes) out.push_back(w.place);
  return out;
}

class MdbInputPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    SetControlSource(1);
  }
  TVC2Frame_mdb_input* Open(uint8_t view = 0) {
    auto& unit = Vc2frm_mdb_input::Unit();
    unit.PageCreate(view, host);
    unit.PageState(0x09);
    return VC2Frame_mdb_input(view);
  }
  void Choose(TVC2Frame_mdb_input* page, unsigned k, int code) {
    page->FunctionCombos[k]->ItemIndex = code;
    page->ComboBox_inputChange(k);
  }
};

TEST_F(MdbInputPageTest, PowerFunctionsClearTheirOverlapsInTheRuleOrderBeforeTheChangedInput) {
  // I.0 "Power/Operat." and I.5 "Switch On": choosing "Switch On" on I.3
  // clears code 1 first (I.5), then 5, then 4 (I.0).
  SetLive(kMdbCode[0], 4);
  SetLive(kMdbCode[5], 1);
  SetLive(kMdbCode[2], 3);
  auto* page = Open();
  ASSERT_NE(page, nullptr);
  link->Clear();
  Choose(page, 3, 1);
  EXPECT_EQ(Places(Writes()), (std::vector<uint32_t>{kMdbCode[5], kMdbCode[0], kMdbCode[3]}));
  EXPECT_EQ(Img(0, kMdbCode[5]), 0);
  EXPECT_EQ(Img(0, kMdbCode[0]), 0);
  EXPECT_EQ(Img(0, kMdbCode[3]), 1);
  EXPECT_EQ(Img(0, kMdbCode[2]), 3);  // "Fault reset" does not overlap "Switch On"
  EXPECT_EQ(page->FunctionCombos[5]->ItemIndex, 0);
  EXPECT_EQ(page->FunctionCombos[0]->ItemIndex, 0);
  EXPECT_EQ(page->Panel_input[3]->Caption(), L" Switch On");
  EXPECT_EQ(page->Panel_input[5]->Caption(), L" -----");

  // The table of the other power rules: what each new code leaves.
  struct Case {
    uint16_t code;
    std::vector<uint16_t> cleared;
  } cases[] = {{2, {2, 5, 4}}, {3, {3, 5}}, {4, {4, 1, 2, 5}}, {5, {5, 1, 2, 4, 3}}, {7, {7}}};
  for (const Case& c : cases) {
    // Inputs 0..5 hold codes 1..5 and 7; I.6 gets the new code.
    const uint16_t held[6] = {1, 2, 3, 4, 5, 7};
    for (unsigned i = 0; i < 6; ++i) SetImg(0, kMdbCode[i], held[i]);
    SetImg(0, kMdbCode[6], 0);
    Vc2frm_mdb_input::Unit().PageLoad(0);
    link->Clear();
    Choose(page, 6, c.code);
    std::vector<uint32_t> want;
    for (uint16_t x : c.cleared)
      for (unsigned i = 0; i < 6; ++i)
        if (held[i] == x) want.push_back(kMdbCode[i]);
    want.push_back(kMdbCode[6]);
    EXPECT_EQ(Places(Writes()), want) << "code " << c.code;
  }
}

TEST_F(MdbInputPageTest, SelectStartStaysOnSixInputsAtMost) {
  // Six inputs hold "Selec./Start": a seventh turns the sixth found into
  // "Null-Off".
  for (unsigned i : {0u, 1u, 2u, 3u, 4u, 5u}) SetLive(kMdbCode[i], 32);
  // The drive runs the positioner with the table started by inputs, where
  // the function is valid.
  _VC2.Status.Byte3 = 3;
  SetLive(1788, 4);
  auto* page = Open();
  link->Clear();
  Choose(page, 7, 32);
  EXPECT_EQ(Places(Writes()), (std::vector<uint32_t>{kMdbCode[5], kMdbCode[7]}));
  EXPECT_EQ(Img(0, kMdbCode[4]), 32);
  EXPECT_EQ(Img(0, kMdbCode[5]), 0);
  // The state panels count the inputs with the function.
  EXPECT_EQ(page->Panel_input[0]->Caption(), L" Selec./Start: Bit0/In0");
  EXPECT_EQ(page->Panel_input[7]->Caption(), L" Selec./Start: Bit5/In5");
}

TEST_F(MdbInputPageTest, FieldbusIoSelectOnAnInputWithoutABusFieldSendsNothingForIt) {
  // Under Modbus the selection pairs with the CANopen-profile bytes, which
  // exist for I.0, I.1, I.5, I.6 and I.7 only: on I.3 nothing is written
  // for them (no placeholder write).
  auto* page = Open();
  link->Clear();
  Choose(page, 3, 34);
  const auto writes = Writes();
  EXPECT_EQ(Places(writes), (std::vector<uint32_t>{148, 158, kMdbCode[3]}));
  EXPECT_EQ(Img(0, 148), 25);
  EXPECT_EQ(Img(0, kMdbCode[3]), 34);
  // Leaving it clears the digital input's selection first.
  link->Clear();
  Choose(page, 3, 9);
  EXPECT_EQ(Places(Writes()), (std::vector<uint32_t>{148, kMdbCode[3]}));
  EXPECT_EQ(Img(0, 148), 0);
}

TEST_F(MdbInputPageTest, LevelOfAFieldbusIoInputIsMirroredOnlyOnTheBusInputs) {
  SetLive(kMdbCode[2], 34);
  SetLive(kMdbCode[1], 34);
  auto* page = Open();
  link->Clear();
  page->ComboBox_input_polarity[2]->ItemIndex = 1;
  page->ComboBox_input_polarityChange(2);
  EXPECT_EQ(Places(Writes()), (std::vector<uint32_t>{6430}));
  EXPECT_EQ(Img(0, 6430), 0x0004);
  link->Clear();
  page->ComboBox_input_polarity[1]->ItemIndex = 1;
  page->ComboBox_input_polarityChange(1);
  // The digital input's level, the CANopen-profile flag of I.1, the word.
  EXPECT_EQ(Places(Writes()), (std::vector<uint32_t>{158, 7202, 6430}));
  EXPECT_EQ(Img(0, 6430), 0x0006);
}

TEST_F(MdbInputPageTest, ModelsShowTheirRowsAndPollTheirList) {
  struct Case {
    unsigned model;
    bool rows8to10, an3, adc3, option;
    uint16_t listCount;
  } cases[] = {{0, false, false, false, false, 20},
               {1, false, false, false, true, 20},
               {2, true, true, true, false, 24},
               {3, true, true, true, false, 24}};
  for (const Case& c : cases) {
    SetModel(c.model);
    auto& unit = Vc2frm_mdb_input::Unit();
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    for (unsigned k = 8; k < 11; ++k) EXPECT_EQ(page->Panel_In[k]->Visible(), c.rows8to10) << c.model;
    EXPECT_EQ(page->Panel_set_input_an[2]->Visible(), c.an3) << c.model;
    EXPECT_EQ(page->Panel_adc_str[2]->Visible(), c.adc3) << c.model;
    EXPECT_EQ(page->Panel_set_bsk_out2_analog2->Visible(), c.option) << c.model;
    link->Clear();
    Run(unit, 200);
    const auto lists = link->ReadLists();
    ASSERT_FALSE(lists.empty()) << c.model;
    Vc2WatchList& want = c.model >= 2 ? Vc2frm_mdb_input::LongList() : Vc2frm_mdb_input::ShortList();
    EXPECT_EQ(want.Count(), c.listCount);
    EXPECT_EQ(page->PolledList(), &want) << c.model;
    unit.PageDestroy(0);
  }
}

TEST_F(MdbInputPageTest, CodeColumnHasTwoDigitsUpToNine) {
  EXPECT_EQ(Vc2BusInputCodeText(0), L"[00]");
  EXPECT_EQ(Vc2BusInputCodeText(9), L"[09]");
  EXPECT_EQ(Vc2BusInputCodeText(10), L"[10]");
  EXPECT_EQ(Vc2BusInputCodeText(42), L"[42]");
  auto* page = Open();
  EXPECT_EQ(page->FunctionCombos[0]->Items->GetCount(), 43);
  // Every item draws without touching a row past the table.
  page->FunctionCombos[0]->DroppedDown = true;
  form->Repaint();
  UiTest::ProcessMessagesFor(20);
  page->FunctionCombos[0]->DroppedDown = false;
}

TEST_F(MdbInputPageTest, ACodeBeyondTheTableDrawsHyphensAndSelectsNothing) {
  SetLive(kMdbCode[4], 50);
  auto* page = Open();
  EXPECT_EQ(page->FunctionCombos[4]->ItemIndex, -1);
  EXPECT_EQ(page->Panel_input[4]->Caption(), L" -----");
  // The same when the drive reports it later.
  link->SetReadBackU16(kMdbCode[2], 50);
  link->SetDriveU16(kMdbCode[2], 50);
  Run(Vc2frm_mdb_input::Unit(), 200);
  EXPECT_EQ(Img(0, kMdbCode[2]), 50);
  EXPECT_EQ(page->FunctionCombos[2]->ItemIndex, -1);
  EXPECT_EQ(page->Panel_input[2]->Caption(), L" -----");
}

TEST_F(MdbInputPageTest, TakesTheDrivesCodesAndLevelsButNotTheOtherBitsOfTheSettingWord) {
  auto* page = Open();
  auto& unit = Vc2frm_mdb_input::Unit();
  link->SetDriveU16(kMdbCode[7], 6);
  link->SetDriveU16(6430, 0x0081);
  link->SetDriveU16(1466, 0x0041);  // only bit 6 is this page's
  uint16_t in = 0x00A5;
  link->SetDrive(DictPlace(Vc2Fields::kDigitalInput_Live760), &in, 2);
  uint32_t speed = 12345;
  link->SetDrive(DictPlace(Vc2Fields::kInputSpeedMeasured), &speed, 4);
  int16_t adc = -12;
  link->SetDrive(DictPlace(Vc2Fields::kADC212bits), &adc, 2);
  Run(unit, 300);
  EXPECT_EQ(Img(0, kMdbCode[7]), 6);
  EXPECT_EQ(page->FunctionCombos[7]->ItemIndex, 6);
  EXPECT_EQ(page->Panel_input[7]->Caption(), L" Halt");
  EXPECT_EQ(page->ComboBox_input_polarity[0]->ItemIndex, 1);
  EXPECT_EQ(page->ComboBox_input_polarity[7]->ItemIndex, 1);
  EXPECT_EQ(page->ComboBox_input_polarity[1]->ItemIndex, 0);
  EXPECT_EQ(Img(0, 1466), 0x0040);
  // The live values have Modbus registers of our own numbering only: the
  // link leaves them out of the list, and the panels keep what they show.
  for (uint16_t i = 16; i < 24; ++i) EXPECT_TRUE(Vc2frm_mdb_input::LongList().LeftOut(i)) << i;
  for (uint16_t i = 0; i < 16; ++i) EXPECT_FALSE(Vc2frm_mdb_input::LongList().LeftOut(i)) << i;
  // Nothing of this was written back.
  EXPECT_TRUE(Writes().empty());
}

TEST_F(MdbInputPageTest, OfflineViewEditsImageOneOnlyAndShowsHyphens) {
  SetImg(1, kMdbCode[0], 4);
  auto* page = Open(1);
  ASSERT_NE(page, nullptr);
  link->Clear();
  Choose(page, 2, 1);
  page->ComboBox_input_polarity[2]->ItemIndex = 1;
  page->ComboBox_input_polarityChange(2);
  EXPECT_EQ(Img(1, kMdbCode[0]), 0);
  EXPECT_EQ(Img(1, kMdbCode[2]), 1);
  EXPECT_EQ(Img(1, 6430), 0x0004);
  EXPECT_EQ(Img(0, kMdbCode[2]), 0);
  EXPECT_TRUE(Writes().empty());
  for (TPanel* p : {page->Panel_digital_inputs_dat, page->Panel_adc_dat[0], page->Panel_input_vel_mis_rpm_dat,
                    page->Panel_pos_delta_mis_dat})
    EXPECT_EQ(p->Caption(), L"-----");
}

TEST_F(MdbInputPageTest, ShowFunctionNamesRedrawsAfterTheControlTypeChanges) {
  SetLive(kMdbCode[1], 35);  // "Reverse speed": valid only in class 0
  _VC2.Status.Byte3 = 0;      // the drive's mode: speed
  auto* page = Open();
  EXPECT_EQ(page->Panel_input[1]->Caption(), L" Reverse speed");
  _VC2.Status.Byte3 = 1;      // torque
  MdbShowInputFunctionNames(nullptr, 0);
  EXPECT_EQ(page->Panel_input[1]->Caption(), L" -----");
  // No instance of view 1: nothing happens.
  MdbShowInputFunctionNames(nullptr, 1);
}

}  // namespace
