// The inputs pages of the Modbus, Profibus and Profinet sources: the
// functions and levels they write (and in which order), what they take
// back from the drive, the rows each drive model shows, the list each
// polls and what the offline view does.
#include <algorithm>
#include <functional>

#include "InputsPageFixture.h"
#include "core/DictFields.h"
#include "vc2/main/logic/Vc2InputRules.h"

using namespace pagetest;

namespace {

constexpr uint32_t kMdbCode[11] = {6414, 6416, 6418, 6420, 6422, 6424, 6426, 6428, 6432, 6434, 6436};

class MdbInputPageTest : public InputsPageTest<TVC2Frame_mdb_input, Vc2frm_mdb_input::Unit, 1> {
 protected:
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
    PageWatchList& want = c.model >= 2 ? Vc2frm_mdb_input::LongList() : Vc2frm_mdb_input::ShortList();
    EXPECT_EQ(want.Count(), c.listCount);
    EXPECT_EQ(page->PolledList(), &want) << c.model;
    unit.PageDestroy(0);
  }
}

TEST_F(MdbInputPageTest, CodeColumnHasTwoDigitsUpToNine) {
  EXPECT_EQ(BusInputCodeText(0), L"[00]");
  EXPECT_EQ(BusInputCodeText(9), L"[09]");
  EXPECT_EQ(BusInputCodeText(10), L"[10]");
  EXPECT_EQ(BusInputCodeText(42), L"[42]");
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
  // link leaves them out of the list, and the panels show hyphens...
  for (uint16_t i = 16; i < 24; ++i) EXPECT_TRUE(Vc2frm_mdb_input::LongList().LeftOut(i)) << i;
  for (uint16_t i = 0; i < 16; ++i) EXPECT_FALSE(Vc2frm_mdb_input::LongList().LeftOut(i)) << i;
  EXPECT_EQ(page->Panel_adc_dat[1]->Caption(), L"-----");
  // ...except the input word, which the drive's status record carries.
  DriveStatusRecord status{};
  status.Bytes24[2] = 0x34;
  status.Bytes24[3] = 0x12;
  link->SetStatus(status);
  Run(unit, 30);
  EXPECT_EQ(page->Panel_digital_inputs_dat->Caption(), L"1234h");
  link->SetNormalCom(false);
  Run(unit, 30);
  EXPECT_EQ(page->Panel_digital_inputs_dat->Caption(), L"-----");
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

// ---- Profibus inputs page -------------------------------------------------------------

constexpr uint32_t kPbInputs = 7892;
constexpr uint32_t kFlags2 = 1466;

using PrfBusInputPageTest = InputsPageTest<TVC2Frame_PrfBus_input, Vc2frm_PrfBus_input::Unit, 5>;

TEST_F(PrfBusInputPageTest, EachRoleWritesItsOwnBitOfTheSettingWord) {
  // Bit 5 belongs to the control options page and stays as the drive has it.
  SetLive(kPbInputs, 0x0020);
  auto* page = Open();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Panel_input_0->Caption(), L"Null/Off");
  EXPECT_EQ(page->Panel_input_5->Caption(), L"Null/Off");
  struct Step {
    std::function<void()> act;
    uint16_t word;
  } steps[] = {
      {[&] { UiTest::Click(page->CheckBox_fine_corsa_CW_enable); }, 0x0021},
      {[&] { UiTest::SelectComboItem(page->ComboBox_fine_corsa_CW_volt, 1); }, 0x0025},
      {[&] { UiTest::Click(page->CheckBox_fine_corsa_CCW_enable); }, 0x0027},
      {[&] { UiTest::SelectComboItem(page->ComboBox_fine_corsa_CCW_volt, 1); }, 0x002F},
      {[&] { UiTest::SelectComboItem(page->ComboBox_fine_corsa_home_volt, 1); }, 0x003F},
      {[&] { UiTest::SelectComboItem(page->ComboBox_fine_corsa_CW_volt, 0); }, 0x003B},
  };
  for (const Step& st : steps) {
    link->Clear();
    st.act();
    EXPECT_EQ(Img(0, kPbInputs), st.word);
    const auto w = Writes();
    ASSERT_EQ(w.size(), 1u) << std::hex << st.word;
    EXPECT_EQ(w[0].place, kPbInputs);
    EXPECT_EQ(w[0].value & 0xFFFF, st.word);
    // Every flag panel of the word shows it whole.
    for (TPanel* p : {page->Panel_par_inset_fine_corsa_CW, page->Panel_par_inset_fine_corsa_CCW,
                      page->Panel_par_inset_fine_corsa_home})
      EXPECT_EQ(p->Caption(), PageHexWord(st.word));
  }
  EXPECT_EQ(page->Panel_fine_corsa_CW_enable_on_off->Caption(), L"On");
}

