// The remote power sequences end to end: the frame connected over USB to
// the simulated drive running its profile's state machine, the link thread
// sending what the frame queues. The user takes the drive over with the
// remote button and clicks "Power" and "Oper." on the remote toolbar; the
// drive steps to its operating state and back, and its log holds each
// control word once: nothing is written again once the status word shows
// the state. The program binds the sequences itself at start.
#include <algorithm>
#include <cwchar>
#include <mutex>
#include <sstream>

#include "FieldbusFrameFixture.h"
#include "core/Vc2LiveValues.h"
#include "links/msg/Comxline.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_stm.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_stm.h"
#include "vc2/main/logic/Vc2BusControl.h"
#include "vc2/main/logic/Vc2BusStates.h"

namespace {

struct PowerCase {
  uint16_t source;
  uint16_t key;  // of the control word on the source's bus
  uint16_t stateMask, on, operating, off;
  // The word the take-over request writes (the remote button's click
  // leaves it to that request: the drive is not yet under the tool's
  // control).
  uint16_t takeOver;
  // The words written for "Power", "Oper.", "Oper." released and "Power"
  // released: on PROFIdrive the "Power" button's own write comes first
  // (the sequence steps only once the drive reports it in effect), and the
  // release is the button's write alone.
  std::vector<uint16_t> power, oper, operOff, powerOff;
};

// Status words: Modbus switched on 0x01, operation 0x03, off 0; CiA 402
// switched on, operation enabled, switch on disabled; PROFIdrive S3 ready
// to operate, S4 operation, S1 switching on inhibited. Every PROFIdrive
// word carries bit 10 (control by PLC), which a drive needs to take it.
const PowerCase kCases[] = {
    {1, 0x0300, 0x401F, 0x0001, 0x0003, 0x0000, 0x0000, {0x0001}, {0x0003}, {0x0001}, {0x0000}},
    {6, 0x6664, 0x401F, 0x0001, 0x0003, 0x0000, 0x0000, {0x0001}, {0x0003}, {0x0001}, {0x0000}},
    {2, 0x6040, 0x006F, 0x0023, 0x0027, 0x0040, 0x0000, {0x0006, 0x0007}, {0x000F}, {0x0007}, {0x0000}},
    {3, 0x6040, 0x006F, 0x0023, 0x0027, 0x0040, 0x0000, {0x0006, 0x0007}, {0x000F}, {0x0007}, {0x0000}},
    {4, 967, 0x004F, 0x0003, 0x0007, 0x0040, 0x0400, {0x0406, 0x0407}, {0x040F}, {0x0407}, {0x0400}},
    {5, 967, 0x004F, 0x0003, 0x0007, 0x0040, 0x0400, {0x0405, 0x0406, 0x0407}, {0x040F}, {0x0407}, {0x0400}},
};

class PowerSequenceFrameTest : public Vc2FieldbusFrameTest {
 protected:
  // The control words the drive received by this key since the last ClearLog.
  std::vector<uint16_t> Written(uint16_t key) const {
    std::vector<uint16_t> v;
    for (const SimVc2Message& m : sim_.Received(CMD_WRITE_VAR))
      if (m.bytes.size() >= 8 && (m.bytes[2] | m.bytes[3] << 8) == key) v.push_back(m.bytes[6] | m.bytes[7] << 8);
    return v;
  }
  // The same, less a second try of the word just written that came half a
  // second later: the rule by which a step (and the take-over request)
  // goes out again when the drive has not answered it in that time, which
  // on a loaded machine can happen. It is measured here from the first
  // write's arrival, which its wait in the send queue may delay: 300 ms.
  std::vector<uint16_t> Steps(uint16_t key) const {
    std::vector<uint16_t> v;
    int64_t last = 0;
    for (const SimVc2Message& m : sim_.Received(CMD_WRITE_VAR)) {
      if (m.bytes.size() < 8 || (m.bytes[2] | m.bytes[3] << 8) != key) continue;
      const uint16_t w = m.bytes[6] | m.bytes[7] << 8;
      const bool secondTry = !v.empty() && v.back() == w && m.ms - last >= 300;
      last = m.ms;
      if (!secondTry) v.push_back(w);
    }
    return v;
  }
  // The log for a failure message: each write of the word with the
  // milliseconds since the first, and the other commands between them.
  std::string Log(uint16_t key) const {
    std::ostringstream os;
    int64_t first = -1;
    for (const SimVc2Message& m : sim_.Received()) {
      if (first < 0) first = m.ms;
      if (m.command == CMD_WRITE_VAR && m.bytes.size() >= 8 && (m.bytes[2] | m.bytes[3] << 8) == key)
        os << "0x" << std::hex << (m.bytes[6] | m.bytes[7] << 8) << std::dec << "@" << m.ms - first << " ";
      else if (m.command == CMD_SET_PROC && m.bytes.size() >= 3)
        os << "proc" << int(m.bytes[2]) << "@" << m.ms - first << " ";
    }
    return os.str();
  }
  bool DriveShows(const PowerCase& c, uint16_t state) const { return (sim_.StatusWord() & c.stateMask) == state; }

