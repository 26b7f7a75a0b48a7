// The alarm memory page: ring order of the list, the cells of an entry, the
// 200 ms log read and its queue limit, the store-enable bit and the clear.
#include "PageFixture.h"
#include "WriteChecks.h"
#include "tests/support_pages/AlarmLogChecks.h"
#include "vc2/pages/alarms/Vc2frm_mem_alarm.h"

using namespace pagetest;

namespace {

using M = TVC2Frame_mem_alarm;
// Image offset of the word whose bit 4 (0x0010) the store check box edits.
constexpr uint32_t kAlarmMode = 1362;

class AlarmMemoryTest : public OnePageTest<M, Vc2frm_mem_alarm::Unit> {
 protected:
  // Byte 0 is the head, the index of the newest entry; entry i stands at block[1 + i]. In an entry
  // the top bit marks an alarm, clear means a warning, and the low bits hold the code. The cell
  // tests pass this array straight to the cell function and need no page.
  uint8_t block[kVc2AlarmLogSize] = {};

  void SetUp() override {
    OnePageTest::SetUp();
    _VxCm.ServiceModeFlags = 0;
  }
  // The flags are global, so a test that grants service rights must not leave them set for the
  // next one.
  void TearDown() override {
    _VxCm.ServiceModeFlags = 0;
    OnePageTest::TearDown();
  }
  void Create(uint8_t view = 0) { CreateAsTheImagesStand(view); }
  std::wstring Cell(int col, int row, bool live = true) { return AlarmLogCellOf(kVc2AlarmMemoryLine, col, row, block, live).Text; }
  // Log reads taken from the queue since the last Clear.
  size_t LogReads() {
    // Pump has to come first: a read still waiting in the queue is not yet among the link's
    // commands.
    link->Pump();
    size_t n = 0;
    for (uint8_t c : link->Commands()) n += c == CMD_READ_ALARM_LOG;
    return n;
  }
  // What the reply handler does with a fresh block.
  static void ReplyWith(const uint8_t* b) {
    // The bytes go in before the flag is raised, since the flag tells the page that a complete
    // block is there to take.
    std::memcpy(_VC2.DriveImage[0] + kVc2AlarmLogOffset, b, kVc2AlarmLogSize);
    LinkFlagSet(1, LF1_ALARM_LOG);
  }
};

// Row r shows entry (head - (r - 1)) modulo 16. With head 2, rows 1 to 3 show entries 2, 1 and 0,
// row 4 wraps to 15, and row 5 reaches entry 14, which is zero and shows hyphens.
TEST_F(AlarmMemoryTest, RowsRunFromTheNewestEntryBackwardsRoundTheRing) {
  block[0] = 2;
  block[1 + 2] = 0x83;
  block[1 + 1] = 0x0C;
  block[1 + 0] = 0x81;
  block[1 + 15] = 0x05;
  EXPECT_EQ(Cell(2, 1), L"FA - [03]");
  EXPECT_EQ(Cell(2, 2), L"F  - [12]");
  EXPECT_EQ(Cell(2, 3), L"FA - [01]");
  EXPECT_EQ(Cell(2, 4), L"F  - [05]");
  EXPECT_EQ(Cell(2, 5), L"-----");
  const unsigned expected[][3] = {{2, 1, 2}, {2, 4, 15}, {2, 16, 3}, {0, 1, 0}, {0, 2, 15}, {15, 16, 0}};
  for (const auto& e : expected) EXPECT_EQ(AlarmLogEntryIndex(static_cast<uint8_t>(e[0]), e[1]), e[2]);
}

// The head is a whole byte but the ring has 16 entries, so 16, 20 and 255 must act as 0, 4 and 15.
// Used unreduced, such a head would index past the block.
TEST_F(AlarmMemoryTest, AHeadPastTheRingIsTakenModuloSixteen) {
  for (int head : {16, 20, 255}) {
    for (int row = 1; row <= 16; ++row) {
      const unsigned i = AlarmLogEntryIndex(static_cast<uint8_t>(head), row);
      EXPECT_LT(i, 16u);
      EXPECT_EQ(i, AlarmLogEntryIndex(static_cast<uint8_t>(head % 16), row));
    }
  }
  block[0] = 20;  // as head 4
  block[1 + 4] = 0x83;
  EXPECT_EQ(Cell(2, 1), L"FA - [03]");
}

TEST_F(AlarmMemoryTest, AnAlarmAndAWarningShowTheirNameCodeTypeAndBox) {
  const AlarmEntryCells cases[] = {{0x83, L"Overcurrent", L"FA - [03]", L"Alarm", clRed},
                                   {0x0C, L"Undervoltage", L"F  - [12]", L"Warning", clYellow},
                                   {0x00, L"-----", L"-----", L"-----", clWhite}};
  for (const AlarmEntryCells& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.entry));
    ExpectNewestEntryCells(kVc2AlarmMemoryLine, block, k);
    // The code column stays red and right-aligned for the warning and the empty entry too; the
    // colour in the table above is that of the box.
    EXPECT_EQ(AlarmLogCellOf(kVc2AlarmMemoryLine, 2, 1, block, true).Colour, clRed);
    EXPECT_EQ(AlarmLogCellOf(kVc2AlarmMemoryLine, 2, 1, block, true).Align, taRightJustify);
    EXPECT_EQ(AlarmLogCellOf(kVc2AlarmMemoryLine, 1, 1, block, true).Colour, clNavy);
  }
  Settings.UiLanguage = 0;
  block[1] = 0x83;
  EXPECT_EQ(Cell(1, 1), L"Sovracorrente");
  EXPECT_EQ(Cell(3, 1), L"Allarme");
  EXPECT_EQ(Cell(1, 0), L"Allarme");
  EXPECT_EQ(Cell(0, 0), L"N°");
}