TEST_F(PrfBusInputPageTest, TheDriveReachesOnlyBitsZeroToFour) {
  SetLive(kPbInputs, 0x0000);
  auto* page = Open();
  auto& unit = Vc2frm_PrfBus_input::Unit();
  Run(unit, 200);
  // Bit 6 changes alone: the page leaves it to its owner.
  link->SetDriveU16(kPbInputs, 0x0040);
  Run(unit, 300);
  EXPECT_EQ(Img(0, kPbInputs), 0x0000);
  // Bits 0 and 2 (CW enabled, active high) come with it.
  link->SetDriveU16(kPbInputs, 0x0045);
  Run(unit, 300);
  EXPECT_EQ(Img(0, kPbInputs), 0x0005);
  EXPECT_TRUE(page->CheckBox_fine_corsa_CW_enable->Checked);
  EXPECT_EQ(page->ComboBox_fine_corsa_CW_volt->ItemIndex, 1);
  EXPECT_EQ(page->ComboBox_fine_corsa_CCW_volt->ItemIndex, 0);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(PrfBusInputPageTest, ThePanelOfI4FollowsTheRightsOfTheSettingWord) {
  auto* page = Open();
  ASSERT_TRUE(page->Panel_input_4->Enabled());
  ASSERT_TRUE(page->ComboBox_fine_corsa_CW_volt->Enabled());
  // Without edit rights the word's controls and the I.4 panel go grey together.
  _VxCm.EditRightsWord = 0;
  Vc2frm_PrfBus_input::Unit().PageState(0);
  EXPECT_FALSE(page->ComboBox_fine_corsa_CW_volt->Enabled());
  EXPECT_FALSE(page->Panel_input_4->Enabled());
  _VxCm.EditRightsWord = 0x09;
  Vc2frm_PrfBus_input::Unit().PageState(0x09);
  EXPECT_TRUE(page->Panel_input_4->Enabled());
}

TEST_F(PrfBusInputPageTest, OnlyModelOneShowsTheOutput2OptionAndItWritesBitSixOnly) {
  for (unsigned model : {0u, 1u, 2u, 3u}) {
    SetModel(model);
    SetLive(kFlags2, 0x0401);
    auto* page = Open();
    EXPECT_EQ(page->Panel_set_bsk_out2_analog2->Visible(), model == 1) << model;
    if (model == 1) {
      EXPECT_EQ(page->ComboBox_set_bsk_out2_analog2->Items->Strings[1], L"Output2");
      EXPECT_GT(page->Panel_adcx->GetTop(), page->Panel_set_bsk_out2_analog2->GetTop());
      link->Clear();
      UiTest::SelectComboItem(page->ComboBox_set_bsk_out2_analog2, 1);
      EXPECT_EQ(Img(0, kFlags2), 0x0441);
      const auto w = Writes();
      ASSERT_EQ(w.size(), 1u);
      EXPECT_EQ(w[0].place, kFlags2);
      EXPECT_EQ(page->Panel_var_flg_set_bsk_out2_analog2->Caption(), L"0441h");
    }
    Vc2frm_PrfBus_input::Unit().PageDestroy(0);
  }
}

TEST_F(PrfBusInputPageTest, OfflineViewEditsImageOneAndShowsHyphens) {
  SetImg(1, kPbInputs, 0x0000);
  auto* page = Open(1);
  ASSERT_NE(page, nullptr);
  link->Clear();
  UiTest::SelectComboItem(page->ComboBox_fine_corsa_home_volt, 1);
  EXPECT_EQ(Img(1, kPbInputs), 0x0010);
  EXPECT_EQ(Img(0, kPbInputs), 0x0000);
  EXPECT_TRUE(Writes().empty());
  for (TPanel* p :
       {page->Panel_digital_inputs_dat, page->Panel_adc_dat[0], page->Panel_adc_dat[1], page->Panel_adc_dat[2]})
    EXPECT_EQ(p->Caption(), L"-----");
}

// ---- Profinet inputs page -------------------------------------------------------------

constexpr uint32_t kPnFunction[5] = {7381, 7382, 7383, 7878, 7879};  // I.0, I.1, I.5, I.6, I.7
constexpr uint32_t kPnLevels = 7378;
constexpr uint32_t kPnSettings = 7380;  // one byte

class PrfNetInputPageTest : public InputsPageTest<TVC2Frame_PrfNet_input, Vc2frm_PrfNet_input::Unit, 4> {
 protected:
  void Choose(TVC2Frame_PrfNet_input* page, unsigned entry, int code) {
    page->InputSetCombos[entry]->ItemIndex = code;
    page->ComboBox_input_setChange(entry);
  }
};

TEST_F(PrfNetInputPageTest, EachModelListsTheProbeCodesOnItsOwnInputsAndPollsItsList) {
  struct Case {
    unsigned model;
    bool probe[5];  // I.0, I.1, I.5, I.6, I.7
    bool rows67;
    uint16_t listCount;
  } cases[] = {{0, {false, true, true, false, false}, false, 13},
               {1, {false, true, true, false, false}, false, 13},
               {2, {false, false, false, true, true}, true, 16},
               {3, {false, false, false, true, true}, true, 16}};
  for (const Case& c : cases) {
    SetModel(c.model);
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Panel_In[6]->Visible(), c.rows67) << c.model;
    EXPECT_EQ(page->Panel_In[7]->Visible(), c.rows67) << c.model;
    EXPECT_EQ(page->Panel_adc_str[2]->Visible(), c.rows67) << c.model;
    EXPECT_EQ(page->Panel_set_bsk_out2_analog2->Visible(), c.model == 1) << c.model;
    for (unsigned e = 0; e < 5; ++e) {
      TComboBox* combo = page->InputSetCombos[e];
      if (!c.rows67 && e >= 3) {
        EXPECT_EQ(combo->Items->GetCount(), 0);
        continue;
      }
      ASSERT_EQ(combo->Items->GetCount(), 10) << c.model << " entry " << e;
      EXPECT_EQ(combo->Items->Strings[3], c.probe[e] ? L"3)Touch probe 1" : L"3)Reserved1") << c.model << " " << e;
      EXPECT_EQ(combo->Items->Strings[9], c.probe[e] ? L"9)Input zero mark" : L"9)Reserved3") << c.model << " " << e;
      EXPECT_EQ(combo->Items->Strings[6], L"6)FielBus/IO selection");
    }
    auto& unit = Vc2frm_PrfNet_input::Unit();
    PageWatchList& want = c.model >= 2 ? Vc2frm_PrfNet_input::LongList() : Vc2frm_PrfNet_input::ShortList();
    EXPECT_EQ(want.Count(), c.listCount);
    EXPECT_EQ(page->PolledList(), &want);
    unit.PageDestroy(0);
  }
}

