// The CiA 402 inputs page: the touch probe codes unique among the inputs
// that list them, the reserved codes left alone, code 6 coupled to the
// general input of the same number, the CANopen input source, the rows and
// the list of each drive model, the measured speed and the offline view.
#include "InputsPageFixture.h"
#include "core/DictFields.h"
#include "vc2/main/logic/Vc2InputRules.h"

using namespace pagetest;

namespace {

// I.0, I.1, I.5, I.6, I.7.
constexpr uint32_t kCode[5] = {7204, 7205, 7206, 7207, 7208};
// One 16-bit word for two things: the active level of each input, and in bit 4 the source of the
// CANopen inputs.
constexpr uint32_t kLevels = 7202;
constexpr uint32_t kSettings = 7186;
// The main mask of the general inputs. It follows the level of an input on this page while that
// input holds code 6.
constexpr uint32_t kDigitalLevels = 158;

// An entry number indexes kCode and InputSetCombos alike: entry 3 is I.6 at offset 7207. The level
// bits do not follow that numbering.
class Cia402InputPageTest : public InputsPageTest<TVC2Frame_CanDS402_input, Vc2frm_CanDS402_input::Unit, 2> {
 protected:
  // The code doubles as the item index, since the lists hold their codes in order: item 3 is
  // "3)Touch probe 1" or "3)Reserved1".
  void Choose(TVC2Frame_CanDS402_input* page, unsigned entry, int code) {
    UiTest::SelectComboItem(page->InputSetCombos[entry], code);
  }
};

TEST_F(Cia402InputPageTest, OnModel0ATouchProbeMovesBetweenI1AndI5WhileReservedOnI0ChangesNothing) {
  // Set before the page is opened, because the model decides which inputs list the touch probes.
  SetModel(0);
  SetLiveByte(kCode[0], 3);  // I.0 "3)Reserved1"
  SetLiveByte(kCode[2], 3);  // I.5 "3)Touch probe 1"
  auto* page = Open();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->InputSetCombos[1]->Items->Strings[3], L"3)Touch probe 1");
  ASSERT_EQ(page->InputSetCombos[0]->Items->Strings[3], L"3)Reserved1");
  link->Clear();
  Choose(page, 1, 3);
  // The old holder I.5 is cleared first and I.1 written second, so the drive is not told to use
  // two inputs for one probe.
  EXPECT_EQ(Places(Writes()), (std::vector<uint32_t>{kCode[2], kCode[1]}));
  EXPECT_EQ(_VC2.DriveImage[0][kCode[2]], 0);
  EXPECT_EQ(page->InputSetCombos[2]->ItemIndex, 0);
  // I.0 holds the same number 3, but there it means a reserved code, so it does not count as a
  // duplicate.
  EXPECT_EQ(_VC2.DriveImage[0][kCode[0]], 3);

  // "4)Reserved2" on I.0 while I.1 holds probe 2: nothing else moves.
  SetLiveByte(kCode[1], 4);
  // The image was changed behind the page's back, so the page is built again to load the 4 on I.1.
  Vc2frm_CanDS402_input::Unit().PageDestroy(0);
  page = Open();
  link->Clear();
  Choose(page, 0, 4);
  EXPECT_EQ(Places(Writes()), (std::vector<uint32_t>{kCode[0]}));
  EXPECT_EQ(_VC2.DriveImage[0][kCode[1]], 4);
}

TEST_F(Cia402InputPageTest, OnModel2TheProbesAreUniqueBetweenI6AndI7AndListAMayRepeatThem) {
  SetModel(2);
  // The same code 3 on two inputs at the start is no conflict: I.1 lists it as reserved, I.6 as a
  // probe.
  SetLiveByte(kCode[1], 3);  // I.1 "3)Reserved1" (list A on model 2)
  SetLiveByte(kCode[3], 3);  // I.6 "3)Touch probe 1"
  auto* page = Open();
  ASSERT_EQ(page->InputSetCombos[3]->Items->Strings[3], L"3)Touch probe 1");
  ASSERT_EQ(page->InputSetCombos[1]->Items->Strings[3], L"3)Reserved1");
  link->Clear();
  Choose(page, 4, 3);
  // Again the old holder goes first: I.6 is cleared, then I.7 takes the probe.
  EXPECT_EQ(Places(Writes()), (std::vector<uint32_t>{kCode[3], kCode[4]}));
  EXPECT_EQ(_VC2.DriveImage[0][kCode[3]], 0);
  EXPECT_EQ(_VC2.DriveImage[0][kCode[1]], 3);
}

