// The CiA 402 factor result window on the connected drive: six writes in
// field order, only with the drive disabled and after the confirmation; a
// send the drive did not take is not reported as done.
#include <cstring>
#include <mutex>

#include "tests/vc2/files/CanFactorToolSupport.h"
#include "vc2/main/frame/FrameFixture.h"

using namespace canfactortest;

namespace {

std::vector<UnicodeString>* g_boxes = nullptr;
std::deque<int>* g_answers = nullptr;

int Box(const UnicodeString& text, const UnicodeString&, unsigned flags) {
  g_boxes->push_back(text);
  if (!g_answers->empty()) {
    const int a = g_answers->front();
    g_answers->pop_front();
    return a;
  }
  (void)flags;
  return kIdOk;
}


class Vc2CanFactorFrameTest : public Vc2FrameTest {
 protected:
  void SetUp() override {
    Vc2FrameTest::SetUp();
    Start(1, 2);
    Frame()->Timer_com->Enabled = false;
    Frame()->Timer_ctrl->Enabled = false;
    DrvClearQueue();
    Settings.UiLanguage = 1;
    g_boxes = &texts;
    g_answers = &answers;
    g_MessageBoxHook = &Box;
    form = OpenWindow();
  }
  void TearDown() override {
    CloseWindow(form);
    LinkGone();
    Vc2FrameTest::TearDown();
  }
  std::vector<UnicodeString> texts;
  std::deque<int> answers;
  TFactorToolForm* form = nullptr;
};

}  // namespace

TEST_F(Vc2CanFactorFrameTest, LiveDriveGetsTheSixWritesOnlyDisabledAndAfterTheConfirmation) {
  LinkInNormalCom();
  Results({10, 20, 30, 40, 50, 60});
  // Enabled drive: refused, nothing written.
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    _VC2.Status.Flags = 0x20;
  }
  UiTest::Click(form->BitBtn_aggiorna);
  EXPECT_EQ(texts.back(), L"Disable the drive before sending the factors!");
  EXPECT_EQ(Fields(0)[0], 0u);
  // Disabled, Cancel: nothing written, no further message.
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    _VC2.Status.Flags = 0;
  }
  texts.clear();
  answers.push_back(kIdCancel);
  UiTest::Click(form->BitBtn_aggiorna);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], L"Factors data will be overwritten !");
  EXPECT_EQ(Fields(0)[0], 0u);
  EXPECT_EQ(QueuedWrites(), 0);
  // OK: image 0 and six queued writes; the drive takes them while the
  // queue wait is shown.
  texts.clear();
  static int queuedAtWait;
  static std::vector<uint32_t> valuesAtWait;
  queuedAtWait = 0;
  UiTest::ModalAnswerer wait([](TForm&) {
    queuedAtWait = QueuedWrites();
    valuesAtWait = QueuedValues();
    DrvClearQueue();
  });
  UiTest::Click(form->BitBtn_aggiorna);
  EXPECT_EQ(Fields(0), (std::vector<uint32_t>{10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(queuedAtWait, 6);
  EXPECT_EQ(valuesAtWait, (std::vector<uint32_t>{10, 20, 30, 40, 50, 60}));  // 1304 .. 1324 in order
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], L"Factors updated !");
  EXPECT_EQ(g_refreshed, 0);
}

TEST_F(Vc2CanFactorFrameTest, AFailedSendIsNotReportedAsUpdated) {
  LinkInNormalCom();
  Results({10, 20, 30, 40, 50, 60});
  // The drive stops answering while the writes wait in the queue.
  static std::vector<uint32_t> valuesAtWait;
  valuesAtWait.clear();
  UiTest::ModalAnswerer wait([](TForm&) {
    valuesAtWait = QueuedValues();
    LinkFlagClear(0, LF0_LINK_UP);
  });
  UiTest::MessageBoxRecorder waitBoxes;  // the wait tells its failure itself
  UiTest::Click(form->BitBtn_aggiorna);
  EXPECT_EQ(valuesAtWait, (std::vector<uint32_t>{10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(texts,
            (std::vector<UnicodeString>{L"Factors data will be overwritten !",
                                        L"The drive did not confirm the transfer: the factors may not be stored!"}));
  EXPECT_EQ(waitBoxes.Texts(), (std::vector<UnicodeString>{L"Data transfer failed: the drive does not answer"}));
  EXPECT_EQ(g_refreshed, -1) << "the factor page is not refreshed as if the drive had them";
}

