// The AFE digital outputs page (opened from its tree node) and analog
// outputs page (reached by its unit name: no page list holds it): both
// edit the output flags at 228, each only its own bits; the digital page
// names the output functions from AfeOutputFunctions, follows the drive
// and shows the output states, and marks the main frame's I/O images.
#include <gtest/gtest.h>

#include "afe/model/AfeOutputFunctions.h"
#include "afe/pages/Afefrm_out_analog.h"
#include "afe/pages/Afefrm_output.h"
#include "tests/afe/pages/AfePageFixture.h"

namespace {

constexpr uint32_t kFlags = 228;
constexpr uint32_t kCode0 = 274;

class AfeOutputPagesTest : public AfePageTest {
 protected:
  // Each poll tick is 20 ms.
  AfeOutputPagesTest() { pollStepMs = 20; }
  void TearDown() override {
    Afefrm_output::Unit().PageDestroy(1);
    Afefrm_out_analog::PageDestroy(0);
    Afefrm_out_analog::PageDestroy(1);
    AfePageTest::TearDown();
  }
  TAfeFrame_output* OpenOutputs() {
    OpenPage(AfeOutputNode(), Afefrm_output::Unit());
    return AfeFrame_output(0);
  }
};

TEST_F(AfeOutputPagesTest, BusControlOfOutput3SetsBit3AndEveryFlagPanelShowsTheWord) {
  SetSource(2);
  Agree(kFlags, 0);
  TAfeFrame_output* p = OpenOutputs();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->GroupBox_configurazione_output->Visible());
  // Output 0 (precharge) has neither a bus row nor a function combo.
  EXPECT_FALSE(p->Panel_config_out[0]->Visible());
  EXPECT_FALSE(p->ComboBox_outset[0]->Visible());
  EXPECT_EQ(p->Panel_out0set_str->Caption(), L"Precarica");
  EXPECT_EQ(p->ComboBox_config_out[3]->Items->Get(1), L"Controllo Bus");
  link->Clear();
  const uint16_t status2 = _AFE._AfeApp.Status.Bytes[2];
  AfeFrameMain->StatusShown.Bytes[2] = status2;
  UiTest::SelectComboItem(p->ComboBox_config_out[3], 1);
  EXPECT_EQ(Img(0, kFlags), 0x0008);
  for (TPanel* f : p->Panel_var_flg_config_out) EXPECT_EQ(f->Caption(), L"0008h");
  // The main frame draws its I/O images again on its next cycle.
  EXPECT_EQ(AfeFrameMain->StatusShown.Bytes[2], static_cast<uint8_t>(~status2));
  link->Pump();
  ASSERT_EQ(link->Writes().size(), 1u);
  EXPECT_EQ(link->Writes()[0].place, kFlags);
  EXPECT_EQ(link->Writes()[0].value & 0xFFFF, 0x0008u);
}

TEST_F(AfeOutputPagesTest, FunctionsAreNamedFromTheTableAndAChoiceIsSent) {
  SetSource(2);
  Settings.UiLanguage = 1;
  for (int n = 0; n < 7; ++n) Agree(kCode0 + 2 * n, static_cast<uint16_t>(n % 5));
  TAfeFrame_output* p = OpenOutputs();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->ComboBox_outset[1]->Items->GetCount(), kAfeOutputFunctionRows);
  EXPECT_EQ(p->ComboBox_outset[1]->Items->Get(3), L"[3] I2t Alarm");
  EXPECT_EQ(p->ComboBox_outset[4]->ItemIndex(), 4);
  EXPECT_EQ(p->Panel_out0set_str->Caption(), L"Precharge");
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_outset[6], 2);
  EXPECT_EQ(Img(0, kCode0 + 12), 2);
  link->Pump();
  ASSERT_EQ(link->Writes().size(), 1u);
  EXPECT_EQ(link->Writes()[0].place, kCode0 + 12);
  EXPECT_EQ(link->Writes()[0].value & 0xFFFF, 2u);
}

TEST_F(AfeOutputPagesTest, UnderIoTheConfigurationIsHiddenAndTheFrameEndsBelowTheStates) {
  SetSource(0);
  TAfeFrame_output* p = OpenOutputs();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->GroupBox_configurazione_output->Visible());
  const int bottom = p->Panel_digital_output_str->GetTop() + p->Panel_digital_output_str->GetHeight();
  EXPECT_EQ(p->Panel_frm->GetHeight(), bottom + 50);
  EXPECT_EQ(p->Height(), bottom + 50);
}

TEST_F(AfeOutputPagesTest, TheDriveMovesBitsAndFunctionsAndTheStatesAreShown) {
  SetSource(4);  // Profinet: the output states have a key
  Agree(kFlags, 0x0600);  // analog bits set, no bus outputs
  Agree(kCode0 + 2, 1);
  TAfeFrame_output* p = OpenOutputs();
  ASSERT_NE(p, nullptr);
  Poll(Afefrm_output::Unit(), 4);
  link->Clear();
  link->SetDriveU16(kFlags, 0x0622);
  link->SetDriveU16(kCode0 + 2, 4);
  const uint16_t states = 0x0005;
  link->SetDrive(DictPlace(AfeFields::kOutputs), &states, 2);
  Poll(Afefrm_output::Unit(), 12);
  EXPECT_EQ(Img(0, kFlags), 0x0622);
  EXPECT_EQ(p->ComboBox_config_out[1]->ItemIndex(), 1);
  EXPECT_EQ(p->ComboBox_config_out[5]->ItemIndex(), 1);
  EXPECT_EQ(p->ComboBox_config_out[2]->ItemIndex(), 0);
  EXPECT_EQ(p->Panel_var_flg_config_out[6]->Caption(), L"0622h");
  EXPECT_EQ(p->ComboBox_outset[1]->ItemIndex(), 4);
  EXPECT_EQ(p->Panel_digital_output_dat->Caption(), L"05h");
  EXPECT_TRUE(link->Writes().empty());
  // Each read is the page's list of ten items.
  ASSERT_FALSE(link->ReadLists().empty());
  EXPECT_EQ(link->ReadLists().back().entries, 10);
}