TEST_F(Cia402InputPageTest, Code6MovesTheFieldbusIoSelectionAndItsLevelToTheGeneralInput) {
  SetModel(2);
  SetLiveByte(kCode[0], 6);  // I.0 holds the selection, and so does its digital input
  // Offset 142 is the general input function for I.0, and 144 the one for I.1; code 6 has to move
  // both together.
  SetLive(142, 25);
  SetLive(kLevels, 0x0002);  // I.1 active high
  // The main mask starts with bit 1 clear while this page's word has it set, so the 0002h found
  // later can only have been carried over with the code.
  SetLive(kDigitalLevels, 0x0000);
  auto* page = Open();
  link->Clear();
  Choose(page, 1, 6);
  EXPECT_EQ(_VC2.DriveImage[0][kCode[0]], 0);
  EXPECT_EQ(page->InputSetCombos[0]->ItemIndex, 0);
  EXPECT_EQ(_VC2.DriveImage[0][kCode[1]], 6);
  EXPECT_EQ(Img(0, 142), 0);
  EXPECT_EQ(Img(0, 144), FUNC_FIELDBUS_IO_SELECT);
  EXPECT_EQ(Img(0, kDigitalLevels) & 0x0002, 0x0002);
  const auto places = Places(Writes());
  ASSERT_FALSE(places.empty());
  // The general input and its level are written before the page's own code, which closes the
  // sequence.
  EXPECT_EQ(places.back(), kCode[1]);

  // The level of the code-6 input goes into the main mask too; another
  // input's level changes only this page's word.
  link->Clear();
  UiTest::SelectComboItem(page->ComboBox_input_polarity[1], 0);
  EXPECT_EQ(Img(0, kDigitalLevels) & 0x0002, 0);
  EXPECT_EQ(Img(0, kLevels), 0x0000);
  // The main mask is written as well, but this page's word comes last.
  EXPECT_EQ(Places(Writes()).back(), kLevels);
  link->Clear();
  UiTest::SelectComboItem(page->ComboBox_input_polarity[3], 1);
  EXPECT_EQ(Places(Writes()), (std::vector<uint32_t>{kLevels}));
  // Entry 3 sets bit 2, so the entry number must not be used as the shift count.
  EXPECT_EQ(Img(0, kLevels), 0x0004);
  EXPECT_EQ(page->Panel_input_polarity_dat[0]->Caption(), L"0004h");

  // Another code on that input removes the selection from the general input.
  link->Clear();
  Choose(page, 1, 2);
  // Leaving code 6 clears the general input's function to 0; otherwise the selection would remain
  // on an input that no longer has the code here.
  EXPECT_EQ(Img(0, 144), 0);
  EXPECT_EQ(_VC2.DriveImage[0][kCode[1]], 2);
}

TEST_F(Cia402InputPageTest, SmallModelsHideI6I7AndConverter3AndNeverPollThem) {
  struct Case {
    unsigned model;
    bool large;
  } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
  for (const Case& c : cases) {
    SetModel(c.model);
    auto* page = Open();
    EXPECT_EQ(page->Panel_In[6]->Visible(), c.large) << c.model;
    EXPECT_EQ(page->Panel_In[7]->Visible(), c.large) << c.model;
    EXPECT_EQ(page->Panel_adc_str[2]->Visible(), c.large) << c.model;
    // Shown on model 1 alone, so the large flag cannot stand in for the model here.
    EXPECT_EQ(page->Panel_set_bsk_out2_analog2->Visible(), c.model == 1) << c.model;
    EXPECT_TRUE(page->Panel_mode_input_can->Visible());
    PageWatchList* list = page->PolledList();
    ASSERT_NE(list, nullptr);
    // The difference of three is I.6, I.7 and the third converter, which the flags below look for
    // one by one.
    EXPECT_EQ(list->Count(), c.large ? 16 : 13);
    bool polls7207 = false, polls7208 = false, pollsAdc3 = false;
    for (uint16_t i = 0; i < list->Count(); ++i) {
      const PageWatchField& f = list->Field(i);
      // An offset alone does not identify a field, since image and live fields are numbered
      // separately; the live flag is compared with it.
      polls7207 |= !f.live && f.offset == kCode[3];
      polls7208 |= !f.live && f.offset == kCode[4];
      pollsAdc3 |= f.live && f.offset == Vc2Fields::kADC312bits.offset;
    }
    EXPECT_EQ(polls7207, c.large) << c.model;
    EXPECT_EQ(polls7208, c.large) << c.model;
    EXPECT_EQ(pollsAdc3, c.large) << c.model;
    // Closed inside the loop so that the next model gets a page built for it.
    Vc2frm_CanDS402_input::Unit().PageDestroy(0);
  }
}

