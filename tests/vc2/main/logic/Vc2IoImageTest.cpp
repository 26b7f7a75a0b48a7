// Rows of the main frame's input and output pictures: names, suffixes,
// lamp colours and analog values by control source and model, and the
// bounds of codes read from the image.
#include <array>

#include "Vc2LogicFixture.h"
#include "vc2/main/logic/Vc2BusControl.h"
#include "vc2/main/logic/Vc2IoImage.h"
#include "vc2/main/logic/Vc2IoNames.h"

namespace {

class IoImageTest : public Vc2LogicTest {
 protected:
  void SetUp() override {
    Vc2LogicTest::SetUp();
    Settings.UiLanguage = 0;
    image_.fill(0);
  }
  IoImageSnapshot Snap(unsigned model, uint16_t source) {
    IoImageSnapshot s;
    s.Image = image_.data();
    s.Model = model;
    s.ControlSource = source;
    s.Lang = 0;
    return s;
  }
  void Put(uint32_t off, uint16_t v) { ImgPutU16(image_.data(), off, v); }
  std::array<uint8_t, kDriveImageSize> image_{};
};

constexpr uint32_t kBlack = 0, kGrey = 0x808080;

TEST(IoNames, TablesHoldTheirRowsAndRefuseCodesBeyondThem) {
  EXPECT_EQ(Vc2OutputFunctionList(0).Count, 11);
  EXPECT_EQ(Vc2OutputFunctionList(1).Count, 12);
  EXPECT_EQ(Vc2OutputFunctionList(3).Count, 12);
  EXPECT_EQ(IoName(*IoNameAt(&Vc2OutputFunctionList(1), 6), 1), L"Secure Disable");
  EXPECT_EQ(IoNameAt(&Vc2OutputFunctionList(1), 6)->ActiveColour, kIoRed);
  // The reserved row of the large models is not in use.
  EXPECT_EQ(IoNameAt(&Vc2OutputFunctionList(2), 7)->Used, 0u);
  EXPECT_EQ(IoName(*IoNameAt(&Vc2OutputFunctionList(0), 6), 2), L"Pos-Fréq sur");
  EXPECT_EQ(IoNameAt(&Vc2OutputFunctionList(0), 11), nullptr);
  EXPECT_EQ(IoNameAt(nullptr, 0), nullptr);
  EXPECT_EQ(IoNameAt(&Vc2FixedInputNames(), 0)->ActiveColour, kLampOrange);
  EXPECT_EQ(Vc2ProfibusInputNames(7), nullptr);
  EXPECT_EQ(IoName(*IoNameAt(Vc2ProfibusInputNames(-5), 7), 0), L"Posizione su Input");
  for (const IoNameTable* t : {&Vc2CanSettingNamesA(), &Vc2PnSettingNamesB(), &Vc2EipSettingNames(),
                               &Vc2BusOutputNames(), &Vc2OutputFunctionList(2)})
    for (uint16_t i = 0; i < t->Count; ++i) {
      EXPECT_EQ(t->Rows[i].InactiveColour, kIoGray);
      for (unsigned lang = 0; lang < 4; ++lang) EXPECT_FALSE(IoName(t->Rows[i], lang).empty()) << i;
    }
}

TEST_F(IoImageTest, SelectStartInputsCarryTheirSelectorNumberInInputOrder) {
  IoImageSnapshot s = Snap(2, 0);
  s.OperatingClass = 5;  // select/start is valid there
  for (unsigned n : {2u, 4u, 5u}) Put(Vc2InputFields[n].Digital, FUNC_SELECT_START);
  const UnicodeString name = IndicatorLongName(InputFunctionTable[FUNC_SELECT_START]);
  EXPECT_EQ(Vc2InputRowView(s, 2).Name, name + L": Bit0/In0");
  EXPECT_EQ(Vc2InputRowView(s, 4).Name, name + L": Bit1/In1");
  EXPECT_EQ(Vc2InputRowView(s, 5).Name, name + L": Bit2/In2");
  // Modbus: the bus-input form of the function.
  IoImageSnapshot m = Snap(2, 1);
  m.OperatingClass = 7;
  Put(Vc2InputFields[0].Modbus, BUS_FUNC_SELECT_START);
  Put(Vc2InputFields[3].Modbus, BUS_FUNC_SELECT_START);
  EXPECT_EQ(Vc2InputRowView(m, 3).Name, IndicatorLongName(BusInputFunctionTable[32]) + L": Bit1/In1");
}

TEST_F(IoImageTest, AFunctionOutsideTheClassIsGreyButItsLampsFollowTheInput) {
  IoImageSnapshot s = Snap(2, 0);
  s.OperatingClass = 0;
  Put(Vc2InputFields[1].Digital, FUNC_SELECT_START);  // not valid in class 0
  s.InputState = 0x0002;
  s.InputMark = 0x0002;
  IoRowView v = Vc2InputRowView(s, 1);
  EXPECT_EQ(v.Name, L"-----");
  EXPECT_EQ(v.NameColour, kGrey);
  EXPECT_EQ(v.OuterColour, kIoRed);
  EXPECT_EQ(v.InnerColour, InputFunctionTable[FUNC_SELECT_START].ActiveColour);
  // A code no table holds shows the same and keeps plain lamp colours.
  Put(Vc2InputFields[1].Digital, 60000);
  v = Vc2InputRowView(s, 1);
  EXPECT_EQ(v.Name, L"-----");
  EXPECT_EQ(v.InnerColour, kIoLime);
  s.InputState = 0;
  EXPECT_EQ(Vc2InputRowView(s, 1).InnerColour, kGrey);
}

TEST_F(IoImageTest, ModelOneTerminalSevenIsOutputTwoWhenSetAsOutput) {
  IoImageSnapshot s = Snap(1, 0);
  s.Data = true;
  Put(kVc2OffSettingFlags2, 0x40);
  Put(1396, 2);  // output 2: "Velocità 0"
  IoRowView v = Vc2InputRowView(s, 7);
  EXPECT_EQ(v.Kind, IoRowKind::OutputTerminal);
  EXPECT_EQ(v.Name, L"Output 2");
  EXPECT_EQ(v.NameColour, kGrey);
  s.Outputs = 0x04;
  v = Vc2OutputRowView(s, 2);
  EXPECT_EQ(v.Name, L"Velocità 0");
  EXPECT_EQ(v.InnerColour, kIoLime);
  // The terminal serves as analog input 2: the output row says so.
  Put(kVc2OffSettingFlags2, 0);
  v = Vc2OutputRowView(s, 2);
  EXPECT_EQ(v.Name, L"Analog-Input");
  EXPECT_EQ(v.NameColour, kGrey);
  EXPECT_EQ(v.InnerColour, kIoBtnFace);
  EXPECT_EQ(Vc2InputRowView(s, 7).Name, L"In. Analogico 2");
}

TEST_F(IoImageTest, TouchProbeSettingsNameTheirSourceWhereTheModelAllowsThem) {
  Put(Vc2InputFields[1].CanOpen, 3);  // I.1 on "Touch Probe 1"
  Put(7154, 0x0004);                  // probe 1 from the encoder
  IoImageSnapshot s = Snap(0, 2);
  IoRowView v = Vc2InputRowView(s, 1);
  EXPECT_EQ(v.Name, L"Touch Probe 1 [Encod]");
  EXPECT_EQ(v.NameColour, kBlack);
  Put(7154, 0);
  EXPECT_EQ(Vc2InputRowView(s, 1).Name, L"Touch Probe 1 [Input]");
  // On the large models I.1 uses the first table: a reserved row, grey.
  s = Snap(2, 3);
  v = Vc2InputRowView(s, 1);
  EXPECT_EQ(v.Name, L"Riservato1");
  EXPECT_EQ(v.NameColour, kGrey);
  // Inputs 2..4 are fixed; a setting beyond the table is " ----".
  EXPECT_EQ(Vc2InputRowView(s, 4).Name, L"Sensore Home");
  Put(Vc2InputFields[6].CanOpen, 13);
  EXPECT_EQ(Vc2InputRowView(s, 6).Name, L" ----");
  // Profinet keeps its settings elsewhere and has row 9.
  Put(Vc2InputFields[7].Profinet, 9);
  Put(7872, 0);
  s = Snap(2, 4);
  EXPECT_EQ(Vc2InputRowView(s, 7).Name, L"Input zero mark");
}

TEST_F(IoImageTest, EtherNetIpSettingsAndTheirBounds) {
  IoImageSnapshot s = Snap(2, 6);
  struct Case {
    uint8_t setting;
    const wchar_t* name;
    uint32_t colour;
  } cases[] = {{0, L"-----", kGrey}, {5, L"Input Halt", kBlack}, {11, L"Velocità mis.[rpm]", kBlack},
               {12, L"-----", kGrey}, {200, L"-----", kGrey}};
  for (const Case& c : cases) {
    image_[5864 + 2 * 3] = c.setting;
    const IoRowView v = Vc2InputRowView(s, 3);
    EXPECT_EQ(v.Name, c.name) << int(c.setting);
    EXPECT_EQ(v.NameColour, c.colour) << int(c.setting);
  }
}

TEST_F(IoImageTest, AnalogTerminalsAreDigitalOnlyWhileDriveFlagOneSaysSo) {
  IoImageSnapshot s = Snap(2, 0);
  s.Analog[0] = -123;
  IoRowView v = Vc2InputRowView(s, 8);
  EXPECT_EQ(v.Kind, IoRowKind::Analog);
  EXPECT_EQ(v.Name, L"In. Analogico 1");
  EXPECT_EQ(v.Value, L"-123");
  EXPECT_TRUE(Vc2AnalogValueShown(image_.data(), 2, 0));
  Put(kVc2OffDriveFlag1, 1u << 2);
  EXPECT_EQ(Vc2InputRowView(s, 8).Kind, IoRowKind::Lamp);
  EXPECT_FALSE(Vc2AnalogValueShown(image_.data(), 2, 0));
  // Fieldbus sources show the terminal as analog whatever the flag says.
  s.ControlSource = 2;
  EXPECT_EQ(Vc2InputRowView(s, 8).Kind, IoRowKind::Analog);
  // Models 0 and 1 have no third analog input.
  EXPECT_FALSE(Vc2AnalogValueShown(image_.data(), 0, 2));
}

TEST_F(IoImageTest, OutputsFollowTheModelListOrTheBus) {
  IoImageSnapshot s = Snap(2, 1);
  Put(1476, 12);  // row 4: code equal to the list's row count
  IoRowView v = Vc2OutputRowView(s, 4);
  EXPECT_EQ(v.Name, L" ----");
  EXPECT_EQ(v.NameColour, kGrey);
  EXPECT_EQ(v.InnerColour, kIoBtnFace);
  Put(1392, 0);
  s.Outputs = 0x01;
  v = Vc2OutputRowView(s, 0);
  EXPECT_EQ(v.Name, L"Lim. coppia");
  EXPECT_EQ(v.InnerColour, kIoRed);
  // Output 4 driven by the fieldbus.
  Put(kVc2OffDriveFlag1, 1u << 8);
  EXPECT_EQ(Vc2OutputRowView(s, 4).Name, L"Bus control out 4");
  // I/O control never uses the bus names.
  s.ControlSource = 0;
  EXPECT_EQ(Vc2OutputRowView(s, 4).Name, L" ----");
}

TEST_F(IoImageTest, NeutralFixedAndProfibusStyles) {
  IoImageSnapshot s = Snap(0, 0);
  s.Data = false;
  IoRowView v = Vc2InputRowView(s, 0);
  EXPECT_EQ(v.Name, L" ----");
  EXPECT_EQ(v.OuterColour, kIoBtnFace);
  EXPECT_EQ(v.InnerColour, kIoBtnFace);
  EXPECT_EQ(Vc2InputRowView(s, 6).Value, L" ----");
  EXPECT_EQ(Vc2OutputRowView(s, 0).Name, L" ----");
  // The fixed assignment names the inputs by number.
  s = Snap(0, 1);
  s.FixedAssignment = true;
  s.InputState = 0x0001;
  v = Vc2InputRowView(s, 0);
  EXPECT_EQ(v.Name, L"Power On/Off");
  EXPECT_EQ(v.InnerColour, kLampOrange);
  EXPECT_EQ(Vc2InputRowView(s, 2).NameColour, kGrey);
  // Profibus in a mode without a table leaves the inputs as they are.
  s = Snap(2, 5);
  s.Mode = 3;
  EXPECT_EQ(Vc2InputRowView(s, 0).Kind, IoRowKind::Keep);
  EXPECT_NE(Vc2OutputRowView(s, 0).Kind, IoRowKind::Keep);
  s.Mode = -1;
  EXPECT_EQ(Vc2InputRowView(s, 1).Name, L"Fine Corsa CW");
  EXPECT_EQ(Vc2InputRowView(s, 9).Kind, IoRowKind::Analog);
  EXPECT_EQ(Vc2InputRowView(s, 11).Kind, IoRowKind::Keep);  // beyond the model's rows
}

TEST_F(IoImageTest, PowerInputsPreferPowerOperationResetThenPowerOperation) {
  SetModel(2);
  Put16(0, Vc2InputFields[2].Modbus, 4);
  Put16(0, Vc2InputFields[6].Modbus, 5);
  Put16(0, Vc2InputFields[3].Modbus, 3);
  Vc2FindPowerInputs();
  EXPECT_EQ(MdbPowerInputs.PowerKind, 3);
  EXPECT_EQ(MdbPowerInputs.PowerInput, 6);
  EXPECT_EQ(MdbPowerInputs.ResetFound, 1);
  EXPECT_EQ(MdbPowerInputs.ResetInput, 3);
  EXPECT_EQ(MdbPowerInputs.HaltFound, 0);
  EXPECT_EQ(MdbPowerInputs.HaltInput, kNoBusInput);
  // An analog terminal counts only while used as a digital input.
  Put16(0, Vc2InputFields[6].Modbus, 0);
  Put16(0, Vc2InputFields[2].Modbus, 0);
  Put16(0, Vc2InputFields[9].Modbus, 1);
  Vc2FindPowerInputs();
  EXPECT_EQ(MdbPowerInputs.PowerKind, 0);
  Put16(0, kVc2OffDriveFlag1, 1u << 3);
  Vc2FindPowerInputs();
  EXPECT_EQ(MdbPowerInputs.PowerKind, 1);
  EXPECT_EQ(MdbPowerInputs.PowerInput, 9);
}

}  // namespace
