// "Memoria Allarmi" of the VC1 line: the ring shown newest first, the
// cells of an alarm, a warning, an empty entry and a code without a name,
// the grey list while the link is down, the log asked for on the poll
// interval (also while the list is refused), a received log repainting the
// grid, the clear button and the store switch.
#include <cstring>

#include "Vc1PageFixture.h"
#include "links/msg/LinkMessage.h"

using namespace vc1pagetest;

namespace {

enum : uint32_t { kOffAlarmMode = 184 };

TEST(Vc1AlarmLogPosition, RowsRunBackFromTheNewestAndWrap) {
  // Newest at 2: rows 1..16 read 2, 1, 0, 15, 14, ..., 3.
  const unsigned expect[16] = {2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3};
  for (int row = 1; row <= 16; ++row) EXPECT_EQ(Vc1AlarmLogPosition(2, row), expect[row - 1]) << row;
  // A position past the ring stays inside it.
  EXPECT_EQ(Vc1AlarmLogPosition(18, 1), 2u);
  EXPECT_EQ(Vc1AlarmLogPosition(255, 16), 0u);
}

struct CellCase {
  uint8_t entry;
  const wchar_t *name, *code, *type;
  TColor box;
};

TEST(Vc1AlarmLogCell, AlarmWarningEmptyAndUnnamedCodes) {
  GlobvarInit();
  const uint8_t saved = Settings.UiLanguage;
  Settings.UiLanguage = 1;
  const CellCase cases[] = {
      {0x85, L"Fault Voltage", L"FA - [05]", L"Alarm", clRed},
      {0x11, L"Overspeed", L"F  - [17]", L"Warning", clYellow},
      {0xA0, L"Ext Sensor Fault", L"FA - [32]", L"Alarm", clRed},  // the last named code
      {0x9D, L"AL-DC Bus half", L"FA - [29]", L"Alarm", clRed},
      {0x00, L"-----", L"-----", L"-----", clWhite},
      {0xA1, L"-----", L"-----", L"-----", clWhite},  // 33: no name
      {0xBF, L"-----", L"-----", L"-----", clWhite},  // 63
  };
  for (const CellCase& c : cases) {
    uint8_t log[17] = {};
    log[0] = 5;
    log[1 + 5] = c.entry;
    EXPECT_EQ(Vc1AlarmLogCellOf(1, 1, log, true).Text, c.name) << int(c.entry);
    const Vc1AlarmLogCell code = Vc1AlarmLogCellOf(2, 1, log, true);
    EXPECT_EQ(code.Text, c.code) << int(c.entry);
    EXPECT_EQ(code.Colour, clRed);
    EXPECT_EQ(code.Align, taRightJustify);
    const Vc1AlarmLogCell type = Vc1AlarmLogCellOf(3, 1, log, true);
    EXPECT_EQ(type.Text, c.type) << int(c.entry);
    EXPECT_TRUE(type.Box);
    EXPECT_EQ(type.BoxFill, c.box) << int(c.entry);
    EXPECT_EQ(Vc1AlarmLogCellOf(0, 1, log, true).Text, L"1");
    // The link down: grey hyphens whatever the entry.
    const Vc1AlarmLogCell down = Vc1AlarmLogCellOf(1, 1, log, false);
    EXPECT_EQ(down.Text, L"-----");
    EXPECT_EQ(down.Colour, clGray);
    EXPECT_FALSE(Vc1AlarmLogCellOf(3, 1, log, false).Box);
  }
  Settings.UiLanguage = 0;
  uint8_t log[17] = {};
  log[1] = 0x85;
  EXPECT_EQ(Vc1AlarmLogCellOf(1, 1, log, true).Text, L"Fault Tensione");
  EXPECT_EQ(Vc1AlarmLogCellOf(3, 1, log, true).Text, L"Allarme");
  EXPECT_EQ(Vc1AlarmLogCellOf(2, 0, log, true).Text, L"Codice");
  Settings.UiLanguage = saved;
  GlobvarDone();
}

class AlarmMemoryPage : public Vc1OnePageTest<TVC1Frame_mem_alarm, &VC1Frm_mem_alarm::Unit> {
 protected:
  void SetUp() override {
    Vc1PageTest::SetUp();
    SetLive(kOffAlarmMode, 0x0001);
  }
  std::size_t LogRequests() const { return link->Of(CMD_READ_ALARM_LOG).size(); }
};

TEST_F(AlarmMemoryPage, TheDrivesLogReachesTheImageAndRepaintsTheGrid) {
  link->AlarmLog = std::vector<uint8_t>(17, 0);
  Create();
  link->Pump();
  EXPECT_EQ(LogRequests(), 1u) << "asked for when the page loads";
  Run(unit, 200);
  const uint32_t before = VC1Frm_mem_alarm::Repaints();
  // The drive logs an alarm: the next log shows it.
  link->AlarmLog[0] = 0x85;
  link->AlarmLog[16] = 0;
  Run(unit, 300);
  EXPECT_GT(VC1Frm_mem_alarm::Repaints(), before);
  uint8_t log[17];
  Page()->Log(log);
  EXPECT_EQ(log[0], 0);
  EXPECT_EQ(log[1], 0x85);
  EXPECT_EQ(Vc1AlarmLogCellOf(1, 1, log, true).Text, L"Fault Voltage");
  // The same log again: no repaint.
  const uint32_t after = VC1Frm_mem_alarm::Repaints();
  Run(unit, 300);
  EXPECT_EQ(VC1Frm_mem_alarm::Repaints(), after);
  // The link drops: one repaint to grey, none more; back up: one again.
  link->SetLinked(false);
  Run(unit, 300);
  EXPECT_EQ(VC1Frm_mem_alarm::Repaints(), after + 1);
  link->SetLinked(true);
  Run(unit, 300);
  EXPECT_EQ(VC1Frm_mem_alarm::Repaints(), after + 2);
}

TEST_F(AlarmMemoryPage, TheLogIsAskedForOnThePollIntervalAlsoWhileTheListIsRefused) {
  Create();
  link->Pump();
  link->Clear();
  link->HoldForeignReadList();
  Run(unit, 1000);
  // 1 s at a 100 ms beat: about ten requests, never one per 10 ms tick.
  EXPECT_GE(LogRequests(), 8u);
  EXPECT_LE(LogRequests(), 10u);
  link->ReleaseForeignReadList();
  // With the queue full no request is added.
  link->Clear();
  for (int i = 0; i < 10; ++i) Vc1RequestBlock(1);
  Tick(unit, 150);
  link->Pump();
  EXPECT_EQ(LogRequests(), 0u);
}

TEST_F(AlarmMemoryPage, ClearAndStoreWithServiceRightsOnTheLiveDriveOnly) {
  _VxCm.ServiceModeFlags = 0x01;
  _VC1.EditRightsWord = 0x09;
  Create();
  VC1Frm_mem_alarm::PageState(_VC1.EditRightsWord);
  TVC1Frame_mem_alarm* p = Page();
  EXPECT_TRUE(p->ControlBar_mem_alarm->Visible());
  link->Pump();
  link->Clear();
  UiTest::Click(p->BitBtn_canc_mem_alarm);
  link->Pump();
  const auto procs = link->Of(CMD_SET_PROC);
  ASSERT_EQ(procs.size(), 1u);
  // Storing on: bit 4 of 184 alone.
  UiTest::Click(p->CheckBox_enable_alarm_save);
  EXPECT_EQ(Img(0, kOffAlarmMode), 0x0011);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, kOffAlarmMode);
  EXPECT_EQ(w[0].value, 0x0011u);

  // Offline, or without service access: no bar.
  Create(1);
  EXPECT_FALSE(Page(1)->ControlBar_mem_alarm->Visible());
  unit.PageDestroy(0);
  _VxCm.ServiceModeFlags = 0;
  Create(0);
  EXPECT_FALSE(Page()->ControlBar_mem_alarm->Visible());
}

}  // namespace
