// The transfer windows' ends, each line connected to the simulated drive.
//
// The transfer window fails as soon as the link drops: on each line that
// waits on the send queue, the drive
// reports another control source (the frame reads its whole image behind
// the window) and falls silent as the read begins. The link gives up
// after its retries; the window closes then, long before the stall bound
// of a link that stays up, and tells the user the transfer failed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramStartFixture.h"
#include "cam/Vc2camx.h"
#include "core/ByteOrder.h"
#include "links/forms/TransferWaitForm.h"
#include "platform/sys/Tick.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_cam.h"
#include "vc2/files/Vc2SendData.h"

namespace {

struct WaitLine {
  const char* name;
  uint8_t deviceType;
  SimLine sim;
  uint32_t controlSourceAt;  // the ControlSource word in the drive's image
};

// The lines that wait on the send queue.
const WaitLine kLines[] = {{"Vc2", kDeviceVc2Usb, SimLine::Vc2, 90}, {"Afe", kDeviceAfe, SimLine::Afe, 94}};

class TransferWaitTest : public ProgramStartTest, public ::testing::WithParamInterface<WaitLine> {};

constexpr uint32_t kStall = 400;  // a short stall bound

// The program's stall bound, set to `ms` while this lives.
class StallBound {
 public:
  explicit StallBound(uint32_t ms) : before_(TransferStallMs) { TransferStallMs = ms; }
  ~StallBound() { TransferStallMs = before_; }
  StallBound(const StallBound&) = delete;
  StallBound& operator=(const StallBound&) = delete;

 private:
  uint32_t before_;
};

TEST_P(TransferWaitTest, TheWindowFailsAtOnceWhenTheLinkDropsNotAfterTheStall) {
  const WaitLine& l = GetParam();
  ASSERT_EQ(TransferStallMs, 15000u) << "the program's own stall bound";
  TSimVc2Drive* sim = PlugUsbDrive(l.sim);
  ASSERT_NE(sim, nullptr);
  ASSERT_TRUE(StartConnected(l.deviceType));
  UiTest::ClickMenu(form_->Menu_Italiano);

  UiTest::MessageBoxRecorder boxes;
  bool shown = false;
  uint64_t shownAt = 0;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    if (!dynamic_cast<TQueueWaitForm*>(&f) || shown) return;
    shown = true;
    shownAt = MonotonicMs();
    // Left open: the window's own timer has to close it.
  });
  // From the first request of the whole image's read on, the drive answers
  // nothing more, whatever it is asked (the hook owns its state: the
  // drive's thread may call it after the test).
  auto silent = std::make_shared<std::atomic<bool>>(false);
  sim->SetReplyHook([silent](const SimVc2Message& m, std::vector<std::vector<uint8_t>>& replies) {
    if (m.command == CMD_READ_BLOCK && m.bytes.size() >= 6 && byteorder::Le16(&m.bytes[4]) >= 512) silent->store(true);
    if (silent->load()) replies.clear();
  });
  sim->SetImageU16(l.controlSourceAt, 2);
  ASSERT_TRUE(PumpUntil([&] { return shown; }, 10000));
  // The window's end is told at once.
  ASSERT_TRUE(PumpUntil([&] { return boxes.Count() > 0; }, 20000));
  const uint64_t took = MonotonicMs() - shownAt;
  EXPECT_EQ(QueueWaitForm, nullptr);
  // The link gives up within a few of its 400 ms exchanges; a wait for the
  // 15 s stall would take all of it.
  EXPECT_LT(took, 10000u);
  EXPECT_EQ(boxes.Calls.front().Text, L"Trasferimento dati non riuscito: il drive non risponde");
  EXPECT_EQ(boxes.Calls.front().Caption, L"Attenzione");
}

// The stall bound counts time without progress, not the transfer's length,
// on every transfer window, with a short bound. A transfer whose every
// message the drive answers late goes on for longer than the bound, one
// message at a time, and ends completed with nothing said; one whose
// message the drive leaves unanswered while it answers everything else ends
// within about two bounds, told as failed (the link, which gives up only
// after its retries, is still up then). The transfers: the whole image
// read behind the queue-wait window when the drive reports another control
// source (the queue's count standing at one while it moves), and the cams
// sent from the cam editor's send button through the send window, each
// chunk queued as the one before is answered.
enum class Transfer { ImageRead, CamSend };

struct StallRow {
  const char* name;
  uint8_t deviceType;
  SimLine sim;
  Transfer transfer;
  uint32_t controlSourceAt;  // the ControlSource word in the drive's image
  uint8_t command;           // the transfer's messages
  unsigned messages;         // how many the whole transfer takes
  int delayMs;               // a slow drive's delay of each of them
  unsigned boundsOutlasted;  // the moving transfer takes longer than this many bounds
};

const StallRow kStallRows[] = {
    {"Vc2", kDeviceVc2Usb, SimLine::Vc2, Transfer::ImageRead, 90, CMD_READ_BLOCK, 9, 150, 2},
    {"Afe", kDeviceAfe, SimLine::Afe, Transfer::ImageRead, 94, CMD_READ_BLOCK, 9, 150, 2},
    // 2064 bytes of cams in chunks of at most 1014 over USB.
    {"Vc2CamSend", kDeviceVc2Usb, SimLine::Vc2, Transfer::CamSend, 90, CMD_WRITE_BLOCK, 3, 250, 1},
};

void PrintTo(const StallRow& r, std::ostream* os) { *os << r.name; }

