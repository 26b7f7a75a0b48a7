// The transfer progress window: closes when the queue is short enough, when
// no message of the awaited command is left, or when the drive stops
// answering; never nests.
#include "FrameFixture.h"
#include "vc2/main/Vc2formdattxrx.h"

namespace {

void Queue(uint8_t command, int n = 1) {
  for (int i = 0; i < n; ++i) {
    LinkMessage* m = LinkMessageNew(4);
    DrvPutHeader(m->data, 4, command);
    DrvEnqueue(m, 0);
  }
}

class TransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UiTest::EnsureApplication();
    GlobvarInit();
    Settings.DeviceType = kDeviceVc2Usb;
    Settings.UiLanguage = 0;
    LinkQueueOpen();
    LinkFlagSet(0, LF0_LINK_UP);
  }
  void TearDown() override {
    LinkQueueClose();
    GlobvarDone();
  }
};

}  // namespace

TEST_F(TransferTest, EmptyQueueClosesOnTheFirstTick) {
  UiTest::ModalAnswerer modal([](TForm&) {});
  const uint64_t start = MonotonicMs();
  Vc2WaitSendQueue(0);
  EXPECT_LT(MonotonicMs() - start, 5000u);
  EXPECT_EQ(modal.Calls, 1);
  ASSERT_EQ(modal.Captions.size(), 1u);
  EXPECT_EQ(modal.Captions[0], L"Trasferimento dati");
  EXPECT_EQ(QueueWaitForm, nullptr);
  EXPECT_EQ(DrvLink().ImageReadMark.load(), 1);
}

TEST_F(TransferTest, WaitsForTheQueueThenClosesAndDoesNotNest) {
  Queue(CMD_WRITE_VAR, 5);
  int nestedCalls = 0;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    // A second wait while the window is up returns at once.
    Vc2WaitSendQueue(1);
    ++nestedCalls;
    auto* t = new TTimer(&f);
    t->Interval = 100;
    t->OnTimer = [t](TObject*) {
      t->Enabled = false;
      DrvDropHead();
      DrvDropHead();
    };
    t->Enabled = true;
  });
  Settings.UiLanguage = 1;
  Vc2WaitSendQueue(4);  // until three are left
  EXPECT_EQ(nestedCalls, 1);
  EXPECT_EQ(modal.Captions[0], L"Data transfer");
  EXPECT_EQ(DrvQueueCount(), 3);
}

TEST_F(TransferTest, CommandWaitEndsWhenTheCommandIsGoneOrTheDriveIsSilent) {
  Queue(CMD_POLL, 2);
  Queue(CMD_WRITE_VAR, 1);
  UiTest::ModalAnswerer modal([](TForm& f) {
    auto* t = new TTimer(&f);
    t->Interval = 60;
    t->OnTimer = [t](TObject*) {
      t->Enabled = false;
      DrvDropCommand(CMD_WRITE_VAR);
    };
    t->Enabled = true;
  });
  Vc2WaitRequest(CMD_WRITE_VAR);
  EXPECT_FALSE(DrvIsQueued(CMD_WRITE_VAR));
  EXPECT_EQ(DrvQueueCount(), 2);

  // A link that stops answering ends the wait with messages still queued,
  // and the user is told.
  UiTest::MessageBoxRecorder boxes;
  Queue(CMD_WRITE_VAR, 1);
  UiTest::ModalAnswerer silent([](TForm& f) {
    auto* t = new TTimer(&f);
    t->Interval = 60;
    t->OnTimer = [t](TObject*) {
      t->Enabled = false;
      LinkFlagClear(0, LF0_LINK_UP);
    };
    t->Enabled = true;
  });
  EXPECT_FALSE(Vc2WaitRequest(CMD_WRITE_VAR));
  EXPECT_TRUE(DrvIsQueued(CMD_WRITE_VAR));
  EXPECT_EQ(QueueWaitForm, nullptr);
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(boxes.Last().Text, L"Trasferimento dati non riuscito: il drive non risponde");
  EXPECT_EQ(boxes.Last().Caption, L"Attenzione");
}

// The link drops and empties the queue before the window looks again: the
// queue is empty, yet the drive took nothing, and the user is told.
TEST_F(TransferTest, AQueueEmptiedByALinkDropIsNoCompletedTransfer) {
  Queue(CMD_WRITE_BLOCK, 4);
  UiTest::MessageBoxRecorder boxes;
  UiTest::ModalAnswerer modal([](TForm& f) {
    auto* t = new TTimer(&f);
    t->Interval = 60;
    t->OnTimer = [t](TObject*) {
      t->Enabled = false;
      LinkFlagClear(0, LF0_LINK_UP);
      DrvClearQueue();
    };
    t->Enabled = true;
  });
  EXPECT_FALSE(Vc2WaitSendQueue(1));
  EXPECT_EQ(DrvQueueCount(), 0);
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(boxes.Last().Text, L"Trasferimento dati non riuscito: il drive non risponde");
}

TEST_F(TransferTest, ATransferWithoutProgressEndsWithinItsBoundWhileTheLinkStaysUp) {
  // The drive keeps the link up but never works the queue off.
  Queue(CMD_READ_BLOCK, 3);
  UiTest::MessageBoxRecorder boxes;
  UiTest::ModalAnswerer modal([](TForm&) {});
  Settings.UiLanguage = 2;
  TransferStallMs = 1500;
  const uint64_t start = MonotonicMs();
  EXPECT_FALSE(Vc2WaitSendQueue(1));
  const uint64_t took = MonotonicMs() - start;
  TransferStallMs = 15000;
  EXPECT_GE(took, 1400u);
  EXPECT_LT(took, 9000u);
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(boxes.Last().Text, L"Échec du transfert de données : le variateur ne répond pas");
  EXPECT_EQ(DrvQueueCount(), 3);
}
