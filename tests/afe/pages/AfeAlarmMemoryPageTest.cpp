// The AFE alarm memory page, opened from its tree node: the cells of an
// entry (AFE names, code, type and box), ring order newest first, an index
// byte past the ring and codes without a name, the 200 ms log read, the
// store bit in the frame's own view, and the clear (service mode only, "not
// sent" when the link cannot take it).
#include <gtest/gtest.h>

#include "afe/pages/Afefrm_mem_alarm.h"
#include "tests/afe/pages/AfePageFixture.h"
#include "tests/support_pages/AlarmLogChecks.h"

namespace {

constexpr uint32_t kAlarmFlags = 226;

class AfeAlarmMemoryTest : public AfePageTest {
 protected:
  PageUnit& unit = Afefrm_mem_alarm::Unit();
  uint8_t block[kAlarmLogSize] = {};

  void TearDown() override {
    unit.PageDestroy(1);
    AfePageTest::TearDown();
  }
  TAfeFrame_mem_alarm* OpenFromTree() {
    Open(AfeAlarmMemoryNode());
    return AfeFrame_mem_alarm(0);
  }
  AlarmLogCell Cell(int col, int row) const { return AlarmLogCellOf(kAfeAlarmMemoryLine, col, row, block, true); }
  // The messages queued since the last Clear, as bytes.
  std::vector<std::vector<uint8_t>> Sent(uint8_t command) {
    link->Pump();
    std::vector<std::vector<uint8_t>> out;
    for (const FakeRequest& r : link->Of(command)) out.push_back(r.bytes);
    return out;
  }
};

TEST_F(AfeAlarmMemoryTest, AnEntryShowsTheAfeNameCodeTypeAndBox) {
  const pagetest::AlarmEntryCells cases[] = {{0x85, L"Fault Tensione", L"FA - [05]", L"Allarme", clRed},
                                             {0x0F, L"WR-I2t Drive", L"F  - [15]", L"Warning", clYellow},
                                             {0x00, L"-----", L"-----", L"-----", clWhite},
                                             {0x96, L"Res. Frenatura", L"FA - [22]", L"Allarme", clRed}};
  Settings.UiLanguage = 0;
  for (const pagetest::AlarmEntryCells& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.entry));
    pagetest::ExpectNewestEntryCells(kAfeAlarmMemoryLine, block, k);
  }
  Settings.UiLanguage = 1;
  block[1] = 0x85;
  EXPECT_EQ(Cell(1, 1).Text, L"Fault Voltage");
  EXPECT_EQ(Cell(3, 1).Text, L"Alarm");
}

TEST_F(AfeAlarmMemoryTest, RowsRunFromTheNewestEntryRoundTheRing) {
  block[0] = 0;
  block[1 + 0] = 0x83;   // entry 0
  block[1 + 15] = 0x0C;  // entry 15 (image byte 20)
  EXPECT_EQ(Cell(2, 1).Text, L"FA - [03]");
  EXPECT_EQ(Cell(2, 2).Text, L"F  - [12]");
  EXPECT_EQ(Cell(2, 3).Text, L"-----");
  block[0] = 15;
  for (int row = 1; row <= 16; ++row) block[1 + 16 - row] = static_cast<uint8_t>(row);
  for (int row = 1; row <= 16; ++row) {
    wchar_t want[16];
    std::swprintf(want, 16, L"F  - [%02d]", row);
    EXPECT_EQ(Cell(2, row).Text, want) << row;
  }
}

// An index byte past the ring names no entry; codes past the named alarms
// have no name. Neither reads outside the 17 bytes.
TEST_F(AfeAlarmMemoryTest, AnIndexPastTheRingAndCodesWithoutANameShowDashes) {
  for (int i = 1; i <= 16; ++i) block[i] = 0x83;
  for (uint8_t head : {16, 20, 255}) {
    block[0] = head;
    for (int row = 1; row <= 16; ++row) {
      for (int col = 1; col <= 3; ++col) EXPECT_EQ(Cell(col, row).Text, L"-----") << int(head) << " " << row;
      EXPECT_EQ(Cell(0, row).Text, std::to_wstring(row));
    }
  }
  block[0] = 0;
  for (uint8_t code : {33, 40, 63}) {
    block[1] = static_cast<uint8_t>(0x80 | code);
    EXPECT_EQ(Cell(1, 1).Text, L"-----") << int(code);
  }
  Settings.UiLanguage = 1;
  block[1] = 23;
  EXPECT_EQ(Cell(1, 1).Text, L"-----");
}

