// State decoders and remote power sequences of the fieldbus profiles, each
// sequence driven call by call the way the main frame's 20 ms refresh does,
// with the link thread's part played by emptying the queue after a call.
#include <algorithm>

#include "Vc2LogicFixture.h"
#include "core/ByteOrder.h"
#include "core/Vc2LiveValues.h"
#include "dict/Vc2Fields.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Tick.h"
#include "vc2/main/logic/Vc2BusControl.h"
#include "vc2/main/logic/Vc2BusDefaults.h"
#include "vc2/main/logic/Vc2BusModes.h"
#include "vc2/main/logic/Vc2BusStates.h"
#include "vc2/main/logic/Vc2RemoteRules.h"

namespace {

struct Sent {
  uint8_t Command;
  uint16_t Value;  // the word written, or the procedure's value
  bool operator==(const Sent& o) const { return Command == o.Command && Value == o.Value; }
};
std::ostream& operator<<(std::ostream& os, const Sent& s) {
  return os << "{" << int(s.Command) << ", 0x" << std::hex << s.Value << std::dec << "}";
}
Sent W(uint16_t v) { return {CMD_WRITE_VAR, v}; }
Sent Proc(uint16_t v) { return {CMD_SET_PROC, v}; }
using SentList = std::vector<Sent>;

class BusStatesTest : public Vc2LogicTest {
 protected:
  void SetUp() override {
    Vc2LogicTest::SetUp();
    OpenRunningLink();
    BusResetTick = 0;
    Vc2ForgetPowerSteps();
    MdbPowerInputs = MdbPowerInputsRecord{};
    _VxCm.BusControlState = 0x10;
    _VxCm.VirtualInputWord = 0;
  }
  void TearDown() override {
    CloseLink();
    Vc2LogicTest::TearDown();
  }
  static void Source(uint16_t cs) { _VxCm._DrvAfeCm.ControlSource[0] = cs; }
  static void Status(uint16_t sw) {
    _VC2.Status.Byte8 = static_cast<uint8_t>(sw);
    _VC2.Status.Byte9 = static_cast<uint8_t>(sw >> 8);
  }
  static void Word(uint16_t cs, uint16_t w) { byteorder::PutLe16(Vc2BusControlWordField(cs), w); }
  // The drive's poll after it took a control word: its status and the word
  // it reports in effect.
  static void Drive(uint16_t sw, uint16_t inEffect) {
    Status(sw);
    _VC2.Status.Byte10 = static_cast<uint8_t>(inEffect);
    _VC2.Status.Byte11 = static_cast<uint8_t>(inEffect >> 8);
  }
  // What the call queued, the queue then emptied as the link thread does.
  static SentList Drain() {
    SentList v;
    for (LinkMessage* m = LinkQueue().Head; m; m = m->next) {
      const uint8_t c = DrvMsgType(m->data);
      if (c == CMD_WRITE_VAR) v.push_back(W(static_cast<uint16_t>(m->data[6] | m->data[7] << 8)));
      if (c == CMD_SET_PROC) v.push_back(Proc(static_cast<uint16_t>(m->data[3] | m->data[4] << 8)));
    }
    DrvClearQueue();
    return v;
  }
  static SentList Run(uint16_t cs) {
    Vc2RunPowerSequence(cs);
    return Drain();
  }
};

// ---- decoders ----------------------------------------------------------------------

TEST(BusStateDecoders, CiA402) {
  const struct {
    uint16_t sw;
    int16_t state;
  } cases[] = {{0x0207, 6}, {0x0237, 5}, {0x0250, 2}, {0x0008, 8}, {0x0028, 8},
               {0x0000, 1}, {0x0021, 3}, {0x0023, 4}, {0x000F, 7}, {0x0001, 0}};
  for (const auto& c : cases) EXPECT_EQ(CiA402DecodeState(c.sw), c.state) << std::hex << c.sw;
}

TEST(BusStateDecoders, ModbusProfileTakesTheFirstRuleAndIgnoresOtherBits) {
  const struct {
    uint16_t sw;
    int16_t state;
  } cases[] = {{0x4010, 7}, {0x4000, 6}, {0x000C, 4}, {0x0008, 5}, {0x0003, 3}, {0x0001, 2}, {0x0000, 1}, {0xBFE0, 1}};
  for (const auto& c : cases) EXPECT_EQ(MdbDecodeState(c.sw), c.state) << std::hex << c.sw;
}

TEST(BusStateDecoders, Profidrive) {
  const struct {
    uint16_t zsw1, stw1;
    int16_t bus, net;
  } cases[] = {{0x0040, 0x0000, 1, 1}, {0x0023, 0x0001, 3, 6}, {0x0023, 0x0000, 8, 6}, {0x0003, 0x0001, 5, 3},
               {0x0027, 0x000F, 0, 4}, {0x0037, 0x000F, 4, 4}, {0x0037, 0x0007, 6, 4}, {0x0013, 0x0000, 5, 5},
               {0x0033, 0x0000, 8, 3}, {0x0001, 0x0000, 2, 2}, {0x0000, 0x0000, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(PrfBusDecodeState(c.zsw1, c.stw1), c.bus) << std::hex << c.zsw1 << " " << c.stw1;
    EXPECT_EQ(PrfNetDecodeState(c.zsw1), c.net) << std::hex << c.zsw1;
  }
}

TEST_F(BusStatesTest, EveryDecodedStateHasItsOwnTextAndOthersShowDashes) {
  Settings.UiLanguage = 1;
  EXPECT_STREQ(PrfStateName(8), L"Ramp Off");
  EXPECT_STRNE(PrfStateName(8), PrfStateName(0));
  EXPECT_STREQ(PrfStateName(9), L"-----");
  EXPECT_STREQ(PrfStateName(-1), L"-----");
  EXPECT_STREQ(MdbStateName(3), L"Operation enabled");
  EXPECT_STREQ(MdbStateName(8), L"-----");
  EXPECT_STREQ(CiA402StateName(5), L"Operation enabled");
  EXPECT_STREQ(CiA402StateName(0), L"-----");
  Settings.UiLanguage = 0;
  EXPECT_STREQ(MdbStateName(1), L"Potenza Off");
}

TEST(BusModeMaps, ProfibusModesStayWithinTheSixListItems) {
  for (int16_t mode : {1, 7, -5, -30, 32767}) EXPECT_EQ(PrfBusModeToIndex(mode), 0) << mode;
  const int16_t modes[] = {1, 2, -1, -2, -3, -4};
  for (uint16_t i = 0; i < kPrfBusModeCount; ++i) {
    EXPECT_EQ(PrfBusIndexToMode(i), modes[i]);
    if (i) {
      EXPECT_EQ(PrfBusModeToIndex(modes[i]), i);
    }
  }
  EXPECT_EQ(PrfBusIndexToMode(6), 1);
  EXPECT_STREQ(PrfBusModeNameLang(0, 1), L"[ 1]Digital speed");
  EXPECT_STREQ(PrfBusModeNameLang(5, 0), L"[-4]ServoPressa");
  EXPECT_STREQ(PrfBusModeNameLang(6, 1), L"-----");
}

// ---- CiA 402 -------------------------------------------------------------------------

TEST_F(BusStatesTest, CiA402PowerOnStepsWithTheDriveAndOffAgain) {
  Source(2);
  Word(2, 0x0000);
  _VxCm.BusControlState |= 0x03;  // Power and Oper.
  Status(0x0250);  // switch on disabled
  EXPECT_EQ(Run(2), SentList{W(0x0006)});
  Drive(0x0231, 0x0006);  // ready to switch on
  EXPECT_EQ(Run(2), SentList{W(0x0007)});
  Drive(0x0233, 0x0007);  // switched on
  EXPECT_EQ(Run(2), SentList{W(0x000F)});
  Drive(0x0237, 0x000F);  // operation enabled: nothing more
  EXPECT_EQ(Run(2), SentList{});
  EXPECT_EQ(Run(2), SentList{});
  // "Oper." released: disable operation.
  _VxCm.BusControlState &= ~0x02;
  EXPECT_EQ(Run(2), SentList{W(0x0007)});
  // Power released before the drive answered: the step waits for it.
  _VxCm.BusControlState &= ~0x01;
  EXPECT_EQ(Run(2), SentList{});
  Drive(0x0233, 0x0007);
  // Disable voltage, the requests cleared.
  EXPECT_EQ(Run(2), SentList{W(0x0000)});
  Drive(0x0250, 0x0000);
  EXPECT_EQ(Run(2), SentList{});
}

TEST_F(BusStatesTest, CiA402SendsNothingInTheCustomerModeAndTreatsAFaultAsTheDecoderDoes) {
  Source(3);
  _VxCm.BusControlState |= 0x03;
  Status(0x0250);
  _VC2.DriveImage[0][Vc2Fields::kModesOfOperation.offset] = static_cast<uint8_t>(-30);
  EXPECT_EQ(Run(3), SentList{});
  EXPECT_EQ(_VxCm.BusControlState & 0x03, 0x03);
  _VC2.DriveImage[0][Vc2Fields::kModesOfOperation.offset] = 1;
  // Fault with bit 5 set: the decoder says fault (8), so does the sequence:
  // nothing to switch off, the requests dropped.
  Word(3, 0x000F);
  Status(0x0228);
  ASSERT_EQ(CiA402DecodeState(0x0228), 8);
  EXPECT_EQ(Run(3), SentList{});
  EXPECT_EQ(_VxCm.BusControlState & 0x07, 0);
}

TEST_F(BusStatesTest, TheFaultResetBitFallsOnTheFirstCallAfter800ms) {
  FakeTickClock clock(5000);
  Source(2);
  Status(0x0250);
  Word(2, 0x0080);
  BusResetTick = clock.Now();
  clock.Advance(800);
  EXPECT_EQ(Run(2), SentList{});
  clock.Advance(1);
  EXPECT_EQ(Run(2), SentList{W(0x0000)});
  EXPECT_EQ(Run(2), SentList{});
}

// ---- Modbus profile --------------------------------------------------------------------

TEST_F(BusStatesTest, ModbusHaltModeOneBlocksTheSwitchOnAndModeTwoDoesNot) {
  Source(1);
  _VxCm.BusControlState |= 0x01;
  Status(0x0000);
  Word(1, 0x0008);  // halt
  ImgPutU16(Img(0), Vc2Fields::kHaltOptionCode_6412.offset, 1);
  EXPECT_EQ(Run(1), SentList{});
  ImgPutU16(Img(0), Vc2Fields::kHaltOptionCode_6412.offset, 2);
  EXPECT_EQ(Run(1), SentList{W(0x0009)});
  // Switched on: no repeat.
  Status(0x0001);
  EXPECT_EQ(Run(1), SentList{});
}

TEST_F(BusStatesTest, ModbusOperationFollowsItsButtonAndAFaultDropsTheRequests) {
  Source(1);
  Word(1, 0x0000);
  _VxCm.BusControlState |= 0x03;
  Status(0x0000);
  EXPECT_EQ(Run(1), (SentList{W(0x0001), W(0x0003)}));
  Drive(0x0003, 0x0003);
  EXPECT_EQ(Run(1), SentList{});
  Status(0x0013);  // fault
  EXPECT_EQ(Run(1), SentList{W(0x0000)});
  EXPECT_EQ(_VxCm.BusControlState & 0x07, 0);
}

TEST_F(BusStatesTest, ModbusAcknowledgeOnAResetInputIsReleasedOnceAfter800ms) {
  FakeTickClock clock(9000);
  Source(1);
  MdbPowerInputs.ResetFound = 1;
  MdbPowerInputs.ResetInput = 3;
  ImgPutU16(Img(0), Vc2Fields::kBusInputPolarity.offset, 0xFFFF);
  Status(0x0000);
  _VxCm.VirtualInputWord = 0x0008;  // the acknowledge edge: equal to the polarity
  BusResetTick = clock.Now();
  clock.Advance(800);
  EXPECT_EQ(Run(1), SentList{});
  clock.Advance(1);
  EXPECT_EQ(Run(1), SentList{Proc(0x0000)});
  EXPECT_EQ(_VxCm.VirtualInputWord, 0x0000);
  clock.Advance(2000);
  EXPECT_EQ(Run(1), SentList{});
}

TEST_F(BusStatesTest, VirtualInputsChangeOnlyTheirBitAndInputFifteenNone) {
  _VxCm.VirtualInputWord = 0x0100;
  MdbSetVirtualInput(15, true);
  EXPECT_EQ(_VxCm.VirtualInputWord, 0x0100);
  EXPECT_EQ(Drain(), SentList{});
  MdbSetVirtualInput(2, true);
  EXPECT_EQ(_VxCm.VirtualInputWord, 0x0104);
  EXPECT_EQ(Drain(), SentList{Proc(0x0104)});
  MdbSetVirtualInput(2, true);
  EXPECT_EQ(Drain(), SentList{});
}

TEST_F(BusStatesTest, EthernetIpUsesTheControlWordAndNeverTheModbusInputs) {
  // Inputs found for Modbus control stay out of the EtherNet/IP sequence.
  MdbPowerInputs.PowerKind = 1;
  MdbPowerInputs.PowerInput = 0;
  Source(6);
  Word(6, 0x0000);
  _VxCm.BusControlState |= 0x01;
  Status(0x0000);
  EXPECT_EQ(Run(6), SentList{W(0x0001)});
  EXPECT_EQ(_VxCm.VirtualInputWord, 0);
}

// ---- PROFIdrive ----------------------------------------------------------------------------

TEST_F(BusStatesTest, ProfibusPowerOnAndOperation) {
  FakeTickClock clock(20000);
  Source(5);
  Word(5, 0x0000);
  _VxCm.BusControlState |= 0x03;
  // Switching on inhibited: left with ON/OFF1 clear and OFF2, OFF3 released.
  Status(0x0040);
  EXPECT_EQ(Run(5), SentList{W(0x0406)});
  // The next tick, before the drive's poll answers: the word is on its way.
  clock.Advance(20);
  EXPECT_EQ(Run(5), SentList{});
  Drive(0x0031, 0x0406);  // ready for switching on: ON
  EXPECT_EQ(Run(5), SentList{W(0x0407)});
  Drive(0x0033, 0x0407);
  EXPECT_EQ(Run(5), SentList{W(0x040F)});
  Drive(0x0037, 0x040F);
  EXPECT_EQ(Run(5), SentList{});
  // A released halt button holds switching on back.
  _VxCm.BusControlState |= 0x04;
  Status(0x0040);
  EXPECT_EQ(Run(5), SentList{});
  // Fault: off, requests dropped; written again only after the answer's
  // time and while the drive does not report the word in effect.
  Status(0x0008);
  _VC2.Status.Byte10 = 0x0F;
  _VC2.Status.Byte11 = 0x04;
  EXPECT_EQ(Run(5), SentList{W(0x0400)});
  EXPECT_EQ(_VxCm.BusControlState & 0x03, 0);
  clock.Advance(20);
  EXPECT_EQ(Run(5), SentList{});
  clock.Advance(500);
  EXPECT_EQ(Run(5), SentList{W(0x0400)});
  _VC2.Status.Byte10 = 0x00;
  clock.Advance(600);
  EXPECT_EQ(Run(5), SentList{});
}

// Each step's word goes out once while the drive's poll has not yet shown
// the new state (the queue emptied between ticks as the link thread does);
// a drive that has the word in effect and stays is not written again.
TEST_F(BusStatesTest, AStepIsNotRepeatedWhileTheDrivesAnswerIsOnItsWay) {
  FakeTickClock clock(30000);
  const struct {
    uint16_t source, status, word;
  } cases[] = {{2, 0x0250, 0x0006}, {1, 0x0000, 0x0001}, {6, 0x0000, 0x0001}, {5, 0x0031, 0x0407}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    Source(c.source);
    Word(c.source, 0x0000);
    _VC2.Status.Byte10 = _VC2.Status.Byte11 = 0;
    _VxCm.BusControlState = 0x11;  // remote, Power
    Status(c.status);
    EXPECT_EQ(Run(c.source), SentList{W(c.word)});
    for (int tick = 0; tick < 20; ++tick) {  // 400 ms without an answer
      clock.Advance(20);
      EXPECT_EQ(Run(c.source), SentList{});
    }
    // No answer after 500 ms: once more.
    clock.Advance(120);
    EXPECT_EQ(Run(c.source), SentList{W(c.word)});
    // The drive reports the word in effect but stays: nothing more.
    _VC2.Status.Byte10 = static_cast<uint8_t>(c.word);
    _VC2.Status.Byte11 = static_cast<uint8_t>(c.word >> 8);
    clock.Advance(1000);
    EXPECT_EQ(Run(c.source), SentList{});
    clock.Advance(20);
  }
}

// The Profibus state page stores the word the drive reports, which is the
// word before the step until the drive's next poll: the step is not
// written a second time for it.
TEST_F(BusStatesTest, TheReportedWordTheProfibusPageStoresDoesNotRepeatTheStep) {
  FakeTickClock clock(40000);
  Source(5);
  Word(5, 0x0405);
  _VxCm.BusControlState = 0x11;
  Status(0x0040);
  _VC2.Status.Byte10 = 0x05;
  _VC2.Status.Byte11 = 0x04;
  EXPECT_EQ(Run(5), SentList{W(0x0406)});
  Word(5, 0x0405);  // the page takes the reported word
  clock.Advance(20);
  EXPECT_EQ(Run(5), SentList{});
  // Unanswered for more than 500 ms: once more.
  clock.Advance(500);
  EXPECT_EQ(Run(5), SentList{W(0x0406)});
}

// A button's write of the control word comes first: the sequence steps on
// the drive's status only once the drive reports that word in effect (so
// the step never overtakes it or replaces it in the send queue), and then
// at once, also when Power is pressed again after a release before the
// drive was ready to operate.
TEST_F(BusStatesTest, ProfibusStepsFollowThePowerButtonsWriteOnceTheDriveAnswers) {
  FakeTickClock clock(50000);
  Source(5);
  Word(5, 0x0400);
  _VxCm.BusControlState = 0x10;
  Status(0x0040);
  auto answer = [](uint16_t w) {
    _VC2.Status.Byte10 = static_cast<uint8_t>(w);
    _VC2.Status.Byte11 = static_cast<uint8_t>(w >> 8);
  };
  answer(0x0400);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Power: the button's write, as the frame's button makes it.
    _VxCm.BusControlState |= kRemotePower;
    Vc2ChangeCommandWord(Vc2CmdWord::Profidrive, 0x0405, 0);
    EXPECT_EQ(Drain(), SentList{W(0x0405)});
    clock.Advance(20);
    EXPECT_EQ(Run(5), SentList{});  // its answer is on its way
    answer(0x0405);
    clock.Advance(20);
    EXPECT_EQ(Run(5), SentList{W(0x0406)});
    answer(0x0406);
    Status(0x0031);  // ready for switching on
    // Released before the ON step, then pressed again.
    _VxCm.BusControlState &= ~kRemotePower;
    Vc2ChangeCommandWord(Vc2CmdWord::Profidrive, 0x0400, 0x0007);
    EXPECT_EQ(Drain(), SentList{W(0x0400)});
    answer(0x0400);
    Status(0x0040);
    clock.Advance(20);
    EXPECT_EQ(Run(5), SentList{});
  }
}

TEST_F(BusStatesTest, ProfinetWritesItsWordOnlyWhenItChanges) {
  Source(4);
  Word(4, 0x0406);
  _VxCm.BusControlState |= 0x03;
  Status(0x0040);  // switching on inhibited, the word already has bits 0 and 3 clear
  EXPECT_EQ(Run(4), SentList{});
  EXPECT_EQ(Run(4), SentList{});
  Status(0x0031);  // ready: ON
  EXPECT_EQ(Run(4), SentList{W(0x0407)});
  Status(0x0033);
  EXPECT_EQ(Run(4), SentList{W(0x040F)});
  Status(0x0037);
  EXPECT_EQ(Run(4), SentList{});
  _VxCm.BusControlState &= ~0x03;
  EXPECT_EQ(Run(4), SentList{W(0x0406)});
  EXPECT_EQ(Run(4), SentList{});
}

// ---- sensor format ----------------------------------------------------------------------

TEST(SensorFormatDefault, HeaderSensorTypeAndRevolutionsFromTheImage) {
  std::vector<uint8_t> img(kDriveImageSize, 0xAA);
  using namespace Vc2Fields;
  byteorder::PutLe16(img.data() + kTypeMotor.offset, 1);
  byteorder::PutLe16(img.data() + kFeedbackType.offset, 3);
  byteorder::PutLe16(img.data() + kBitMultiTurn_210.offset, 12);
  SetDefaultPrfDrvSensorFormat(img.data());
  const uint8_t* h = img.data() + kSensorFormatHeader.offset;
  EXPECT_EQ(h[0], 0x12);
  EXPECT_EQ(h[1], 0x51);
  EXPECT_EQ(h[2], 0);
  EXPECT_EQ(h[3], 0);
  EXPECT_EQ(byteorder::Le32(img.data() + kSensorType_7912.offset), 0xCAAAAAA9u);
  EXPECT_EQ(byteorder::Le32(img.data() + kDeterminableAbsoluteRevolutions_7928.offset), 4096u);
  EXPECT_EQ(byteorder::Le32(img.data() + kSensorResolution_7956.offset), 65536u);
  // Sensor 2's type and the bytes around the record stay.
  EXPECT_EQ(byteorder::Le32(img.data() + kSensorType_7952.offset), 0xAAAAAAAAu);
  EXPECT_EQ(img[kSensorFormatHeader.offset - 1], 0xAA);
  EXPECT_EQ(img[7992], 0xAA);
  // Another feedback, or no multi-turn bits: 0; a huge bit count is taken modulo 32.
  for (uint16_t fb : {uint16_t{2}, uint16_t{3}}) {
    byteorder::PutLe16(img.data() + kFeedbackType.offset, fb);
    byteorder::PutLe16(img.data() + kBitMultiTurn_210.offset, fb == 3 ? 0 : 12);
    SetDefaultPrfDrvSensorFormat(img.data());
    EXPECT_EQ(byteorder::Le32(img.data() + kDeterminableAbsoluteRevolutions_7928.offset), 0u) << fb;
  }
  byteorder::PutLe16(img.data() + kBitMultiTurn_210.offset, 33);
  SetDefaultPrfDrvSensorFormat(img.data());
  EXPECT_EQ(byteorder::Le32(img.data() + kDeterminableAbsoluteRevolutions_7928.offset), 2u);
}

}  // namespace
