// The simulated drive's fieldbus state machines: control words written over
// USB (CMD_WRITE_VAR by the bus key of the drive's ControlSource) and the
// status word and control word in effect that the next poll reports.
#include <gtest/gtest.h>

#include <memory>

#include "tests/sim/vc2/SimVc2BusStates.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/sim/vc2/selftest/ToolSide.h"

using namespace simvc2;

namespace {

struct Step {
  uint16_t written;
  uint16_t status;  // status word the poll reports afterwards
};

struct Profile {
  uint16_t source;
  uint16_t key;
  uint8_t kind;
  uint16_t start;
  std::vector<Step> steps;
};

class SimVc2BusStates : public ::testing::Test {
 protected:
  // A fresh drive of that ControlSource.
  void Start(uint16_t source) {
    tool_.reset();
    sim_ = std::make_unique<TSimVc2Drive>();
    sim_->SetImageU16(90, source);
    ASSERT_TRUE(sim_->StartUsb());
    tool_ = std::make_unique<UsbTool>(sim_->UsbPath());
    ASSERT_TRUE(tool_->ok());
  }
  // Written as the tool writes a 16-bit variable: key, sub 0, bus kind and size 2.
  uint8_t Write(uint16_t key, uint8_t kind, uint16_t v) {
    const Bytes r = tool_->Exchange({0x0A, 0x10, static_cast<uint8_t>(key), static_cast<uint8_t>(key >> 8), 0,
                                     static_cast<uint8_t>(kind | 2 << 3), static_cast<uint8_t>(v),
                                     static_cast<uint8_t>(v >> 8), 0, 0},
                                    kWait);
    return r.size() > 2 ? r[2] : 0xFF;
  }
  uint16_t PolledStatusWord() {
    const Bytes r = tool_->Exchange({0x02, 0x00}, kWait);
    return r.size() >= 12 ? W16(r, 2 + 8) : 0xFFFF;
  }
  uint16_t PolledControlWord() {
    const Bytes r = tool_->Exchange({0x02, 0x00}, kWait);
    return r.size() >= 14 ? W16(r, 2 + 10) : 0xFFFF;
  }
  std::unique_ptr<TSimVc2Drive> sim_;
  std::unique_ptr<UsbTool> tool_;
};

// Each profile through power on, operation, back, and its fault and reset;
// the status word's other bits (here the remote bit 9) stay.
const Profile kProfiles[] = {
    // Modbus: levels; the fault holds until the reset edge, after it the drive stays off.
    {1, 0x0300, 1, 0x0200, {{0x0001, 0x0201}, {0x0003, 0x0203}, {0x000B, 0x020B}, {0x0001, 0x0201}, {0x0000, 0x0200}}},
    // EtherNet/IP writes the same word by its own key.
    {6, 0x6664, 5, 0x0200, {{0x0001, 0x0201}, {0x0003, 0x0203}}},
    // CiA 402: switch on refused in switch on disabled; shutdown, switch
    // on, enable, disable operation, disable voltage; enable from ready at
    // once; quick stop from enabled and enabled again; shutdown.
    {2,
     0x6040,
     2,
     0x0250,
     {{0x0007, 0x0250},
      {0x0006, 0x0231},
      {0x0007, 0x0233},
      {0x000F, 0x0237},
      {0x0007, 0x0233},
      {0x0000, 0x0250},
      {0x0006, 0x0231},
      {0x000F, 0x0237},
      {0x0002, 0x0217},
      {0x000F, 0x0237},
      {0x0006, 0x0231}}},
    // PROFIdrive: S1 is left only with OFF1 clear; a word without control by PLC is not taken.
    {4,
     967,
     3,
     0x0240,
     {{0x0407, 0x0270},
      {0x0006, 0x0270},
      {0x0406, 0x0231},
      {0x0407, 0x0233},
      {0x040F, 0x0237},
      {0x0407, 0x0233},
      {0x040F, 0x0237},
      {0x040E, 0x0231},
      {0x040F, 0x0237},
      {0x0409, 0x0240}}},
    {5, 967, 4, 0x0240, {{0x0406, 0x0231}, {0x040F, 0x0237}, {0x040B, 0x0250}}},
};

TEST_F(SimVc2BusStates, EachProfileAnswersItsControlWordWithItsStates) {
  for (const Profile& p : kProfiles) {
    SCOPED_TRACE(p.source);
    Start(p.source);
    sim_->SetStatusBit(9, 1, true);
    sim_->SetBusStates(true);
    EXPECT_EQ(PolledStatusWord(), p.start);
    for (const Step& s : p.steps) {
      ASSERT_EQ(Write(p.key, p.kind, s.written), 0);
      EXPECT_EQ(PolledStatusWord(), s.status) << std::hex << s.written;
    }
  }
}

TEST_F(SimVc2BusStates, AFaultHoldsUntilTheResetEdgeAndOtherWordsChangeNothing) {
  const struct {
    uint16_t source, key;
    uint8_t kind;
    uint16_t on, fault, held, reset, after;
  } cases[] = {
      // The word that powered the drive, a fault, the same word again, the reset edge.
      {1, 0x0300, 1, 0x0003, 0x0010, 0x0003, 0x0007, 0x0000},
      {2, 0x6040, 2, 0x000F, 0x0018, 0x000F, 0x0080, 0x0050},
      {5, 967, 4, 0x040F, 0x0038, 0x040F, 0x0480, 0x0040},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    Start(c.source);
    sim_->SetBusStates(true);
    // Out of switch on disabled first.
    if (c.source != 1) {
      ASSERT_EQ(Write(c.key, c.kind, c.source == 2 ? 0x0006 : 0x0406), 0);
    }
    ASSERT_EQ(Write(c.key, c.kind, c.on), 0);
    sim_->SetBusFault();
    EXPECT_EQ(PolledStatusWord(), c.fault);
    ASSERT_EQ(Write(c.key, c.kind, c.held), 0);
    EXPECT_EQ(PolledStatusWord(), c.fault);
    ASSERT_EQ(Write(c.key, c.kind, c.reset), 0);
    EXPECT_EQ(PolledStatusWord(), c.after);
    EXPECT_EQ(PolledControlWord(), c.reset);
  }
}

TEST_F(SimVc2BusStates, OnlyTheControlWordOfTheDrivesOwnSourceMovesIt) {
  Start(2);
  sim_->SetBusStates(true);
  // The Modbus and PROFIdrive words are stored, the CiA 402 state stays.
  ASSERT_EQ(Write(0x0300, 1, 0x0001), 0);
  ASSERT_EQ(Write(967, 3, 0x0406), 0);
  EXPECT_EQ(PolledStatusWord(), 0x0050);
  EXPECT_EQ(PolledControlWord(), 0x0000);
  // Off: the status word is the test's.
  sim_->SetBusStates(false);
  ASSERT_EQ(Write(0x6040, 2, 0x0006), 0);
  EXPECT_EQ(PolledStatusWord(), 0x0050);
}

}  // namespace