TEST_F(PrfNetInputPageTest, FieldbusIoOnI1TakesItFromI0ThenAssignsTheInputThenSendsTheByte) {
  // I.0 holds the selection (and so does its digital input); I.1 is active high.
  SetLiveByte(kPnFunction[0], 6);
  SetLive(142, 25);
  SetLive(kPnLevels, 0x0002);
  auto* page = Open();
  link->Clear();
  Choose(page, 1, 6);
  EXPECT_EQ(Places(Writes()), (std::vector<uint32_t>{kPnFunction[0], 142, 144, 158, kPnFunction[1]}));
  EXPECT_EQ(_VC2.DriveImage[0][kPnFunction[0]], 0);
  EXPECT_EQ(page->InputSetCombos[0]->ItemIndex, 0);
  EXPECT_EQ(_VC2.DriveImage[0][kPnFunction[1]], 6);
  EXPECT_EQ(Img(0, 142), 0);
  EXPECT_EQ(Img(0, 144), 25);
  EXPECT_EQ(Img(0, 158) & 0x0002, 0x0002);  // I.1's level

  // Leaving code 6 on I.1 clears the digital input's selection first.
  link->Clear();
  Choose(page, 1, 2);
  EXPECT_EQ(Places(Writes()), (std::vector<uint32_t>{144, kPnFunction[1]}));
  EXPECT_EQ(Img(0, 144), 0);
}

