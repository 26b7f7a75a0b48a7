// The CiA 402 factor result window on the connected drive: six writes in
// field order, only with the drive disabled and after the confirmation; a
// send the drive did not take is not reported as done.
#include <cstring>
#include <mutex>

#include "core/ByteOrder.h"
#include "links/Drvcomxtx.h"
#include "links/LinkMessage.h"
#include "vc2/files/Vc2CanFactorTool.h"
#include "vc2/main/frame/FrameFixture.h"

namespace {

int g_refreshed = -1;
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
    g_refreshed = -1;
    g_Vc2RefreshCanFactorPage = [](uint8_t view) { g_refreshed = view; };
    form = new TVC2Form_can_factor_tool(nullptr);
    VC2Form_can_factor_tool = form;
  }
  void TearDown() override {
    delete form;
    g_Vc2RefreshCanFactorPage = nullptr;
    DrvLink().LinkState.store(0);
    DrvLink().LinkMode.store(0);
    LinkFlagClear(0, LF0_LINK_UP | LF0_FW_COMPATIBLE);
    DrvClearQueue();
    Vc2FrameTest::TearDown();
  }
  static void Results(std::initializer_list<double> v) {
    int i = 0;
    for (double x : v) Vc2FactorResults[i++] = x;
    for (bool& ok : Vc2FactorComputedOk) ok = true;
  }
  static std::vector<uint32_t> Fields(int view) {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::vector<uint32_t> v;
    for (uint32_t off : kVc2FactorOffsets) v.push_back(byteorder::Le32(_VC2.DriveImage[view] + off));
    return v;
  }
  // The values of the queued writes, in queue order.
  static std::vector<uint32_t> QueuedValues() {
    std::vector<uint32_t> v;
    for (LinkMessage* m = LinkQueue().Head; m; m = m->next)
      if (DrvMsgType(m->data) == CMD_WRITE_VAR) v.push_back(byteorder::Le32(m->data + 6));
    return v;
  }
  static int QueuedWrites() {
    int n = 0;
    for (LinkMessage* m = LinkQueue().Head; m; m = m->next)
      if (DrvMsgType(m->data) == CMD_WRITE_VAR) ++n;
    return n;
  }
  std::vector<UnicodeString> texts;
  std::deque<int> answers;
  TVC2Form_can_factor_tool* form = nullptr;
};

}  // namespace

TEST_F(Vc2CanFactorFrameTest, LiveDriveGetsTheSixWritesOnlyDisabledAndAfterTheConfirmation) {
  DrvLink().LinkState.store(2);
  DrvLink().LinkMode.store(1);
  DrvLink().StatusFlags.store(0);
  LinkFlagSet(0, LF0_LINK_UP | LF0_FW_COMPATIBLE);
  LinkFlagSet(1, LF1_NORMAL_COM);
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
  DrvLink().LinkState.store(2);
  DrvLink().LinkMode.store(1);
  DrvLink().StatusFlags.store(0);
  LinkFlagSet(0, LF0_LINK_UP | LF0_FW_COMPATIBLE);
  LinkFlagSet(1, LF1_NORMAL_COM);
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

