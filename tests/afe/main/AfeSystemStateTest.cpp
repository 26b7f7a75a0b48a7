// The AFE system-state window opened from the frame's state button: the
// list of the alarm word's bits with name, code, type and box, refreshed by
// the window's own timer while visible and the drive answers with
// compatible firmware.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

#include "afe/main/AfeFormxAllarmi.h"
#include "core/Globvar.h"
#include "core/forms/Utxgraph.h"
#include "links/msg/LinkMessage.h"
#include "tests/afe/pages/AfeFrameFixture.h"

namespace {

constexpr TColor kRed = static_cast<TColor>(0x0000FF);
constexpr TColor kYellow = static_cast<TColor>(0x00FFFF);

class AfeSystemStateTest : public AfeFrameTest {
 protected:
  void SetUp() override {
    AfeFrameTest::SetUp();
    SetAlarmWord(0);
    ASSERT_NE(StartAfe(), nullptr);
    // A running link that answers: the frame's control timer clears the
    // alarm word of a link that does not. Set once the frame runs, whose
    // first tick takes a stopped link for a closed connection.
    DrvLink().LinkFlags[0].store(LF0_LINK_UP | LF0_FW_COMPATIBLE);
    DrvLink().LinkState.store(kLinkRunning);
    AfeClearAlarmList(AfeAlarmList);
  }
  void TearDown() override {
    DrvLink().LinkState.store(kLinkStopped);
    DrvLink().LinkFlags[0].store(0);
    SetAlarmWord(0);
    if (AfeFrameMain) AfeFrameMain->Shutdown();
    AfeFrameTest::TearDown();
  }
  static void SetAlarmWord(uint32_t word) {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    std::memcpy(_AFE._AfeApp.Status.Bytes + 4, &word, 4);
  }
  // The window as the user opens it, then one tick of its timer.
  TAfeForm_allarmi* OpenFromFrame() {
    AfeFrameMain->BitBtn_stato->Click();
    UiTest::ProcessMessagesFor(150);
    return AfeForm_allarmi;
  }
  static std::wstring Text(int col, int row) { return std::wstring(AlarmCell(kAfeAlarmListLine, AfeAlarmList, col, row).Text); }
};

TEST_F(AfeSystemStateTest, CreatedHiddenWithTheFrameAndShownByTheStateButton) {
  ASSERT_NE(AfeForm_allarmi, nullptr);
  EXPECT_FALSE(AfeForm_allarmi->Visible());
  TAfeForm_allarmi* w = OpenFromFrame();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Visible());
  EXPECT_EQ(std::wstring(w->Caption()), L"STATO SISTEMA");
  EXPECT_EQ(std::wstring(w->BitBtn_chiudi->Caption()), L"Chiudi");
  w->BitBtn_chiudi->Click();
  EXPECT_FALSE(w->Visible());
  // The frame's shutdown frees it.
  AfeFrameMain->Shutdown();
  EXPECT_EQ(AfeForm_allarmi, nullptr);
}

TEST_F(AfeSystemStateTest, AFaultAndAWarningListWithNameCodeAndType) {
  // Alarm 1 opens the EEPROM dialog (AfeControlTimerTest); here the list.
  g_AfeFrameServices.ShowChecksumErrorWindow = nullptr;
  UiTest::MessageBoxRecorder boxes;
  SetAlarmWord((1u << 0) | (1u << 14));
  TAfeForm_allarmi* w = OpenFromFrame();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(AfeAlarmList.Count, 2);
  EXPECT_EQ(w->StringGrid_alarm->RowCount(), 3);
  EXPECT_EQ(Text(0, 1), L"1");
  EXPECT_EQ(Text(1, 1), L"E2prom");
  EXPECT_EQ(Text(2, 1), L"FA - [01]");
  EXPECT_EQ(Text(3, 1), L"Allarme");
  EXPECT_EQ(AlarmCell(kAfeAlarmListLine, AfeAlarmList, 3, 1).LampColour, kRed);
  EXPECT_EQ(Text(1, 2), L"WR-I2t Drive");
  EXPECT_EQ(Text(2, 2), L"F  - [15]");
  EXPECT_EQ(Text(3, 2), L"Warning");
  EXPECT_EQ(AlarmCell(kAfeAlarmListLine, AfeAlarmList, 3, 2).LampColour, kYellow);
  EXPECT_EQ(Text(1, 0), L"Allarme");
  EXPECT_EQ(Text(2, 0), L"Codice");

  // Bit 21 alone: a fault with code 22.
  SetAlarmWord(1u << 21);
  UiTest::ProcessMessagesFor(150);
  ASSERT_EQ(AfeAlarmList.Count, 1);
  EXPECT_EQ(Text(2, 1), L"FA - [22]");
  EXPECT_EQ(Text(1, 1), L"Res. Frenatura");

  // Back to 0: the header and one empty row.
  SetAlarmWord(0);
  UiTest::ProcessMessagesFor(150);
  EXPECT_EQ(AfeAlarmList.Count, 0);
  EXPECT_EQ(w->StringGrid_alarm->RowCount(), 2);
  EXPECT_EQ(Text(1, 1), L"");
}

TEST_F(AfeSystemStateTest, HigherBitsNeverListAndTheGridKeepsOneDataRow) {
  SetAlarmWord(1u << 3);
  TAfeForm_allarmi* w = OpenFromFrame();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(AfeAlarmList.Count, 1);
  SetAlarmWord(0xFFC00000u);
  UiTest::ProcessMessagesFor(150);
  EXPECT_EQ(AfeAlarmList.Count, 0);
  EXPECT_EQ(w->StringGrid_alarm->RowCount(), 2) << "the header and one data row";
  SetAlarmWord(0xFFC00000u | (1u << 19));
  UiTest::ProcessMessagesFor(150);
  ASSERT_EQ(AfeAlarmList.Count, 1);
  EXPECT_EQ(Text(2, 1), L"F  - [20]");
}

TEST_F(AfeSystemStateTest, WithoutCompatibleFirmwareTheListKeepsItsContent) {
  SetAlarmWord(1u << 2);
  TAfeForm_allarmi* w = OpenFromFrame();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(AfeAlarmList.Count, 1);
  DrvLink().LinkFlags[0].store(LF0_LINK_UP);
  SetAlarmWord((1u << 2) | (1u << 5));
  UiTest::ProcessMessagesFor(150);
  EXPECT_EQ(AfeAlarmList.Count, 1);
  EXPECT_EQ(Text(1, 1), L"Sovracorrente");
}

}  // namespace