TEST_F(PrfNetInputPageTest, DuplicatesGoExceptTheReservedCodesOnTheInputsThatReserveThem) {
  struct Case {
    unsigned model;
    uint8_t held[5];
    unsigned entry;
    uint8_t code;
    std::vector<uint32_t> writes;
  } cases[] = {
      // Model 2: I.0, I.1, I.5 reserve 3, 4 and 9.
      {2, {3, 3, 0, 0, 0}, 2, 3, {kPnFunction[2]}},
      {2, {0, 0, 0, 3, 0}, 4, 3, {kPnFunction[3], kPnFunction[4]}},
      {2, {2, 0, 2, 0, 2}, 1, 2, {kPnFunction[0], kPnFunction[2], kPnFunction[4], kPnFunction[1]}},
      // Model 0: only I.0 reserves them; I.6 and I.7 are not examined.
      {0, {3, 3, 0, 2, 0}, 2, 3, {kPnFunction[1], kPnFunction[2]}},
      {0, {0, 2, 0, 2, 0}, 0, 2, {kPnFunction[1], kPnFunction[0]}},
      // The handler does not compare with the old code: the byte goes again.
      {2, {5, 0, 0, 0, 0}, 0, 5, {kPnFunction[0]}},
  };
  for (const Case& c : cases) {
    SetModel(c.model);
    for (unsigned e = 0; e < 5; ++e) SetLiveByte(kPnFunction[e], c.held[e]);
    auto* page = Open();
    link->Clear();
    Choose(page, c.entry, c.code);
    EXPECT_EQ(Places(Writes()), c.writes) << "model " << c.model << " entry " << c.entry;
    Vc2frm_PrfNet_input::Unit().PageDestroy(0);
  }
}

TEST_F(PrfNetInputPageTest, SettingBitsWriteTheByteAndOnlyI5CarriesTheFieldbusIoLevel) {
  // I.5 holds the selection; the byte after the settings (I.0's function)
  // must not change.
  SetLiveByte(kPnSettings, 0x00);
  SetLiveByte(kPnFunction[0], 5);
  SetLiveByte(kPnFunction[2], 6);
  auto* page = Open();
  struct Step {
    std::function<void()> act;
    uint8_t byte;
    std::vector<uint32_t> writes;
  } steps[] = {
      {[&] { UiTest::Click(page->CheckBox_fine_corsa_CW_enable); }, 0x01, {kPnSettings}},
      {[&] { UiTest::SelectComboItem(page->ComboBox_fine_corsa_CW_volt, 1); }, 0x03, {kPnSettings}},
      {[&] { UiTest::Click(page->CheckBox_fine_corsa_CCW_enable); }, 0x07, {kPnSettings}},
      {[&] { UiTest::SelectComboItem(page->ComboBox_fine_corsa_CCW_volt, 1); }, 0x0F, {kPnSettings}},
      {[&] { UiTest::SelectComboItem(page->ComboBox_fine_corsa_home_volt, 1); }, 0x1F, {kPnSettings}},
      {[&] { UiTest::Click(page->CheckBox_in5_pos_mis_enable); }, 0x3F, {kPnSettings}},
      // I.5's level also goes to the digital input of the selection.
      {[&] { UiTest::SelectComboItem(page->ComboBox_in5_pos_mis_volt, 1); }, 0x7F, {158, kPnSettings}},
      {[&] { UiTest::SelectComboItem(page->ComboBox_in5_pos_mis_mode, 1); }, 0xFF, {kPnSettings}},
  };
  for (const Step& st : steps) {
    link->Clear();
    st.act();
    EXPECT_EQ(_VC2.DriveImage[0][kPnSettings], st.byte);
    const auto w = Writes();
    EXPECT_EQ(Places(w), st.writes) << std::hex << int(st.byte);
    ASSERT_FALSE(w.empty());
    EXPECT_EQ(w.back().value & 0xFF, st.byte);
    EXPECT_EQ(page->Panel_inx_pos_mis_mode_dat->Caption(), PageHexWord(st.byte).substr(2));
  }
  EXPECT_EQ(_VC2.DriveImage[0][kPnFunction[0]], 5);
  EXPECT_EQ(Img(0, 158) & 0x0020, 0x0020);
}

