// Control words of the fieldbus sources as the tool writes them: the
// word of the active source, the reset pulse (two writes that the send
// queue keeps apart), the halt request, and the power-sequence table.
#include "Vc2LogicFixture.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Tick.h"
#include "tests/support/QueuedSends.h"
#include "vc2/main/logic/Vc2BusControl.h"
#include "vc2/main/logic/Vc2BusStates.h"

namespace {

using namespace queuedsends;

class BusControlTest : public Vc2LogicTest {
 protected:
  void SetUp() override {
    Vc2LogicTest::SetUp();
    OpenRunningLink();
    DrvLink().StatusFlags.store(0);
    BusResetTick = 0;
    MdbPowerInputs = MdbPowerInputsRecord{};
  }
  void TearDown() override {
    CloseLink();
    // The table the program binds at start.
    Vc2InitPowerSequences();
    Vc2LogicTest::TearDown();
  }
  static void Source(uint16_t cs) { _VxCm._DrvAfeCm.ControlSource[0] = cs; }
};

TEST_F(BusControlTest, TheWordOfTheActiveSourceIsStoredAndWritten) {
  struct Case {
    uint16_t source;
    uint32_t live;  // place of the word in the live block
  } cases[] = {{1, 660}, {6, 660}, {2, 1028}, {3, 1028}, {4, 1166}, {5, 1166}};
  for (const Case& c : cases) {
    DrvClearQueue();
    Source(c.source);
    Vc2SendBusControlWord(0x1234);
    EXPECT_EQ(byteorder::Le16(_VC2.Live.Bytes + c.live), 0x1234) << c.source;
    EXPECT_EQ(Queued(), (std::vector<Sent>{Write(0x1234)})) << c.source;
  }
  // I/O control has no word: nothing changes, nothing is sent.
  DrvClearQueue();
  std::memset(_VC2.Live.Bytes, 0, sizeof _VC2.Live.Bytes);
  Source(0);
  Vc2SendBusControlWord(0x00FF);
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(byteorder::Le16(_VC2.Live.Bytes + 660), 0);
}

TEST_F(BusControlTest, ResetPulseReachesTheDriveAsTwoWritesEvenBehindAQueuedMessage) {
  FakeTickClock clock(70000);
  Source(2);
  byteorder::PutLe16(_VC2.Live.Bytes + kVc2LiveCiA402ControlWord, 0x008F);
  DrvSetProc(9, 1);  // something already waits at the head
  Vc2BusResetAlarm();
  EXPECT_EQ(Queued(), (std::vector<Sent>{Proc(9, 1), Write(0x000F), Write(0x008F)}));
  EXPECT_EQ(BusResetTick, 70000u);
  EXPECT_FALSE(Vc2BusResetDue(clock.Now() + 800));
  EXPECT_TRUE(Vc2BusResetDue(clock.Now() + 801));

  // PROFIdrive: control by PLC with the acknowledge edge.
  DrvClearQueue();
  Source(5);
  byteorder::PutLe16(_VC2.Live.Bytes + kVc2LivePrfControlWord1, 0x0001);
  Vc2BusResetAlarm();
  EXPECT_EQ(Queued(), (std::vector<Sent>{Write(0x0401), Write(0x0481)}));

  // Modbus without a reset input: bit 2.
  DrvClearQueue();
  Source(1);
  Vc2BusResetAlarm();
  EXPECT_EQ(Queued(), (std::vector<Sent>{Write(0x0000), Write(0x0004)}));

  // I/O: no pulse and no new tick.
  DrvClearQueue();
  clock.Advance(5000);
  Source(0);
  Vc2BusResetAlarm();
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(BusResetTick, 70000u);
}

TEST_F(BusControlTest, ModbusResetOnABusInputTogglesTheVirtualInputAgainstTheDrive) {
  SetModel(2);
  Source(1);
  Put16(0, Vc2InputFields[3].Modbus, 3);  // reset function on bus input 3
  Put16(0, 6430, 0x0000);                 // the drive reports input 3 off
  _VxCm.VirtualInputWord = 0x0001;
  Vc2BusResetAlarm();
  EXPECT_EQ(Queued(), (std::vector<Sent>{Proc(4, 0x0009), Proc(4, 0x0001)}));
  // EtherNet/IP ignores bus inputs and uses the control-word bit.
  DrvClearQueue();
  Source(6);
  Vc2BusResetAlarm();
  EXPECT_EQ(Queued(), (std::vector<Sent>{Write(0x0000), Write(0x0004)}));
}

TEST_F(BusControlTest, HaltSetsAndClearsTheHaltBitOrInput) {
  Source(1);
  Vc2BusHalt(true);
  Vc2BusHalt(false);
  EXPECT_EQ(Queued(), (std::vector<Sent>{Write(0x0008), Write(0x0000)}));
  DrvClearQueue();
  Source(3);
  Vc2BusHalt(true);
  EXPECT_EQ(Queued(), (std::vector<Sent>{Write(0x0100)}));
  // Profibus and Profinet have no halt.
  for (uint16_t cs : {4, 5}) {
    DrvClearQueue();
    Source(cs);
    Vc2BusHalt(true);
    EXPECT_TRUE(Queued().empty()) << cs;
  }
  // Modbus with the halt function on bus input 5.
  DrvClearQueue();
  SetModel(2);
  Source(1);
  Put16(0, Vc2InputFields[5].Modbus, 6);
  _VxCm.VirtualInputWord = 0;
  Vc2BusHalt(true);
  EXPECT_EQ(Queued(), (std::vector<Sent>{Proc(4, 0x0020)}));
}

TEST_F(BusControlTest, PowerSequencesRunByTheirSourceAndEmptyEntriesDoNothing) {
  static int calls[7];
  std::fill(std::begin(calls), std::end(calls), 0);
  g_Vc2PowerSequences.BySource[2] = [] { ++calls[2]; };
  g_Vc2PowerSequences.BySource[4] = [] { ++calls[4]; };
  for (uint16_t cs : {0, 1, 2, 3, 4, 5, 6, 7, 0xFFFF}) Vc2RunPowerSequence(cs);
  EXPECT_EQ(calls[2], 1);
  EXPECT_EQ(calls[4], 1);
  EXPECT_EQ(calls[3], 0);
}

}  // namespace
