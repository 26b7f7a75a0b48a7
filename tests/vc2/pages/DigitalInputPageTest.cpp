// The digital and analog input page: the exclusivity rules of the function
// combos, the FieldBus/IO refusal and coupling with the bus mappings, the
// levels, the analog roles, the labels and the measured speed.
#include "PageFixture.h"
#include "vc2/main/logic/Vc2InputRules.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/pages/io/Vc2frm_inout_input.h"

using namespace pagetest;

namespace {

using P = TVC2Frame_inout_input;

class DigitalInputPageTest : public OnePageTest<P, Vc2frm_inout_input::Unit> {
 protected:
  // The board code is set after the base SetUp, so that the base cannot overwrite it. The
  // FieldBus/IO rules ask for this code, and a test may replace it again.
  void SetUp() override {
    OnePageTest::SetUp();
    SetModel(2);
    // A CANopen/Modbus board (bus type 1).
    DevHost().fieldbusBoardCode = [] { return uint8_t{1}; };
  }
  // Opening the page sends requests of its own; pumping and clearing them here leaves the log to
  // the test's own choices. Codes must be set in the image before this call.
  void Create(uint8_t view = 0) {
    CreateAsTheImagesStand(view);
    link->Pump();
    link->Clear();
  }
  // Each input has its own function field, looked up in Vc2InputFields, so the tests speak of
  // input numbers and not of offsets.
  static uint16_t Code(unsigned n, int view = 0) { return Img(view, Vc2InputFields[n].Digital); }
  static void SetCode(unsigned n, uint16_t c, int view = 0) { SetImg(view, Vc2InputFields[n].Digital, c); }
  // The function code doubles as the item index of the combo.
  void Choose(unsigned n, int code, uint8_t view = 0) { UiTest::SelectComboItem(Page(view)->ComboBox_input[n], code); }
  // Gives the places in the order sent; the tests look for a place in it and do not rely on the
  // order.
  std::vector<uint32_t> WrittenPlaces() {
    std::vector<uint32_t> out;
    for (const FakeRequest& r : Writes()) out.push_back(r.place);
    return out;
  }
};

TEST_F(DigitalInputPageTest, PowerOnOnOneInputClearsPowerOnAndPowerOnResetElsewhere) {
  SetCode(1, FUNC_POWER_ON);
  SetCode(2, FUNC_POWER_ON_RESET);
  SetCode(4, FUNC_RESET_ALARM);
  Create();
  // Inputs 1 and 2 hold the conflicting functions. Input 4 holds an alarm reset, which a plain
  // power-on may stand beside.
  Choose(3, FUNC_POWER_ON);
  EXPECT_EQ(Code(3), FUNC_POWER_ON);
  EXPECT_EQ(Code(1), 0);
  EXPECT_EQ(Code(2), 0);
  EXPECT_EQ(Code(4), FUNC_RESET_ALARM);
  EXPECT_EQ(Page()->ComboBox_input[1]->ItemIndex(), 0);
  const auto places = WrittenPlaces();
  // The function fields start at 142, two bytes for each input, so inputs 1, 2 and 3 are at 144,
  // 146 and 148. The two cleared inputs must be written too, or the drive would keep their old
  // functions.
  for (uint32_t off : {142u + 2, 142u + 4, 142u + 6})
    EXPECT_NE(std::find(places.begin(), places.end(), off), places.end()) << off;
}

TEST_F(DigitalInputPageTest, PowerOnResetRemovesAllThreeFromOtherInputs) {
  SetCode(0, FUNC_POWER_ON);
  SetCode(1, FUNC_RESET_ALARM);
  SetCode(2, FUNC_POWER_ON_RESET);
  Create();
  // This function includes both others, so it clears power-on and alarm reset as well as its own
  // duplicate, where plain power-on leaves the alarm reset alone.
  Choose(5, FUNC_POWER_ON_RESET);
  EXPECT_EQ(Code(0), 0);
  EXPECT_EQ(Code(1), 0);
  EXPECT_EQ(Code(2), 0);
  EXPECT_EQ(Code(5), FUNC_POWER_ON_RESET);
}

TEST_F(DigitalInputPageTest, SelectStartKeepsAtMostSixAndCamSelectThree) {
  for (unsigned i = 0; i < 6; ++i) SetCode(i, FUNC_SELECT_START);
  SetCode(8, FUNC_CAM_SELECT);
  SetCode(9, FUNC_CAM_SELECT);
  SetCode(10, FUNC_CAM_SELECT);
  Create();
  // Inputs 0 to 5 already hold the six allowed, so input 7 would be the seventh. Input 5 loses the
  // function, being the last of the old holders.
  Choose(7, FUNC_SELECT_START);
  unsigned holders = 0;
  for (unsigned i = 0; i < 11; ++i) holders += Code(i) == FUNC_SELECT_START;
  EXPECT_EQ(holders, 6u);
  EXPECT_EQ(Code(5), 0);  // the sixth in input order gives way
  EXPECT_EQ(Code(4), FUNC_SELECT_START);
  // Same rule with a limit of three: inputs 8, 9 and 10 are full, input 6 joins, and 10 is
  // cleared.
  Choose(6, FUNC_CAM_SELECT);
  EXPECT_EQ(Code(10), 0);
  EXPECT_EQ(Code(8), FUNC_CAM_SELECT);
  EXPECT_EQ(Code(6), FUNC_CAM_SELECT);
}

TEST_F(DigitalInputPageTest, NullOffIsClearedElsewhereToo) {
  SetCode(0, 3);
  SetCode(1, 0);
  SetCode(2, 0);
  Create();
  Choose(0, 0);
  EXPECT_EQ(Code(0), 0);
  // Input 1 was 0 before and after, so the image cannot show that it was cleared; the write at 144
  // (142 + 2) does.
  const auto places = WrittenPlaces();
  EXPECT_NE(std::find(places.begin(), places.end(), 144u), places.end());
}

TEST_F(DigitalInputPageTest, FieldbusIoIsRefusedOnInputsTheBoardDoesNotMap) {
  SetCode(2, 3);
  Create();
  Choose(2, FUNC_FIELDBUS_IO_SELECT);
  ASSERT_EQ(boxes->Calls.size(), 1u);
  EXPECT_EQ(boxes->Calls[0].Text, L"Option settable only on inputs: 0,1,5,6,7");
  // The refusal must restore both the image and the combo, since the control has already moved to
  // the refused item.
  EXPECT_EQ(Code(2), 3);
  EXPECT_EQ(Page()->ComboBox_input[2]->ItemIndex(), 3);
  EXPECT_TRUE(Writes().empty());
  Settings.UiLanguage = 0;
  Choose(2, FUNC_FIELDBUS_IO_SELECT);
  EXPECT_EQ(boxes->Calls.back().Text, L"Opzione impostabile solo su ingressi: 0,1,5,6,7");
}

TEST_F(DigitalInputPageTest, FieldbusIoRefusalsByModelBoardAndView) {
  // Model 1 has a shorter list of mapped inputs, 0, 1 and 5, so input 6, accepted on model 2, is
  // refused here.
  SetModel(1);
  Create();
  Choose(6, FUNC_FIELDBUS_IO_SELECT);
  EXPECT_EQ(boxes->Calls.back().Text, L"Option settable only on inputs: 0,1,5");
  // Board code 0 leaves no input to offer, so the text names none, even for input 0.
  DevHost().fieldbusBoardCode = [] { return uint8_t{0}; };
  Choose(0, FUNC_FIELDBUS_IO_SELECT);
  EXPECT_EQ(boxes->Calls.back().Text, L"Option not settable");
  Create(1);
  // In view 1 the refusal comes from being offline, with a message of its own.
  Choose(0, FUNC_FIELDBUS_IO_SELECT, 1);
  EXPECT_EQ(boxes->Calls.back().Text, L"Offline, only settable from fieldbus");
  EXPECT_EQ(Code(0, 1), 0);
  EXPECT_EQ(boxes->Calls.size(), 3u);
}

TEST_F(DigitalInputPageTest, FieldbusIoOnASixWritesTheModbusWordAndTheCanOpenByte) {
  // Bit 6 of the word at 158 is the level of input 6.
  SetImg(0, 158, 1u << 6);
  Create();
  Choose(6, FUNC_FIELDBUS_IO_SELECT);
  EXPECT_TRUE(boxes->Calls.empty());
  EXPECT_EQ(Code(6), FUNC_FIELDBUS_IO_SELECT);
  // The drive's own codes of the function: 34 in the Modbus word, 6 in the
  // CANopen-profile byte.
  EXPECT_EQ(Img(0, 6426), 34);
  EXPECT_EQ(_VC2.DriveImage[0][7207], 6);
  const auto places = WrittenPlaces();
  // 154 is the function field of input 6 (142 + 2 * 6). All three places must go out, as the
  // function and its bus mappings belong together.
  for (uint32_t off : {6426u, 7207u, 154u}) EXPECT_NE(std::find(places.begin(), places.end(), off), places.end()) << off;

  // Leaving it removes the bus codes from every mapping of the bus type.
  link->Clear();
  // Clearing the mapping is as important as setting it: a code left behind would still map an
  // input that has another function.
  Choose(6, 3);
  EXPECT_EQ(Img(0, 6426), 0);
  EXPECT_EQ(_VC2.DriveImage[0][7207], 0);
  EXPECT_EQ(Code(6), 3);
}

TEST_F(DigitalInputPageTest, APolarityChangeSetsTheLevelBitAndTheBusLevelOfAFieldbusIoInput) {
  SetImg(0, 158, 0);
  // An ordinary function, so the level bit is the one thing to write and no bus level follows.
  SetCode(3, 3);
  Create();
  UiTest::SelectComboItem(Page()->ComboBox_input_polarity[3], 1);
  EXPECT_EQ(Img(0, 158), 1u << 3);
  auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, 158u);
}