TEST_F(Cia402InputPageTest, SourceOfTheCanOpenInputsAndTheSettingsByteWriteTheirWholeFields) {
  SetLive(kLevels, 0x0009);
  SetLiveByte(kSettings, 0x00);
  auto* page = Open();
  EXPECT_EQ(page->ComboBox_mode_input_can->Items->Strings[1], L"1-Logic input");
  EXPECT_EQ(page->Panel_flg_mode_input_can->Caption(), L"0009h");
  link->Clear();
  // Item 1 sets bit 4: 0009h becomes 0019h, and the level bits 0 and 3 are sent along unchanged.
  UiTest::SelectComboItem(page->ComboBox_mode_input_can, 1);
  auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, kLevels);
  EXPECT_EQ(w[0].value & 0xFFFF, 0x0019u);
  EXPECT_EQ(page->Panel_flg_mode_input_can->Caption(), L"0019h");
  link->Clear();
  UiTest::Click(page->CheckBox_fine_corsa_CW_enable);
  UiTest::SelectComboItem(page->ComboBox_in5_pos_mis_mode, 1);
  // Each edit sends the whole byte, so one place appears twice; the byte ends as 81h with the bits
  // of both edits.
  EXPECT_EQ(Places(Writes()), (std::vector<uint32_t>{kSettings, kSettings}));
  EXPECT_EQ(_VC2.DriveImage[0][kSettings], 0x81);
  EXPECT_EQ(page->Panel_inx_pos_mis_mode_dat->Caption(), L"81h");
}

TEST_F(Cia402InputPageTest, LiveValuesShowTheSpeedInHundredthsAndTheWideInputWord) {
  auto* page = Open();
  auto& unit = Vc2frm_CanDS402_input::Unit();
  // The speed is in hundredths, so 150 reads 1.50. The word has bit 16 set, which a 16-bit reading
  // would lose.
  const uint32_t speed = 150, word = 0x000100A5;
  link->SetDrive(kPlaceLive + Vc2Fields::kInputSpeedMeasured.offset, &speed, 4);
  link->SetDrive(kPlaceLive + Vc2Fields::kDigitalInput_Live1088.offset, &word, 4);
  Run(unit, 300);
  EXPECT_EQ(page->Panel_input_vel_mis_rpm_dat->Caption(), L"1.50");
  EXPECT_EQ(page->Panel_digital_inputs_dat->Caption(), L"000100A5h");
}

TEST_F(Cia402InputPageTest, TheDriveIsFollowedBitByBitIncludingTheInputSource) {
  SetLive(kLevels, 0x0000);
  auto* page = Open();
  auto& unit = Vc2frm_CanDS402_input::Unit();
  Run(unit, 200);
  // Bit 4 selects item 1 of the input source and bit 0 makes I.0 active high, so one word has to
  // move two combo boxes.
  link->SetDriveU16(kLevels, 0x0011);
  uint8_t code = 7;
  link->SetDrive(kCode[0], &code, 1);
  Run(unit, 400);
  EXPECT_EQ(Img(0, kLevels), 0x0011);
  EXPECT_EQ(page->ComboBox_mode_input_can->ItemIndex, 1);
  EXPECT_EQ(page->ComboBox_input_polarity[0]->ItemIndex, 1);
  EXPECT_EQ(page->InputSetCombos[0]->ItemIndex, 7);
  // Following the drive must not send its own values back.
  EXPECT_TRUE(Writes().empty());
}

TEST_F(Cia402InputPageTest, OfflineViewEditsImageOneOnly) {
  SetModel(0);
  _VC2.DriveImage[1][kCode[2]] = 3;
  auto* page = Open(1);
  link->Clear();
  Choose(page, 1, 3);
  // The uniqueness rule holds offline as well: I.5 gives up the probe in image 1, with no write
  // queued.
  EXPECT_EQ(_VC2.DriveImage[1][kCode[2]], 0);
  EXPECT_EQ(_VC2.DriveImage[1][kCode[1]], 3);
  EXPECT_TRUE(Writes().empty());
  EXPECT_EQ(page->Panel_input_vel_mis_rpm_dat->Caption(), L"-----");
  EXPECT_EQ(page->Panel_digital_inputs_dat->Caption(), L"-----");
}

}  // namespace
