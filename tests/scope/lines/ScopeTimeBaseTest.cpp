// A new time base picked while a capture runs: the VC2 drive (over USB and
// over Ethernet) and the AFE stop their capture at once; the VC1 drive
// keeps capturing and takes the new time base with its next start. Each
// line connected to its simulated drive, the oscilloscope opened from the
// line's frame, the capture started with its button, the time base picked
// in its box as the user picks it.
#include <gtest/gtest.h>

#include <string>

#include "links/eth/Netcom.h"
#include "links/msg/LinkMessage.h"
#include "tests/vc2/firstuse/ProgramWalk.h"

namespace {

struct TimeBaseLine {
  const char* Name;
  uint8_t DeviceType;  // 0 VC1, 1 VC2 over USB, 2 VC2 over Ethernet, 3 AFE
  bool Stops;          // the drive stops its capture at a new time base
};

class ScopeTimeBaseOnEachLine : public ProgramWalkTest, public ::testing::WithParamInterface<TimeBaseLine> {
 protected:
  bool Connect() {
    switch (GetParam().DeviceType) {
      case 0:
        return ConnectVc1();
      case 2:
        return ConnectEthernet();
      case 3:
        return ConnectAfe();
      default:
        return ConnectUsb();
    }
  }
  // The VC2 drive on loopback Ethernet, found by the frame's discovery,
  // chosen in its list and connected with its button.
  bool ConnectEthernet() {
    sim_ = std::make_unique<TSimVc2Drive>();
    if (!sim_->StartEthernet()) return false;
    NetConfig().DiscoveryPort.store(sim_->DiscoveryPort());
    NetConfig().DataPort.store(sim_->DataPort());
    Start(2, 2, L"-Y");
    TVC2FrameMain* f = Frame();
    if (!f || !PumpUntil([&] {
          return f->ComboBox_com->Items->GetCount() > 0 && f->ComboBox_com->Items->Get(0).rfind(L"01-", 0) == 0;
        }, 10000))
      return false;
    f->ComboBox_com->ItemIndex = 0;
    UiTest::Click(f->BitBtn_connect);
    return PumpUntil([] { return LinkFlagTest(1, LF1_NORMAL_COM); });
  }
  TBitBtn* ScopeButton() const {
    switch (GetParam().DeviceType) {
      case 0:
        return VC1FrameMain ? VC1FrameMain->BitBtn_oscx : nullptr;
      case 3:
        return AfeFrameMain ? AfeFrameMain->BitBtn_oscx : nullptr;
      default:
        return Frame() ? Frame()->BitBtn_oscx : nullptr;
    }
  }
  // What the drive saw of the capture: VC2 and AFE drives are started and
  // stopped by two requests, a VC1 drive toggles its capture with one.
  unsigned Starts() const {
    return vc1Sim_ ? static_cast<unsigned>(vc1Sim_->RequestsOf(simvc1::SCOPE_START).size())
                   : sim_->ReceivedCount(CMD_SCOPE_START);
  }
  unsigned Stops() const { return vc1Sim_ ? 0u : sim_->ReceivedCount(CMD_SCOPE_STOP); }
  bool DriveCaptures() const { return vc1Sim_ ? Starts() > 0 : sim_->ScopeRunning(); }
  // Data requests of a running capture the drive answered.
  unsigned DataReads() const {
    return vc1Sim_ ? static_cast<unsigned>(vc1Sim_->RequestsOf(simvc1::SCOPE_DATA).size())
                   : sim_->ReceivedCount(CMD_SCOPE_DATA);
  }
  // The time base a VC1 start carried (its row index).
  uint16_t LastVc1StartTimeBase() const {
    const auto starts = vc1Sim_->RequestsOf(simvc1::SCOPE_START);
    if (starts.empty() || starts.back().size() < 8) return 0xFFFF;
    return static_cast<uint16_t>(starts.back()[6] << 8 | starts.back()[7]);
  }
};

}  // namespace

TEST_P(ScopeTimeBaseOnEachLine, ANewTimeBaseStopsTheRunningCaptureWhereTheLineSaysSo) {
  const TimeBaseLine line = GetParam();
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(Connect()) << line.Name;
  TBitBtn* open = ScopeButton();
  ASSERT_NE(open, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return open->Enabled(); }, 5000)) << "the frame offers its oscilloscope";
  UiTest::Click(open);
  UiTest::ProcessMessages();
  ASSERT_TRUE(Form_Oscx && Form_Oscx->Visible());
  ASSERT_TRUE(PumpUntil([] { return Form_Oscx->BitBtn_cmp_start->Enabled(); }, 5000));

  TComboBox* timeBase = Form_Oscx->ComboBox_time_cmp;
  ASSERT_GT(timeBase->Items->Count(), 4);
  UiTest::SelectComboItem(timeBase, 2);
  UiTest::Click(Form_Oscx->BitBtn_cmp_start);
  ASSERT_TRUE(PumpUntil([&] { return DriveCaptures() && DataReads() > 3; }, 10000)) << "the capture runs";
  ASSERT_TRUE(PumpUntil([] { return Form_Oscx->BitBtn_cmp_stop->Enabled(); }, 5000));
  const unsigned starts = Starts(), stops = Stops();

  UiTest::SelectComboItem(timeBase, 3);
  if (line.Stops) {
    EXPECT_TRUE(PumpUntil([&] { return !DriveCaptures(); }, 5000)) << "the drive still captures";
    EXPECT_EQ(Stops(), stops + 1);
    EXPECT_EQ(Starts(), starts);
  } else {
    // Many data reads after the pick: a stop sent with it would have gone
    // before them.
    const unsigned reads = DataReads();
    ASSERT_TRUE(PumpUntil([&] { return DataReads() > reads + 5; }, 10000)) << "the capture goes on";
    EXPECT_EQ(Starts(), starts) << "the drive was told to stop";
    EXPECT_EQ(_OscxVar.CaptureRunning.load(), 1);
    // Stopped (the program stops asking for data) and started again by the
    // user: the new start carries the new time base.
    UiTest::Click(Form_Oscx->BitBtn_cmp_stop);
    ASSERT_TRUE(PumpUntil([] { return Form_Oscx->BitBtn_cmp_start->Enabled(); }, 5000));
    EXPECT_EQ(Starts(), starts);
    UiTest::Click(Form_Oscx->BitBtn_cmp_start);
    ASSERT_TRUE(PumpUntil([&] { return Starts() == starts + 1; }, 5000));
    EXPECT_EQ(LastVc1StartTimeBase(), 3);
  }
  EXPECT_EQ(boxes.Count(), 0) << WideToUtf8(boxes.Count() ? boxes.Last().Text : L"");
  OscxCloseWindow();
  UiTest::ProcessMessages();
}

INSTANTIATE_TEST_SUITE_P(Lines, ScopeTimeBaseOnEachLine,
                         ::testing::Values(TimeBaseLine{"Vc1", 0, false}, TimeBaseLine{"Vc2Usb", 1, true},
                                           TimeBaseLine{"Vc2Ethernet", 2, true}, TimeBaseLine{"Afe", 3, true}),
                         [](const auto& info) { return std::string(info.param.Name); });
