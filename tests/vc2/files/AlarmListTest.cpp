// The VC2 system-state window: when the list is rebuilt, and the window's
// texts (the rows of every line: tests/core/forms/lines).
#include "FilesFixture.h"

#include "links/msg/LinkMessage.h"
#include "vc2/files/Vc2AlarmList.h"

namespace {

class Vc2AlarmListTest : public Vc2FilesTest {
 protected:
  // The service table is emptied before the installer fills it, so the window created here comes
  // from this installer's entry and not from one left by another test. Language 1 gives the
  // English texts the tests compare.
  void SetUp() override {
    Vc2FilesTest::SetUp();
    Settings.UiLanguage = 1;
    ClearAlarmList(Vc2AlarmList);
    g_Vc2FrameServices = Vc2FrameServices{};
    Vc2InstallAlarmWindow();
    g_Vc2FrameServices.CreateAlarmWindow();
  }
  // The window is freed through the service table, so this has to come before the table is
  // emptied. The compatible flag is global and the tests set it, so it is cleared too.
  void TearDown() override {
    g_Vc2FrameServices.FreeAlarmWindow();
    g_Vc2FrameServices = Vc2FrameServices{};
    LinkFlagClear(0, LF0_FW_COMPATIBLE);
    Vc2FilesTest::TearDown();
  }
  // The status word is written under the image lock, as it is shared with the link's side.
  static void Word(uint32_t w) {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    _VC2.Status.AlarmWord = w;
  }
  // This reads the text worked out from the list, not the grid control. Row 1 is the first alarm.
  static UnicodeString Cell(int col, int row) { return AlarmCell(kVc2AlarmListLine, Vc2AlarmList, col, row).Text; }
};

}  // namespace

TEST_F(Vc2AlarmListTest, WindowRebuildsOnlyWhenTheWordChanges) {
  TVC2Form_allarmi* f = VC2Form_allarmi;
  ASSERT_NE(f, nullptr);
  LinkFlagSet(0, LF0_FW_COMPATIBLE);
  Word(0x14000);  // bits 14 and 16: warnings with the default mask
  // Hidden: nothing is built.
  f->Timer_monitor_serialeTimer(nullptr);
  EXPECT_EQ(f->Rebuilds, 0u);
  g_Vc2FrameServices.ShowAlarmWindow();
  // Showing the window builds the list at once, without waiting for a timer tick.
  EXPECT_EQ(f->Rebuilds, 1u);
  // The number shown is the bit plus one, so bit 14 reads 15. Two set bits and the header make the
  // three rows below.
  EXPECT_EQ(Cell(2, 1), L"F  - [15]");
  EXPECT_EQ(Cell(3, 2), L"Warning");
  EXPECT_EQ(f->StringGrid_alarm->RowCount(), 3);
  f->Timer_monitor_serialeTimer(nullptr);
  EXPECT_EQ(f->Rebuilds, 1u);
  // A change of the mask alone (same word; bit 16 becomes an alarm)
  // changes nothing.
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    _VC2.DriveImage[0][1363] |= 0x04;
  }
  // This makes sure the mask really changed. Otherwise the unchanged list below would prove
  // nothing.
  ASSERT_TRUE(Vc2DriveAlarmMask() & 0x10000);
  f->Timer_monitor_serialeTimer(nullptr);
  EXPECT_EQ(f->Rebuilds, 1u);
  EXPECT_EQ(Cell(3, 2), L"Warning");
  Word(0x7);
  f->Timer_monitor_serialeTimer(nullptr);
  EXPECT_EQ(f->Rebuilds, 2u);
  // 0x7 has three bits set, so three rows and the header.
  EXPECT_EQ(f->StringGrid_alarm->RowCount(), 4);
  // Down to 0: one empty row.
  Word(0);
  f->Timer_monitor_serialeTimer(nullptr);
  EXPECT_EQ(Vc2AlarmList.Count, 0);
  // The grid keeps one blank row under the header even when the list is empty.
  EXPECT_EQ(f->StringGrid_alarm->RowCount(), 2);
  EXPECT_EQ(Cell(1, 1), L"");
  // Without a compatible drive the list stays as it is.
  LinkFlagClear(0, LF0_FW_COMPATIBLE);
  // The word differs from the last one built, so only the missing flag keeps the list empty.
  Word(0x1);
  f->Timer_monitor_serialeTimer(nullptr);
  EXPECT_EQ(Vc2AlarmList.Count, 0);
}

TEST_F(Vc2AlarmListTest, ALinkLossForcesTheNextBuildOfTheSameWord) {
  TVC2Form_allarmi* f = VC2Form_allarmi;
  LinkFlagSet(0, LF0_FW_COMPATIBLE);
  Word(0x4);
  g_Vc2FrameServices.ShowAlarmWindow();
  ASSERT_EQ(Vc2AlarmList.Count, 1);
  g_Vc2FrameServices.ClearActiveAlarms();
  EXPECT_EQ(Vc2AlarmList.Count, 0);
  // The clearing also sets the remembered word to all ones. The drive's word is still 0x4, but it
  // now differs from the remembered one, so the next tick builds the list again.
  EXPECT_EQ(Vc2AlarmList.LastWord, 0xFFFFFFFFu);
  EXPECT_EQ(f->StringGrid_alarm->RowCount(), 2);
  f->Timer_monitor_serialeTimer(nullptr);
  EXPECT_EQ(Vc2AlarmList.Count, 1);
  EXPECT_EQ(Cell(1, 1), L"Overcurrent");
}

TEST_F(Vc2AlarmListTest, TextsFollowTheLanguageAndThePanelTheFrame) {
  TVC2Form_allarmi* f = VC2Form_allarmi;
  Settings.UiLanguage = 0;
  // A new language reaches the open window through this call, without creating it again.
  g_Vc2FrameServices.AlarmWindowTexts();
  EXPECT_EQ(f->Caption(), L"STATO SISTEMA");
  EXPECT_EQ(f->GroupBox_Allarme->Caption(), L"STATO SISTEMA");
  EXPECT_EQ(f->BitBtn_chiudi->Caption(), L"Chiudi");
  Settings.UiLanguage = 2;
  g_Vc2FrameServices.AlarmWindowTexts();
  EXPECT_EQ(f->Caption(), L"ÉTAT SYSTÈME");
  // The text and the colour both come from the caller; the panel takes them as they are.
  g_Vc2FrameServices.AlarmPanel(L"Drive OK", static_cast<TColor>(0x008000));
  EXPECT_EQ(f->Panel_alarm->Caption(), L"Drive OK");
  EXPECT_EQ(f->Panel_alarm->Font->Color(), static_cast<TColor>(0x008000));
}
