// What the AFE main frame shows of a connected drive, end to end: the main
// form switched to the AFE line, the simulated AFE on the USB layer,
// connected with the frame's connect button. The state LED (run-state
// cell), the blinking alarm text of the system-state window, the monitor's
// current, size and voltage panels, the bus panel, and the service dialogs
// closing when the drive goes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "afe/main/AfeFormxAllarmi.h"
#include "afe/main/AfeFrmMain.h"
#include "afe/main/Afestbarcmx.h"
#include "afe/model/AfeSizeTable.h"
#include "core/Globvar.h"
#include "links/msg/LinkMessage.h"
#include "links/usb/UsbExchange.h"
#include "links/usb/Usbdevlist.h"
#include "links/usb/usbcom.h"
#include "platform/sys/Tick.h"
#include "tests/afe/pages/AfeUsbFrameFixture.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/support/PumpUntil.h"

namespace {

std::wstring AlarmPanel() { return AfeForm_allarmi ? std::wstring(AfeForm_allarmi->Panel_alarm->Caption()) : L""; }

class AfeFrameStateTest : public AfeUsbFrameTest {
 protected:
  // Connected with the frame's button, in normal communication.
  TAfeFrameMain* StartConnected() { return AfeUsbFrameTest::StartConnected() ? AfeFrameMain : nullptr; }
};

TEST_F(AfeFrameStateTest, TheStateLedFollowsPowerAndOperation) {
  ASSERT_NE(StartConnected(), nullptr);
  EXPECT_TRUE(PumpUntil([] { return AfeRunState == 2; }, 5000));
  struct Case {
    bool power, operational;
    uint8_t led;
  } cases[] = {{true, false, 3}, {true, true, 4}, {false, true, 2}, {false, false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.led));
    sim_.SetStatusBit(0, 3, c.power);
    sim_.SetStatusBit(0, 4, c.operational);
    EXPECT_TRUE(PumpUntil([&] { return AfeRunState == c.led; }, 5000)) << int(AfeRunState);
  }
  // Gone: no state.
  sim_.Drive().Disconnect();
  EXPECT_TRUE(PumpUntil([] { return AfeRunState == 0; }));
}

TEST_F(AfeFrameStateTest, AlarmTextBlinksRedInHalfSecondStepsThenQrvOkGreen) {
  ASSERT_NE(StartConnected(), nullptr);
  ASSERT_TRUE(PumpUntil([] { return AlarmPanel() == L"QRV OK"; }, 5000));
  sim_.SetAlarmWord(1u << 2);
  // Each change of the text, with the time it was seen.
  std::vector<std::pair<std::wstring, uint64_t>> seen;
  const uint64_t start = MonotonicMs();
  while (MonotonicMs() - start < 2600) {
    UiTest::ProcessMessagesFor(5);
    const std::wstring t = AlarmPanel();
    if (seen.empty() || seen.back().first != t) seen.push_back({t, MonotonicMs()});
  }
  // "QRV OK", then "ALLARME" and nothing in turn.
  ASSERT_GE(seen.size(), 4u);
  std::size_t first = 0;
  while (first < seen.size() && seen[first].first != L"ALLARME") ++first;
  ASSERT_LT(first + 2, seen.size());
  for (std::size_t i = first; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].first, (i - first) % 2 == 0 ? L"ALLARME" : L"") << i;
    if (i > first) { EXPECT_GT(seen[i].second - seen[i - 1].second, 480u) << i; }  // steps more than 500 ms apart
  }
  EXPECT_EQ(AfeForm_allarmi->Panel_alarm->Font->Color(), static_cast<TColor>(0x0000FF));
  // The alarm goes: "QRV OK" in green.
  sim_.SetAlarmWord(0);
  EXPECT_TRUE(PumpUntil([] { return AlarmPanel() == L"QRV OK"; }, 5000));
  EXPECT_EQ(AfeForm_allarmi->Panel_alarm->Font->Color(), static_cast<TColor>(0x008000));
}