  // pagePath: a state page opened before the take-over (the Profibus
  // page also keeps the drive's control word as the one the sequence
  // goes on from); its state text is checked at operation.
  void Run(const PowerCase& c, std::initializer_list<std::wstring> pagePath = {},
           TVc2StatePageFrame* (*page)() = nullptr, const wchar_t* operatingText = nullptr) {
    SCOPED_TRACE(c.source);
    UiTest::MessageBoxRecorder boxes;
    sim_.SetRemoteAccept(true);
    ASSERT_TRUE(StartFieldbus(c.source, 2, L"-Y"));
    sim_.SetBusStates(true);
    // The frame has polled the drive's state: a sequence run on the status
    // from before would rightly switch off a drive it sees switched on.
    ASSERT_TRUE(PumpUntil([&] { return Vc2ReportedStatusWord() == sim_.StatusWord(); }, 5000));
    if (page) {
      ASSERT_TRUE(OpenPage(pagePath));
      ASSERT_NE(page(), nullptr);
    }
    TVC2FrameMain* f = Frame();
    ASSERT_TRUE(PumpUntil([&] { return f->SpeedButton_bus_remote->Enabled(); }, 5000));
    sim_.ClearLog();
    UiTest::Click(f->SpeedButton_bus_remote);
    ASSERT_TRUE(PumpUntil([&] { return (_VxCm.EditRightsWord & 0x08) != 0; }, 5000));  // the tool commands
    ASSERT_TRUE(PumpUntil([&] { return f->SpeedButton_bus_power->Enabled(); }, 5000));
    UiTest::ProcessMessagesFor(200);
    const std::vector<uint16_t> takeOver(1, c.takeOver);
    EXPECT_EQ(Steps(c.key), takeOver) << Log(c.key);
    EXPECT_TRUE(DriveShows(c, c.off)) << std::hex << sim_.StatusWord();

    auto step = [&](TSpeedButton* button, uint16_t state, const std::vector<uint16_t>& expected) {
      sim_.ClearLog();
      UiTest::Click(button);
      EXPECT_TRUE(PumpUntil([&] { return DriveShows(c, state); }, 5000)) << std::hex << sim_.StatusWord();
      // Some more ticks of the frame's timer: the state is shown, nothing
      // more goes out.
      UiTest::ProcessMessagesFor(300);
      EXPECT_TRUE(DriveShows(c, state)) << std::hex << sim_.StatusWord();
      EXPECT_EQ(Steps(c.key), expected) << Log(c.key);
    };
    step(f->SpeedButton_bus_power, c.on, c.power);
    EXPECT_TRUE(f->SpeedButton_bus_power->Down());
    step(f->SpeedButton_bus_operative, c.operating, c.oper);
    if (page) {
      EXPECT_TRUE(PumpUntil([&] { return page()->Panel_state_machine_dat->Caption() == operatingText; }, 2000))
          << std::wstring(page()->Panel_state_machine_dat->Caption());
      wchar_t cw[8];
      std::swprintf(cw, 8, L"%04Xh", c.oper.back());
      EXPECT_EQ(page()->Panel_control_word->Caption(), cw);
    }
    step(f->SpeedButton_bus_operative, c.on, c.operOff);
    step(f->SpeedButton_bus_power, c.off, c.powerOff);
    EXPECT_FALSE(f->SpeedButton_bus_power->Down());
  }
};

TEST_F(PowerSequenceFrameTest, Modbus) { Run(kCases[0]); }
TEST_F(PowerSequenceFrameTest, EtherNetIp) { Run(kCases[1]); }
TEST_F(PowerSequenceFrameTest, CanOpen) { Run(kCases[2]); }
TEST_F(PowerSequenceFrameTest, EtherCat) { Run(kCases[3]); }
TEST_F(PowerSequenceFrameTest, Profinet) { Run(kCases[4]); }
TEST_F(PowerSequenceFrameTest, Profibus) { Run(kCases[5]); }

// The state pages shown while the sequence runs follow the drive.
TEST_F(PowerSequenceFrameTest, CanOpenWithItsStatePageShown) {
  Run(
      kCases[2], {L"CanOpen CiA402"}, []() -> TVc2StatePageFrame* { return VC2Frame_CanDS402_stm(0); },
      L"Operation enabled");
}
TEST_F(PowerSequenceFrameTest, ProfibusWithItsStatePageShown) {
  Run(
      kCases[5], {L"Profidrive"}, []() -> TVc2StatePageFrame* { return VC2Frame_PrfBus_stm(0); }, L"Operation");
}

}  // namespace