TEST_F(AfeAlarmMemoryTest, TheTreeNodeOpensThePageWhichReadsTheLogEvery200Ms) {
  TAfeFrame_mem_alarm* p = OpenFromTree();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Timer_monitor_seriale->Interval(), 200u);
  EXPECT_TRUE(p->Timer_monitor_seriale->Enabled());
  const std::vector<uint8_t> logRead = {0x02, 0x14};
  auto reads = Sent(CMD_READ_ALARM_LOG);
  ASSERT_GE(reads.size(), 1u);
  EXPECT_EQ(reads[0], logRead);
  link->Clear();
  p->Timer_monitor_serialeTimer(nullptr);
  reads = Sent(CMD_READ_ALARM_LOG);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0], logRead);
  EXPECT_EQ(Afefrm_mem_alarm::OnlineShown(), 1);
  // A reply is taken once its flag is set.
  const uint8_t fresh[kAlarmLogSize] = {1, 0x81, 0x0C};
  std::memcpy(_AFE.DriveImage[0] + kAlarmLogOffset, fresh, kAlarmLogSize);
  LinkFlagSet(1, LF1_ALARM_LOG);
  p->Timer_monitor_serialeTimer(nullptr);
  EXPECT_FALSE(LinkFlagTest(1, LF1_ALARM_LOG));
  EXPECT_EQ(std::memcmp(Afefrm_mem_alarm::ShownBlock(), fresh, kAlarmLogSize), 0);
  // Outside normal communication nothing is asked and the list goes grey.
  link->Pump();
  link->Clear();
  link->SetNormalCom(false);
  p->Timer_monitor_serialeTimer(nullptr);
  EXPECT_TRUE(Sent(CMD_READ_ALARM_LOG).empty());
  EXPECT_EQ(Afefrm_mem_alarm::OnlineShown(), 0);
  EXPECT_FALSE(p->ShowsLive());
}

TEST_F(AfeAlarmMemoryTest, TheClearIsQueuedInServiceModeOnlyAndSaysWhenItCannotBeSent) {
  TAfeFrame_mem_alarm* p = OpenFromTree();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(_VxCm.ServiceModeFlags & 1, 1);  // the developer switch
  EXPECT_TRUE(p->BitBtn_canc_mem_alarm->Visible());
  link->Clear();
  UiTest::Click(p->BitBtn_canc_mem_alarm);
  const auto sent = Sent(CMD_SET_PROC);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x05, 0x20, 0x00, 0x01, 0x00}));
  EXPECT_FALSE(p->ClearNotSent());

  // The link cannot take it: nothing queued, the list says so until the
  // link is usable again.
  link->Clear();
  link->SetFwCompatible(false);
  p->BitBtn_canc_mem_alarmClick(nullptr);
  EXPECT_TRUE(Sent(CMD_SET_PROC).empty());
  EXPECT_TRUE(p->ClearNotSent());
  EXPECT_EQ(p->GroupBox_lista_alarm->Caption(), L"Lista Allarmi - Non inviato");
  p->Timer_monitor_serialeTimer(nullptr);
  link->SetFwCompatible(true);
  p->Timer_monitor_serialeTimer(nullptr);
  EXPECT_FALSE(p->ClearNotSent());
  EXPECT_EQ(p->GroupBox_lista_alarm->Caption(), L"Lista Allarmi");

  // Outside service mode the button is hidden and a click sends nothing.
  _VxCm.ServiceModeFlags = 0;
  unit.PageLoad(0);
  EXPECT_FALSE(p->BitBtn_canc_mem_alarm->Visible());
  EXPECT_EQ(p->Panel_enable_alarm_save->GetLeft(), 0);
  link->Clear();
  p->BitBtn_canc_mem_alarmClick(nullptr);
  EXPECT_TRUE(Sent(CMD_SET_PROC).empty());
}

// The store box writes bit 3 of 226 of its own frame's view, whatever view
// the user edits elsewhere; only view 0 sends (and the link takes a write
// only while view 0 is the one edited).
TEST_F(AfeAlarmMemoryTest, TheStoreBoxWritesItsOwnViewsImage) {
  SetImg(0, kAlarmFlags, 0x0E00);
  SetImg(1, kAlarmFlags, 0x0E00);
  TAfeFrame_mem_alarm* p = OpenFromTree();
  ASSERT_NE(p, nullptr);
  unit.PageCreate(1, AfeFrameMain->ScrollBox_Menu);
  TAfeFrame_mem_alarm* offline = AfeFrame_mem_alarm(1);
  ASSERT_NE(offline, nullptr);
  EXPECT_FALSE(p->CheckBox_enable_alarm_save->Checked());

  _VxCm.CurrentViewIndex = 1;
  UiTest::Click(p->CheckBox_enable_alarm_save);
  EXPECT_EQ(Img(0, kAlarmFlags), 0x0E08);
  EXPECT_EQ(Img(1, kAlarmFlags), 0x0E00);
  EXPECT_EQ(p->Panel_enable_alarm_save_on_off->Caption(), L"On");

  _VxCm.CurrentViewIndex = 0;
  link->Pump();
  link->Clear();
  UiTest::Click(offline->CheckBox_enable_alarm_save);
  EXPECT_EQ(Img(1, kAlarmFlags), 0x0E08);
  EXPECT_EQ(Img(0, kAlarmFlags), 0x0E08);
  link->Pump();
  EXPECT_TRUE(link->Writes().empty());

  UiTest::Click(p->CheckBox_enable_alarm_save);
  EXPECT_EQ(Img(0, kAlarmFlags), 0x0E00);
  EXPECT_EQ(Img(1, kAlarmFlags), 0x0E08);
  link->Pump();
  ASSERT_EQ(link->Writes().size(), 1u);
  EXPECT_EQ(link->Writes()[0].place, kAlarmFlags);
  EXPECT_EQ(link->Writes()[0].value & 0xFFFF, 0x0E00u);
}

}  // namespace
