// Rules of the remote-control toolbars: the function texts of the buttons,
// the I/O band's rows, the Modbus power band, the mode band that each
// control source and reported mode calls for, and the Modbus commands that
// go to a bus input or fall back to the control-word bit.
#include "Vc2LogicFixture.h"
#include "core/Vc2LiveValues.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "vc2/main/logic/Vc2BusControl.h"
#include "vc2/main/logic/Vc2RemoteRules.h"

namespace {

std::u16string Caption(uint16_t code, int n, unsigned k, bool io, unsigned lang = 1) {
  return Vc2FunctionButtonTexts(InputFunctionTable[code], lang, n, k, code, io).Caption;
}

class RemoteRulesTest : public Vc2LogicTest {
 protected:
  Vc2ModeBandChoice Choose(uint16_t cs, int8_t mode, uint16_t telegram = 0) {
    Vc2RemoteState s;
    s.Image = Img(0);
    s.Model = 2;
    s.ControlSource = cs;
    s.Mode = mode;
    s.Telegram = telegram;
    return Vc2ChooseModeBand(s);
  }
};

TEST_F(RemoteRulesTest, SelectorInputsCarryPrefixAndOrdinalSuffix) {
  // Ordinals 1, 2, 3 (the count of earlier inputs with the same code) give
  // the suffixes 0, 1, 2.
  EXPECT_EQ(Caption(14, 2, 1, true), u"[I.2]Sel/St: B0/I0");
  EXPECT_EQ(Caption(14, 4, 2, true), u"[I.4]Sel/St: B1/I1");
  EXPECT_EQ(Caption(14, 5, 3, true), u"[I.5]Sel/St: B2/I2");
  const Vc2ButtonTexts t = Vc2FunctionButtonTexts(InputFunctionTable[14], 1, 5, 3, 14, true);
  EXPECT_EQ(t.Hint, u"[I.5] Selec./Start: B2/I2");
  EXPECT_EQ(Caption(17, 10, 1, true), std::u16string(u"[I.10]") + InputFunctionTable[17].ShortName[1] + u": Bit0");
  // Off I/O control, and without prefix, the plain names.
  EXPECT_EQ(Caption(14, 2, 1, false), u"[I.2]Sel/St");
  EXPECT_EQ(Caption(14, -1, 0, false), u"Sel/St");
}

TEST_F(RemoteRulesTest, NullRowShowsDashesAndItsChineseName) {
  EXPECT_EQ(Caption(0, 6, 0, true, 3), u"[I.6]---");
  EXPECT_EQ(Vc2FunctionButtonTexts(InputFunctionTable[0], 3, 6, 0, 0, true).Hint, u"[I.6] 零值-关闭");
  EXPECT_EQ(Vc2FunctionButtonTexts(InputFunctionTable[0], 1, 6, 0, 0, true).Hint, u"[I.6] Null-Off");
}

TEST_F(RemoteRulesTest, IoButtonRowsFollowInputsModelAndGenerator) {
  SetModel(0);
  for (unsigned n = 0; n < 8; ++n) Put16(0, Vc2InputFields[n].Digital, 14);
  unsigned k = 0;
  // Model 0 without the option bits: I6 and I7 do not exist.
  EXPECT_EQ(Vc2IoButtonCode(Img(0), 0, 5, 2, false, k), 14);
  EXPECT_EQ(k, 3u);
  EXPECT_EQ(Vc2IoButtonCode(Img(0), 0, 5, 6, false, k), 0);
  Put16(0, kVc2OffDriveFlag1, 0x000C);
  EXPECT_EQ(Vc2IoButtonCode(Img(0), 0, 5, 6, false, k), 14);
  // A code not valid in the class or outside the table shows row 0.
  EXPECT_EQ(Vc2IoButtonCode(Img(0), 0, 16, 2, false, k), 0);
  Put16(0, Vc2InputFields[3].Digital, 40);
  EXPECT_EQ(Vc2IoButtonCode(Img(0), 0, 5, 3, false, k), 0);
  // The waveform generator fixes I0..I5, I6 keeps its function.
  const uint16_t fixed[6] = {1, 3, 0, 0, 0, 4};
  for (unsigned n = 0; n < 6; ++n) EXPECT_EQ(Vc2IoButtonCode(Img(0), 0, 5, n, true, k), fixed[n]) << n;
  EXPECT_EQ(Vc2IoButtonCode(Img(0), 0, 5, 6, true, k), 14);
}

TEST_F(RemoteRulesTest, ModbusPowerBandFollowsTheCombinedPowerFunctions) {
  SetModel(2);
  const Vc2ModbusPowerRows plain = Vc2ChooseModbusPowerRows(Img(0), 2, false);
  EXPECT_EQ(plain.Power, 1);
  EXPECT_EQ(plain.Operation, 2);
  EXPECT_EQ(plain.Reset, 3);
  Put16(0, Vc2InputFields[1].Modbus, 4);
  const Vc2ModbusPowerRows four = Vc2ChooseModbusPowerRows(Img(0), 2, false);
  EXPECT_EQ(four.Power, 4);
  EXPECT_EQ(four.Operation, 0);
  EXPECT_EQ(four.Reset, 3);
  Put16(0, Vc2InputFields[3].Modbus, 5);
  const Vc2ModbusPowerRows five = Vc2ChooseModbusPowerRows(Img(0), 2, false);
  EXPECT_EQ(five.Power, 5);
  EXPECT_EQ(five.Operation, 0);
  EXPECT_EQ(five.Reset, 0);
  EXPECT_EQ(five.Halt, 6);
  EXPECT_EQ(Vc2ChooseModbusPowerRows(Img(0), 2, true).Power, 1);
  EXPECT_EQ(Vc2FunctionButtonTexts(BusInputFunctionTable[5], 1, 3, 0, 5, false).Caption, u"[I.3]Pw/Op/Res");
}

TEST_F(RemoteRulesTest, ModeBandByControlSourceAndReportedMode) {
  struct Case {
    uint16_t cs;
    int8_t mode;
    uint16_t telegram;
    int8_t band;
    uint16_t visible;
  };
  const Case cases[] = {
      {1, 0, 0, kBandMdbVel, 0x01},        {1, 1, 0, kBandNone, 0},          {1, 2, 0, kBandMdbGrbx, 0x3FF},
      {1, 4, 0, kBandMdbCam, 0x3FF},       {1, 5, 0, kBandPress, 0x03},      {1, 7, 0, kBandWinder, 0x3FF},
      {1, 8, 0, kBandZet, 0x03},           {6, 0, 0, kBandMdbVel, 0x01},     {2, 1, 0, kBandCanPos, 0x7},
      {3, 2, 0, kBandCanVel, 0x7},         {2, 6, 0, kBandCanHp, 0x1},       {2, -1, 0, kBandCanGrbx, 0xF},
      {2, -2, 0, kBandPress, 0x3},         {3, -4, 0, kBandWinder, 0x3FF},   {2, -5, 0, kBandZet, 0x3},
      {2, -30, 0, kBandNone, 0},           {4, 1, 1, kBandNone, 0},          {4, 1, 120, kBandPrfnetVel, 0x7},
      {4, 3, 120, kBandNone, 0},           {4, -5, 0, kBandPrfnetPos, 0x3F}, {4, -6, 0, kBandMdbGrbx, 0x2FF},
      {5, -1, 0, kBandPrfnetVel, 0x7},     {5, 2, 0, kBandPrfbusPos, 0x7F},  {5, -3, 0, kBandPrfbusTrq, 0x1},
      {5, -8, 0, kBandZet, 0x3},           {0, 3, 0, kBandNone, 0},
  };
  for (const Case& c : cases) {
    const Vc2ModeBandChoice r = Choose(c.cs, c.mode, c.telegram);
    EXPECT_EQ(r.Band, c.band) << c.cs << "/" << int(c.mode);
    EXPECT_EQ(r.Visible, c.visible) << c.cs << "/" << int(c.mode);
  }
}

TEST_F(RemoteRulesTest, PositionBandButtonsBySubMode) {
  auto bits = [](std::initializer_list<int> l) {
    uint16_t m = 0;
    for (int b : l) m = static_cast<uint16_t>(m | 1u << b);
    return m;
  };
  const uint16_t jogs = bits({kMdbPosJogPlus, kMdbPosJogMinus, kMdbPosJogAnalog, kMdbPosSetHome});
  const uint16_t sq = bits({kMdbPosStartQuota});
  const uint16_t ar = bits({kMdbPosAssRel});
  const uint16_t presets = 0x3F << kMdbPosB0;
  const uint16_t expected[5] = {static_cast<uint16_t>(sq | ar | jogs), static_cast<uint16_t>(sq | jogs),
                                static_cast<uint16_t>(sq | jogs | presets),
                                static_cast<uint16_t>(sq | bits({kMdbPosResetIndex}) | jogs), jogs};
  for (uint16_t pm = 0; pm < 5; ++pm) {
    Put16(0, kVc2OffPosManagement, pm);
    EXPECT_EQ(Choose(1, 3).Visible, expected[pm]) << pm;
  }
  // "Position flag 2" bit 3 takes the absolute/relative choice away.
  Put16(0, kVc2OffPosManagement, 0);
  Put16(0, 1782, 0x0008);
  EXPECT_EQ(Choose(1, 3).Visible, sq | jogs);
  // EtherNet/IP needs bit 15 of the selection index too.
  Put16(0, 1782, 0);
  EXPECT_EQ(Choose(6, 3).Visible, sq | jogs);
  Put16(0, kVc2OffSelectionIndex, 0x8000);
  EXPECT_EQ(Choose(6, 3).Visible, sq | ar | jogs);
  // Cylinder sub-modes on Modbus have no analog jog.
  const uint16_t cylJogs = bits({kMdbPosJogPlus, kMdbPosJogMinus, kMdbPosSetHome});
  Put16(0, kVc2OffCylinderManagement, 1);
  EXPECT_EQ(Choose(1, 6).Visible, sq | cylJogs | presets);
  Put16(0, kVc2OffCylinderManagement, 2);
  EXPECT_EQ(Choose(1, 6).Visible, cylJogs);
  // Preset speeds replace "Rev. speed" on Modbus; EtherNet/IP then has no band.
  Put16(0, kVc2OffSpeedRefType, 3);
  EXPECT_EQ(Choose(1, 0).Visible, 0x7E);
  EXPECT_EQ(Choose(6, 0).Band, kBandNone);
  // Press: "Crtl-Press ON" only with a press management; CANopen cylinder
  // hides "A/R" with its own management byte.
  Put16(0, kVc2OffPressManagement, 1);
  EXPECT_EQ(Choose(1, 5).Visible, 0x7);
  EXPECT_EQ(Choose(2, -3).Visible, 0xF);
  Img(0)[5746] = 1;
  EXPECT_EQ(Choose(2, -3).Visible, 0xD);
}

class RemoteCommandTest : public RemoteRulesTest {
 protected:
  void SetUp() override {
    RemoteRulesTest::SetUp();
    OpenRunningLink();
    DrvLink().StatusFlags.store(0);
    SetModel(2);
  }
  void TearDown() override {
    CloseLink();
    RemoteRulesTest::TearDown();
  }
  static int Count(uint8_t command) {
    int n = 0;
    for (LinkMessage* m = LinkQueue().Head; m; m = m->next)
      if (DrvMsgType(m->data) == command) ++n;
    return n;
  }
};

TEST_F(RemoteCommandTest, ModbusFunctionOnABusInputDrivesItsVirtualInput) {
  _VxCm._DrvAfeCm.ControlSource[0] = 1;
  Put16(0, Vc2InputFields[2].Modbus, 13);
  Vc2ModbusCommand(6, 13, true);
  EXPECT_EQ(_VxCm.VirtualInputWord, 0x0004);
  EXPECT_EQ(Vc2CommandWord(Vc2CmdWord::Modbus), 0);
  EXPECT_EQ(Count(CMD_SET_PROC), 1);
  EXPECT_EQ(Count(CMD_WRITE_VAR), 0);
  Vc2ModbusCommand(6, 13, false);
  EXPECT_EQ(_VxCm.VirtualInputWord, 0);
}

TEST_F(RemoteCommandTest, UnassignedFunctionOrOtherSourceFallsBackToTheWordBit) {
  Put16(0, Vc2InputFields[2].Modbus, 13);
  for (uint16_t cs : {uint16_t{1}, uint16_t{6}}) {
    DrvClearQueue();
    _VxCm._DrvAfeCm.ControlSource[0] = cs;
    Vc2ChangeCommandWord(Vc2CmdWord::Modbus, 0, 0xFFFF, false);
    // Function 14 sits on no bus input; on EtherNet/IP even 13 uses the bit.
    Vc2ModbusCommand(5, 14, true);
    Vc2ModbusCommand(6, 13, cs == 6);
    EXPECT_EQ(Vc2CommandWord(Vc2CmdWord::Modbus), cs == 6 ? 0x0060 : 0x0020) << cs;
    EXPECT_EQ(Count(CMD_SET_PROC), cs == 6 ? 0 : 1) << cs;
  }
}

}  // namespace
