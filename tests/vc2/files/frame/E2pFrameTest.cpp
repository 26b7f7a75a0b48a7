// The frame's control timer opens the EEPROM error dialogs: the offset
// error before the checksum error, one modal dialog at a time with the
// timer resting, and a link stop closes the open one.
#include <mutex>

#include "links/msg/LinkMessage.h"
#include "vc2/files/Vc2AlarmList.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/files/Vc2E2pForms.h"
#include "vc2/main/frame/FrameFixture.h"

namespace {

void Normal() {
  LinkRecords& l = DrvLink();
  l.LinkState.store(kLinkRunning);
  l.LinkMode.store(1);
  LinkFlagSet(0, LF0_LINK_UP | LF0_FW_COMPATIBLE);
  LinkFlagSet(1, LF1_NORMAL_COM);
}

void Alarms(uint32_t w) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  _VC2.Status.AlarmWord = w;
}

struct Seen {
  std::vector<UnicodeString> captions;
  UnicodeString line2;
  bool timerRunning = true;
};
Seen* g_seen = nullptr;

class Vc2E2pFrameTest : public Vc2FrameTest {
 protected:
  void SetUp() override {
    Vc2FrameTest::SetUp();
    g_seen = &seen_;
  }
  void TearDown() override {
    DrvLink().LinkState.store(kLinkStopped);
    LinkFlagClear(0, LF0_LINK_UP | LF0_FW_COMPATIBLE);
    Alarms(0);
    g_seen = nullptr;
    Vc2FrameTest::TearDown();
  }
  void StartQuiet() {
    Start(1, 2);
    Frame()->Timer_com->Enabled = false;
    Frame()->Timer_ctrl->Enabled = false;
    Normal();
  }
  Seen seen_;
};

// The dialog as the user meets it; then the link stops and the frame's
// link check closes it.
void LinkStopsWhileShown(TForm& f) {
  g_seen->captions.push_back(f.Caption());
  g_seen->timerRunning = VC2FrameMain->Timer_ctrl->Enabled();
  if (auto* o = dynamic_cast<TVC2Form_e2p_offset_er*>(&f)) g_seen->line2 = o->Panel_str_e2p_chk_er_line2->Caption();
  DrvLink().LinkState.store(kLinkStopped);
  LinkFlagClear(0, LF0_LINK_UP | LF0_FW_COMPATIBLE);
  g_Vc2FrameServices.CloseServiceForms();
}

}  // namespace

TEST_F(Vc2E2pFrameTest, OffsetErrorOpensOnlyTheOffsetDialogAndALinkStopClosesIt) {
  StartQuiet();
  Frame()->Timer_ctrl->Enabled = true;
  Alarms(0x3);
  UiTest::ModalAnswerer modal(&LinkStopsWhileShown);
  Frame()->Timer_ctrlTimer(nullptr);
  ASSERT_EQ(seen_.captions.size(), 1u);
  EXPECT_EQ(seen_.captions[0], L"ALLARME");
  EXPECT_EQ(seen_.line2, L"Errore: Offset correnti. Contattare assistenza!");
  EXPECT_FALSE(seen_.timerRunning);
  EXPECT_EQ(VC2Form_e2p_offset_er, nullptr);
  EXPECT_TRUE(Frame()->Timer_ctrl->Enabled());
  // The link is down: the next tick clears the alarm word, opens nothing.
  Frame()->Timer_ctrlTimer(nullptr);
  EXPECT_EQ(seen_.captions.size(), 1u);
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  EXPECT_EQ(_VC2.Status.AlarmWord, 0u);
}

TEST_F(Vc2E2pFrameTest, ChecksumErrorAloneOpensTheChecksumDialog) {
  StartQuiet();
  Alarms(0x1);
  UiTest::ModalAnswerer modal(&LinkStopsWhileShown);
  Frame()->Timer_ctrlTimer(nullptr);
  ASSERT_EQ(seen_.captions.size(), 1u);
  EXPECT_EQ(seen_.captions[0], L"Errore checksum e2p");
  EXPECT_EQ(VC2Form_e2p_chks, nullptr);
  // Not in normal communication: no dialog.
  Normal();
  DrvLink().LinkMode.store(0);
  Alarms(0x1);
  Frame()->Timer_ctrlTimer(nullptr);
  EXPECT_EQ(seen_.captions.size(), 1u);
}

TEST_F(Vc2E2pFrameTest, ALanguageChangeRenewsTheAlarmWindowTexts) {
  StartQuiet();
  g_Vc2FrameServices.CreateAlarmWindow();
  ASSERT_NE(VC2Form_allarmi, nullptr);
  Settings.UiLanguage = 1;
  Frame()->SetLanguageTexts(1);
  EXPECT_EQ(VC2Form_allarmi->Caption(), L"SYSTEM STATE");
  EXPECT_EQ(VC2Form_allarmi->BitBtn_chiudi->Caption(), L"Close");
  Settings.UiLanguage = 3;
  Frame()->SetLanguageTexts(3);
  EXPECT_EQ(VC2Form_allarmi->GroupBox_Allarme->Caption(), L"系统 状态");
  g_Vc2FrameServices.FreeAlarmWindow();
}