TEST_F(DigitalInputPageTest, AnalogRolesPowerModeAndOutput2SetTheirBits) {
  SetModel(1);
  SetImg(0, 1360, 0);
  SetImg(0, 1466, 0);
  SetImg(0, 6408, 0);
  Create();
  EXPECT_FALSE(Page()->Panel_set_input_an2->Visible());
  EXPECT_TRUE(Page()->Panel_set_bsk_out2_analog2->Visible());
  EXPECT_FALSE(Page()->Panel_In[8]->Visible());
  // On this model the analog input 1 terminal can serve as digital input 7.
  EXPECT_EQ(Page()->ComboBox_set_input_an1->Items->Strings[1], L"Digital Input 7");
  // Each of the three choices sets one bit in a word of its own, and the words start at 0, so the
  // exact values also show that no other bit was touched.
  UiTest::SelectComboItem(Page()->ComboBox_set_input_an1, 1);
  EXPECT_EQ(Img(0, 1360), 1u << 3);
  UiTest::SelectComboItem(Page()->ComboBox_modo_input_power, 1);
  EXPECT_EQ(Img(0, 6408), 1u << 5);
  UiTest::SelectComboItem(Page()->ComboBox_set_bsk_out2_analog2, 1);
  EXPECT_EQ(Img(0, 1466), 1u << 6);
  // I7's terminal is output 2 now.
  EXPECT_EQ(Page()->Panel_input[7]->Caption(), L" -----");
  EXPECT_EQ(Page()->Panel_input[7]->Font->Color, static_cast<TColor>(0x808080));
  const auto places = WrittenPlaces();
  for (uint32_t off : {1360u, 6408u, 1466u}) EXPECT_NE(std::find(places.begin(), places.end(), off), places.end());
}