// Code 32 is the last with a name. From 33 on the name turns to hyphens while the code column
// still shows the number, so the entry can be told from an empty one.
TEST_F(AlarmMemoryTest, CodesPastTheNamedAlarmsShowANeutralName) {
  for (uint8_t code : {33, 40, 63}) {
    block[0] = 0;
    block[1] = static_cast<uint8_t>(0x80 | code);
    EXPECT_EQ(Cell(1, 1), L"-----") << int(code);
    wchar_t want[16];
    std::swprintf(want, 16, L"FA - [%02u]", unsigned(code));
    EXPECT_EQ(Cell(2, 1), want);
  }
  // Without the top bit this is a warning, yet it finds its name: the lookup goes by the code
  // alone.
  block[1] = 32;
  EXPECT_EQ(Cell(1, 1), L"Ext Sensor Fault");
}

TEST_F(AlarmMemoryTest, OfflineEveryCellButTheRowNumberIsGreyDashes) {
  block[1] = 0x83;
  for (int col = 1; col < 4; ++col) {
    const AlarmLogCell c = AlarmLogCellOf(kVc2AlarmMemoryLine, col, 1, block, false);
    EXPECT_EQ(c.Text, L"-----");
    EXPECT_EQ(c.Colour, clGray);
    EXPECT_FALSE(c.Box);
  }
  EXPECT_EQ(Cell(0, 7, false), L"7");
  EXPECT_EQ(AlarmLogCellOf(kVc2AlarmMemoryLine, 0, 7, block, false).Colour, clGray);
}

// Loading queues one read and each timer call adds another, so the count goes from 1 to 2. The
// later steps call the handler directly and do not wait for the 200 ms.
TEST_F(AlarmMemoryTest, LoadingReadsTheLogAndTheTimerKeepsReadingWhileTheQueueIsShort) {
  Create();
  EXPECT_EQ(Page()->Timer_monitor_seriale->Interval(), 200u);
  EXPECT_TRUE(Page()->Timer_monitor_seriale->Enabled());
  EXPECT_FALSE(Page()->Timer_com->Enabled());
  EXPECT_EQ(LogReads(), 1u);
  Page()->Timer_monitor_serialeTimer(nullptr);
  EXPECT_EQ(LogReads(), 2u);
  EXPECT_EQ(Vc2frm_mem_alarm::OnlineShown(), 1);
  // Ten messages waiting: no further read.
  for (int i = 0; i < 10; ++i) DrvSetProc(9, 0);
  // LogReads has just emptied the queue, so these ten are all it holds.
  EXPECT_EQ(DrvQueueCount(), 10u);
  Page()->Timer_monitor_serialeTimer(nullptr);
  EXPECT_FALSE(DrvIsQueued(CMD_READ_ALARM_LOG));
  link->Pump();
  link->Clear();
  // Outside normal communication nothing is asked and the list goes grey.
  link->SetNormalCom(false);
  Page()->Timer_monitor_serialeTimer(nullptr);
  EXPECT_EQ(LogReads(), 0u);
  EXPECT_EQ(Vc2frm_mem_alarm::OnlineShown(), 0);
  EXPECT_FALSE(Page()->ShowsLive());
}