class TransferStallTest : public ProgramStartTest, public ::testing::WithParamInterface<StallRow> {
 protected:
  // The row's transfer run as the user starts it, each of its messages
  // answered late (moving) or never (frozen): how long it ran, from the
  // window's showing (the send button's click) to its end, and whether it
  // completed.
  void RunTransfer(bool moving) {
    const StallRow& r = GetParam();
    TSimVc2Drive* sim = PlugUsbDrive(r.sim);
    ASSERT_NE(sim, nullptr);
    if (r.transfer == Transfer::CamSend) {
      sim->SetStatusBit(9, 1, false);          // the tool commands the drive: the cams may be edited
      sim->SetImageU16(r.controlSourceAt, 1);  // Modbus: the cam page is in the tree
    }
    ASSERT_TRUE(StartConnected(r.deviceType));
    UiTest::ClickMenu(form_->Menu_Italiano);
    const StallBound bound(kStall);
    // The hook owns its state: the drive's thread may call it after the test.
    auto running = std::make_shared<std::atomic<bool>>(r.transfer == Transfer::ImageRead);
    sim->SetReplyHook([running, moving, r](const SimVc2Message& m, std::vector<std::vector<uint8_t>>& replies) {
      if (m.command != r.command || !running->load()) return;
      // The image's blocks (a page's block reads are short).
      if (m.command == CMD_READ_BLOCK && (m.bytes.size() < 6 || byteorder::Le16(&m.bytes[4]) < 512)) return;
      if (moving)
        std::this_thread::sleep_for(std::chrono::milliseconds(r.delayMs));
      else
        replies.clear();
    });
    messagesBefore = sim->ReceivedCount(r.command);
    if (r.transfer == Transfer::ImageRead)
      ReadTheImageBehindTheWindow(*sim);
    else
      SendTheCamsFromTheEditor(*running);
    running->store(false);
  }

  UiTest::MessageBoxRecorder boxes;
  unsigned messagesBefore = 0;
  uint64_t took = 0;
  bool completed = false;

 private:
  void ReadTheImageBehindTheWindow(TSimVc2Drive& sim) {
    uint64_t shownAt = 0;
    UiTest::ModalAnswerer modal([&](TForm& f) {
      if (dynamic_cast<TQueueWaitForm*>(&f) && !shownAt) shownAt = MonotonicMs();
    });
    sim.SetImageU16(GetParam().controlSourceAt, 2);
    ASSERT_TRUE(PumpUntil([&] { return shownAt != 0; }, 10000));
    uint64_t closedAt = 0;
    ASSERT_TRUE(PumpUntil([&] {
      if (!closedAt && QueueWaitForm == nullptr) closedAt = MonotonicMs();
      return closedAt != 0;
    }, 20000));
    took = closedAt - shownAt;
    completed = boxes.Count() == 0;
  }

  // "ModBus > Camma Elettronica", its "Cam table" button, the editor's
  // send button, then "Send All" in the send window.
  void SendTheCamsFromTheEditor(std::atomic<bool>& running) {
    TTreeNode* entry = EntryOf(&Vc2frm_mdb_cam::PageLoad);
    ASSERT_NE(entry, nullptr);
    UiTest::SelectTreeNode(Pages().tree, entry);
    TVC2Frame_mdb_cam* page = VC2Frame_mdb_cam(0);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(PumpUntil([] { return (_VxCm.EditRightsWord & 1) != 0; }, 5000));
    bool ended = false, editorShown = false;
    UiTest::ModalAnswerer modal([&](TForm& f) {
      if (auto* s = dynamic_cast<TVC2Form_send_drive*>(&f)) {
        running.store(true);
        const uint64_t start = MonotonicMs();
        UiTest::Click(s->BitBtn_send_all);
        ended = PumpUntil([&] { return !s->Running; }, 20000);
        took = MonotonicMs() - start;
        completed = s->Finished;
        f.ModalResult = mrOk;
      } else if (auto* e = dynamic_cast<TVC2Form_Camx*>(&f); e && !editorShown) {
        editorShown = true;
        UiTest::Click(e->BitBtn_cam_send);
        f.ModalResult = mrOk;
      }
    });
    UiTest::Click(page->BitBtn_cam_table);
    ASSERT_TRUE(editorShown);
    ASSERT_TRUE(ended) << "the send did not end";
  }
};

TEST_P(TransferStallTest, ATransferThatKeepsMovingOutlastsTheStallBound) {
  const StallRow& r = GetParam();
  RunTransfer(true);
  if (HasFatalFailure()) return;
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? WideToUtf8(boxes.Last().Text.c_str()) : "");
  EXPECT_TRUE(completed);
  EXPECT_GT(took, r.boundsOutlasted * kStall) << "the transfer outlasted the bound";
  EXPECT_GE(sim_->ReceivedCount(r.command) - messagesBefore, r.messages);
  EXPECT_TRUE(PumpUntil([] { return LinkFlagTest(1, LF1_NORMAL_COM); }, 10000));
}

TEST_P(TransferStallTest, AFrozenTransferEndsWithinTwoStallBounds) {
  RunTransfer(false);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(PumpUntil([&] { return boxes.Count() > 0; }, 5000));
  EXPECT_FALSE(completed);
  EXPECT_EQ(boxes.Calls.front().Text, L"Trasferimento dati non riuscito: il drive non risponde");
  EXPECT_EQ(boxes.Calls.front().Caption, L"Attenzione");
  EXPECT_GE(took + 50, kStall);
  EXPECT_LT(took, 2 * kStall) << "ended by the stall bound, not by the link giving up";
}

INSTANTIATE_TEST_SUITE_P(Lines, TransferStallTest,
                         ::testing::ValuesIn(kStallRows),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Lines, TransferWaitTest,
                         ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