TEST_F(AfeFrameStateTest, MonitorShowsTheDrivesValues) {
  // Id 3.0 A, Iq 4.0 A; 556 V measured; size code 0, 460 V class, 8.0 kHz.
  sim_.SetStatusBytes(20, {30, 0, 40, 0, 0x2C, 0x02});
  sim_.SetImageU8(1, 0);
  sim_.SetImageU8(56, 0x02);
  sim_.SetImageU16(54, 80);
  TAfeFrameMain* f = StartConnected();
  ASSERT_NE(f, nullptr);
  char name[13] = {};
  std::memcpy(name, AfeFindSizeRow(0)->Name, 12);
  const std::wstring size = Utf8ToWide(name) + L"[460 V][8.0kHz]";
  EXPECT_TRUE(PumpUntil([f] { return std::wstring(f->Panel_corr->Caption()) == L"5.0"; }, 5000))
      << std::wstring(f->Panel_corr->Caption());
  EXPECT_EQ(std::wstring(f->Panel_corr_Id->Caption()), L"3.0");
  EXPECT_EQ(std::wstring(f->Panel_corr_Iq->Caption()), L"4.0");
  EXPECT_EQ(std::wstring(f->Panel_Volt_Mis->Caption()), L"556");
  EXPECT_TRUE(PumpUntil([&] { return std::wstring(f->Panel_taglia_drive->Caption()) == size; }, 5000))
      << std::wstring(f->Panel_taglia_drive->Caption());
  // Iq alone changes: the magnitude follows.
  sim_.SetStatusBytes(22, {0, 0});
  EXPECT_TRUE(PumpUntil([f] { return std::wstring(f->Panel_corr->Caption()) == L"3.0"; }, 5000))
      << std::wstring(f->Panel_corr->Caption());
}

TEST_F(AfeFrameStateTest, ASizeCodeOutsideTheTableShowsDashes) {
  sim_.SetImageU8(1, static_cast<uint8_t>(kAfeSizeRows));
  TAfeFrameMain* f = StartConnected();
  ASSERT_NE(f, nullptr);
  UiTest::ProcessMessagesFor(100);
  EXPECT_EQ(std::wstring(f->Panel_taglia_drive->Caption()), L"-----");
  EXPECT_NE(std::wstring(f->Panel_corr->Caption()), L"-----") << "the other values are shown";
}

// The bus panel names the source the drive is set to; a new source is seen
// while connected.
TEST_F(AfeFrameStateTest, TheBusPanelNamesTheDrivesControlSource) {
  TAfeFrameMain* f = StartConnected();
  ASSERT_NE(f, nullptr);
  const wchar_t* const names[] = {L"Input/OutPut", L"MODBUS",   L"CanOpen",    L"EtherCat",
                                  L"Profinet",     L"Profibus", L"Ethernet-IP"};
  for (uint16_t cs : {4, 5, 6, 3, 2, 1, 0}) {
    sim_.SetImageU16(94, cs);
    EXPECT_TRUE(PumpUntil([&] { return std::wstring(f->Panel_bus_control_type->Caption()) == names[cs]; }, 10000))
        << cs << ": " << std::wstring(f->Panel_bus_control_type->Caption());
  }
}

TEST_F(AfeFrameStateTest, BothEepromDialogsCloseWhenTheDriveGoes) {
  static int checksum, offset;
  checksum = offset = 0;
  g_AfeFrameServices.CloseChecksumErrorWindow = [] { ++checksum; };
  g_AfeFrameServices.CloseOffsetErrorWindow = [] { ++offset; };
  ASSERT_NE(StartConnected(), nullptr);
  checksum = offset = 0;
  sim_.Drive().Disconnect();
  EXPECT_TRUE(PumpUntil([] { return checksum > 0 && offset > 0; }));
}

}  // namespace