TEST_F(AlarmMemoryTest, AFreshBlockIsTakenOnceTheReplyFlagIsSet) {
  Create();
  uint8_t b[kVc2AlarmLogSize] = {1, 0x81, 0x0C};
  ReplyWith(b);
  Page()->Timer_monitor_serialeTimer(nullptr);
  EXPECT_FALSE(LinkFlagTest(1, LF1_ALARM_LOG));
  EXPECT_EQ(std::memcmp(Vc2frm_mem_alarm::ShownBlock(), b, kVc2AlarmLogSize), 0);
}

// 0x0011 has bit 0 set beside the store bit. Clearing the box must send 0x0001, the whole word
// with the other bit kept.
TEST_F(AlarmMemoryTest, TheStoreBitFollowsTheCheckBoxAndGoesToTheDrive) {
  SetImg(0, kAlarmMode, 0x0011);
  Create();
  EXPECT_TRUE(Page()->CheckBox_enable_alarm_save->Checked());
  EXPECT_EQ(Page()->Panel_enable_alarm_save_on_off->Caption(), L"On");
  // Drops the traffic of loading, so that Writes holds the edit alone.
  link->Pump();
  link->Clear();
  Page()->CheckBox_enable_alarm_save->Checked = false;
  EXPECT_EQ(Img(0, kAlarmMode), 0x0001);
  ExpectOneWrite16(Writes(), kAlarmMode, 0x0001u);
}

TEST_F(AlarmMemoryTest, TheClearButtonNeedsServiceRights) {
  Create();
  EXPECT_FALSE(Page()->BitBtn_canc_mem_alarm->Visible());
  EXPECT_EQ(Page()->Panel_enable_alarm_save->GetLeft(), 0);
  // The handler is called although the button is hidden: it must check the rights itself and send
  // nothing.
  Page()->BitBtn_canc_mem_alarmClick(nullptr);
  link->Pump();
  for (uint8_t c : link->Commands()) EXPECT_NE(c, CMD_SET_PROC);

  _VxCm.ServiceModeFlags = 1;
  // The rights are looked at again on load, which shows the button and moves the panel from 0 to
  // the button's right.
  unit.PageLoad(0);
  EXPECT_TRUE(Page()->BitBtn_canc_mem_alarm->Visible());
  EXPECT_EQ(Page()->Panel_enable_alarm_save->GetLeft(), Page()->BitBtn_canc_mem_alarm->Width());
  EXPECT_GE(Page()->BitBtn_canc_mem_alarm->Width(), 105);
  link->Clear();
  Page()->BitBtn_canc_mem_alarmClick(nullptr);
  link->Pump();
  bool found = false;
  for (const FakeRequest& r : link->Requests()) {
    if (r.command != CMD_SET_PROC) continue;
    found = true;
    // Guards the reads of bytes 2 to 4 below; bytes 3 and 4 form a 16-bit value, low byte first.
    ASSERT_GE(r.bytes.size(), 5u);
    EXPECT_EQ(r.bytes[2], 1);
    EXPECT_EQ(r.bytes[3] | (r.bytes[4] << 8), 1);
  }
  EXPECT_TRUE(found);
}

TEST_F(AlarmMemoryTest, TheGridPaintsWithoutFault) {
  // Awkward data for painting: head 20 acts as 4, and 0xA8 and 0x3F carry codes 40 and 63, which
  // have no name. The block must be in the image before Create, which loads the page from it.
  uint8_t b[kVc2AlarmLogSize] = {20, 0x83, 0x0C, 0xA8, 0x3F};
  std::memcpy(_VC2.DriveImage[0] + kVc2AlarmLogOffset, b, sizeof b);
  Create();
  form->Repaint();
  UiTest::ProcessMessagesFor(30);
  // One header row and the 16 entries of the ring.
  EXPECT_EQ(Page()->StringGrid_alarm->RowCount(), 17);
  EXPECT_EQ(Page()->StringGrid_alarm->ColWidths[1], 181);
  EXPECT_EQ(Page()->GroupBox_lista_alarm->Caption(), L"Alarms List");
  PageSizeInfo info{};
  unit.PageSize(0, &info);
  EXPECT_EQ(info.Width, 364);
  EXPECT_EQ(info.Height, 363);
}

}  // namespace