namespace {

// Mode -30 on CANopen: the customer toolbar takes the power band's place.
// Its buttons change the customer command word bit by bit; the word has no
// drive address of its own (the register it is known by is our numbering,
// which never goes on the wire), so nothing reaches the drive and the
// notice says so once. The CiA 402 sequence writes nothing in this mode.
TEST_F(PowerSequenceFrameTest, TheCustomerAxisButtonsChangeTheCommandWordAndSendNoUnknownAddress) {
  UiTest::MessageBoxRecorder boxes;
  ComxResetNoAddressNotice();
  sim_.SetRemoteAccept(true);
  sim_.SetImageU8(7128, 0xE2);  // modes of operation -30
  ASSERT_TRUE(StartFieldbus(2, 2, L"-Y"));
  sim_.SetBusStates(true);
  TVC2FrameMain* f = Frame();
  ASSERT_TRUE(PumpUntil([&] { return f->SpeedButton_bus_remote->Enabled(); }, 5000));
  UiTest::Click(f->SpeedButton_bus_remote);
  ASSERT_TRUE(PumpUntil([&] { return (_VxCm.EditRightsWord & 0x08) != 0; }, 5000));
  ASSERT_TRUE(PumpUntil([&] { return f->SpeedButton_bus_power_custom->Enabled(); }, 5000));
  EXPECT_TRUE(f->ToolBar_can_pos_custom->Visible());
  EXPECT_FALSE(f->ToolBar_bus_power_operational->Visible());
  UiTest::ProcessMessagesFor(200);
  const int boxesBefore = boxes.Count();
  sim_.ClearLog();
  auto word = [] {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    return static_cast<uint16_t>(_VC2.Live.Bytes[kVc2LiveCustomerCommandWord] |
                                 _VC2.Live.Bytes[kVc2LiveCustomerCommandWord + 1] << 8);
  };
  UiTest::Click(f->SpeedButton_bus_power_custom);
  UiTest::ProcessMessagesFor(100);
  EXPECT_EQ(word(), 0x0200);
  ASSERT_TRUE(PumpUntil([&] { return f->SpeedButton_bus_custom_jog_pos->Enabled(); }, 2000));
  UiTest::Click(f->SpeedButton_bus_custom_jog_pos);
  UiTest::ProcessMessagesFor(100);
  EXPECT_EQ(word(), 0x0204);
  UiTest::Click(f->SpeedButton_bus_custom_jog_pos);
  UiTest::ProcessMessagesFor(300);
  EXPECT_EQ(word(), 0x0200);
  EXPECT_EQ(boxes.Count() - boxesBefore, 1);
  // No write at all: neither the customer word nor a CiA 402 step.
  EXPECT_EQ(sim_.ReceivedCount(CMD_WRITE_VAR), 0u);
  EXPECT_EQ(sim_.ReceivedCount(CMD_WRITE_BLOCK), 0u);
  EXPECT_EQ(sim_.StatusWord() & 0x6F, 0x0040);
}

}  // namespace