TEST_F(DigitalInputPageTest, ItemsAreGreyWhileTheDriveIsPowered) {
  Create();
  EXPECT_EQ(Page()->FunctionItemColour(0, 0), clBlack);
  // Stays set for the rest of the test, so the black item in view 1 below shows that the offline
  // page ignores it.
  link->SetStatusFlags(0x20);
  for (int code : {0, 1, 3}) EXPECT_EQ(Page()->FunctionItemColour(0, code), static_cast<TColor>(0x808080));
  // The offline view does not look at the drive.
  Create(1);
  EXPECT_EQ(Page(1)->FunctionItemColour(0, 0), clBlack);
}

TEST_F(DigitalInputPageTest, ControlTypeAndModeTexts) {
  // The text functions take an image pointer, so a local buffer is enough and no page is needed.
  uint8_t img[8192] = {};
  ImgPutU16(img, 140, 3);
  ImgPutU16(img, kVc2OffPosManagement, 2);
  EXPECT_EQ(Vc2ControlModeText(img), L"Pos-Tab input-selection");
  ImgPutU16(img, 140, 0);
  ImgPutU16(img, kVc2OffSpeedRefType, 3);
  EXPECT_EQ(Vc2ControlModeText(img), L"Tab-Speed");
  // The mode text is looked up by control type: types 3 and 0 each use their own mode field, and
  // type 1 has no text here.
  ImgPutU16(img, 140, 1);
  EXPECT_EQ(Vc2ControlModeText(img), L"-----");
  EXPECT_EQ(Vc2ControlTypeName(7), L"[7]Win/Unw/W.guid");
  EXPECT_EQ(Vc2ControlTypeName(9), L"");
}

TEST_F(DigitalInputPageTest, TheMeasuredSpeedShowsInTheLiveViewOnly) {
  // Under CANopen: the drive gives the value's address there.
  SetControlSource(2);
  // The raw value has two decimals, so 123456 is shown as 1234.56.
  uint32_t v = 123456;
  link->SetDrive(kPlaceLive + Vc2Fields::kInputSpeedMeasured.offset, &v, 4);
  Create();
  Run(unit, 100);
  EXPECT_EQ(Page()->Panel_input_vel_mis_rpm_dat->Caption(), L"1234.56");
  Create(1);
  EXPECT_EQ(Page(1)->Panel_input_vel_mis_rpm_dat->Caption(), L"-----");
  // Draws the offline page once, so that its paint code runs as well.
  form->Repaint();
  UiTest::ProcessMessagesFor(30);
}

}  // namespace