// Under CANopen the output states have no key: they are never asked for
// and the panel says so instead of keeping a stale value.
TEST_F(AfeOutputPagesTest, StatesWithoutAKeyOnTheBusShowDashes) {
  SetSource(2);
  TAfeFrame_output* p = OpenOutputs();
  ASSERT_NE(p, nullptr);
  Poll(Afefrm_output::Unit(), 4);
  EXPECT_EQ(p->Panel_digital_output_dat->Caption(), L"-----");
  ASSERT_FALSE(link->ReadLists().empty());
  EXPECT_EQ(link->ReadLists().back().entries, 9);
}

TEST_F(AfeOutputPagesTest, OfflineEditsChangeImage1OnlyAndSendNothing) {
  SetSource(2);
  SetImg(0, kFlags, 0);
  SetImg(1, kFlags, 0);
  TAfeFrame_output* p = CreateOffline(&Afefrm_output::PageCreate, &AfeFrame_output);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->Timer_com->Enabled());
  EXPECT_EQ(p->Panel_digital_output_dat->Caption(), L"-----");
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_config_out[2], 1);
  UiTest::SelectComboItem(p->ComboBox_outset[2], 3);
  EXPECT_EQ(Img(1, kFlags), 0x0004);
  EXPECT_EQ(Img(1, kCode0 + 4), 3);
  EXPECT_EQ(Img(0, kFlags), 0);
  link->Pump();
  EXPECT_TRUE(link->Writes().empty());
}

TEST_F(AfeOutputPagesTest, AnalogOutput2MeasuredCurrentTurns0005Into0605AndIsSent) {
  SetSource(2);
  Agree(kFlags, 0x0005);
  Settings.UiLanguage = 0;
  Afefrm_out_analog::PageCreate(0, AfeFrameMain->ScrollBox_Menu);
  TAfeFrame_out_analog* p = AfeFrame_out_analog(0);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->RadioGroup_out_analog_1->Items->GetCount(), 4);
  EXPECT_EQ(p->RadioGroup_out_analog_1->Items->Get(3), L"Corrente Misurata");
  EXPECT_EQ(p->GroupBox_out_analog2->Caption(), L"Uscita Analogica 2");
  EXPECT_EQ(p->RadioGroup_out_analog_0->ItemIndex(), 0);
  link->Pump();
  link->Clear();
  UiTest::SelectRadioItem(p->RadioGroup_out_analog_1, 3);
  EXPECT_EQ(Img(0, kFlags), 0x0605);
  link->Pump();
  ASSERT_EQ(link->Writes().size(), 1u);
  EXPECT_EQ(link->Writes()[0].place, kFlags);
  EXPECT_EQ(link->Writes()[0].value & 0xFFFF, 0x0605u);
}

TEST_F(AfeOutputPagesTest, ADriveSideChangeOfOneAnalogOutputMovesOnlyItsGroup) {
  SetSource(2);
  Agree(kFlags, 0x0085);  // output 1 signal 1, digital bits 0 and 2
  PageUnit& unit = Afefrm_out_analog::Unit();
  unit.PageReadTick = 0;
  Afefrm_out_analog::PageCreate(0, AfeFrameMain->ScrollBox_Menu);
  TAfeFrame_out_analog* p = AfeFrame_out_analog(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->RadioGroup_out_analog_0->ItemIndex(), 1);
  Poll(unit, 4);
  link->Clear();
  // The drive sets output 2 to measured speed and changes a digital bit.
  link->SetDriveU16(kFlags, 0x0487);
  Poll(unit, 12);
  EXPECT_EQ(p->RadioGroup_out_analog_1->ItemIndex(), 2);
  EXPECT_EQ(p->RadioGroup_out_analog_0->ItemIndex(), 1);
  // Only bits 9..10 were taken.
  EXPECT_EQ(Img(0, kFlags), 0x0485);
  EXPECT_TRUE(link->Writes().empty());
}

TEST_F(AfeOutputPagesTest, AnalogChoicesOfflineChangeImage1Only) {
  SetImg(0, kFlags, 0);
  SetImg(1, kFlags, 0x0001);
  TAfeFrame_out_analog* p = CreateOffline(&Afefrm_out_analog::PageCreate, &AfeFrame_out_analog);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->Timer_com->Enabled());
  link->Clear();
  UiTest::SelectRadioItem(p->RadioGroup_out_analog_0, 2);
  EXPECT_EQ(Img(1, kFlags), 0x0101);
  EXPECT_EQ(Img(0, kFlags), 0);
  link->Pump();
  EXPECT_TRUE(link->Writes().empty());
  EXPECT_EQ(AfeWithAnalogOutSignal(0xFFFF, 1, 0), 0xF9FF);
  EXPECT_EQ(AfeAnalogOutSignal(0x0600, 1), 3u);
}

}  // namespace