TEST_F(PrfNetInputPageTest, LevelOfAConfigurableInputFollowsItsFieldbusIoSelection) {
  SetLiveByte(kPnFunction[3], 6);  // I.6
  SetLive(kPnLevels, 0x0000);
  auto* page = Open();
  link->Clear();
  page->ComboBox_input_polarity[3]->ItemIndex = 1;
  page->ComboBox_input_polarityChange(3);
  EXPECT_EQ(Places(Writes()), (std::vector<uint32_t>{158, kPnLevels}));
  EXPECT_EQ(Img(0, kPnLevels), 0x0004);
  EXPECT_EQ(Img(0, 158), 0x0040);
  EXPECT_EQ(page->Panel_input_polarity_dat[0]->Caption(), L"0004h");
  link->Clear();
  page->ComboBox_input_polarity[0]->ItemIndex = 1;
  page->ComboBox_input_polarityChange(0);
  EXPECT_EQ(Places(Writes()), (std::vector<uint32_t>{kPnLevels}));
  EXPECT_EQ(Img(0, kPnLevels), 0x0005);
}

TEST_F(PrfNetInputPageTest, TheDriveIsFollowedBitByBitAndACodeBeyondTheListSelectsNothing) {
  SetLiveByte(kPnSettings, 0x00);
  auto* page = Open();
  auto& unit = Vc2frm_PrfNet_input::Unit();
  Run(unit, 200);
  uint8_t settings = 0x41, code = 50, code1 = 7;
  link->SetDrive(kPnSettings, &settings, 1);
  link->SetDrive(kPnFunction[0], &code, 1);
  link->SetDrive(kPnFunction[1], &code1, 1);
  link->SetDriveU16(kPnLevels, 0x0003);
  Run(unit, 400);
  EXPECT_EQ(_VC2.DriveImage[0][kPnSettings], 0x41);
  EXPECT_TRUE(page->CheckBox_fine_corsa_CW_enable->Checked);
  EXPECT_EQ(page->ComboBox_in5_pos_mis_volt->ItemIndex, 1);
  EXPECT_EQ(page->Panel_par_inset_fine_corsa_CW->Caption(), L"41h");
  EXPECT_EQ(_VC2.DriveImage[0][kPnFunction[0]], 50);
  EXPECT_EQ(page->InputSetCombos[0]->ItemIndex, -1);
  EXPECT_EQ(page->InputSetCombos[1]->ItemIndex, 7);
  EXPECT_EQ(page->ComboBox_input_polarity[1]->ItemIndex, 1);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(PrfNetInputPageTest, OfflineViewEditsImageOneOnlyAndShowsHyphens) {
  _VC2.DriveImage[1][kPnFunction[0]] = 6;
  auto* page = Open(1);
  ASSERT_NE(page, nullptr);
  link->Clear();
  Choose(page, 1, 6);
  UiTest::Click(page->CheckBox_fine_corsa_CW_enable);
  EXPECT_EQ(_VC2.DriveImage[1][kPnFunction[0]], 0);
  EXPECT_EQ(_VC2.DriveImage[1][kPnFunction[1]], 6);
  EXPECT_EQ(_VC2.DriveImage[1][kPnSettings] & 1, 1);
  EXPECT_EQ(_VC2.DriveImage[0][kPnFunction[1]], 0);
  EXPECT_TRUE(Writes().empty());
  for (TPanel* p : {page->Panel_digital_inputs_dat, page->Panel_adc_dat[0], page->Panel_input_vel_mis_rpm_dat,
                    page->Panel_pos_cmp_mis1_dat})
    EXPECT_EQ(p->Caption(), L"-----");
}

}  // namespace
