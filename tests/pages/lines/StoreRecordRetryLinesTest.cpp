// The store record of each line's CiA 301 communication page, asked for
// again at the next tick of the page's own timer when a store step found
// two or more messages waiting: the frame connected to the line's simulated
// drive under CANopen, the page opened from its tree entry.
//
// The test keeps the queue long with filler requests over six ticks (a
// store step among them finds it so), lets the link empty it before the
// next tick and queues a marker request behind that tick. The queue goes
// out in order, so the drive receives the record between the last filler
// and the marker exactly when that tick asked for it: ticks are counted,
// no time is measured. Meanwhile no tick after the step lets the next one
// wait for another wake-up of the program: the record is due at each. A
// release tick that was itself a store step (the step puts the save
// button's state back) proves nothing; neither does a round where a tick
// found the queue short early. Such rounds run again.
// One fixture per line: a new line is one more type in the list at the
// bottom.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "afe/fieldbus/canopen/Afefrm_CanDS301_Dat_Com.h"
#include "afe/tree/AfePageTree.h"
#include "dict/AfeFields.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "links/serial/sercom.h"
#include "platform/sys/Tick.h"
#include "platform/ui/TimerWait.h"
#include "tests/afe/pages/AfeUsbFrameFixture.h"
#include "tests/support/LineTypeName.h"
#include "tests/support/TimerTap.h"
#include "tests/vc1/main/FrameFixture.h"
#include "tests/vc2/main/frame/fieldbus/FieldbusFrameFixture.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS301_Dat_Com.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS301_Dat_Com.h"

namespace {

// The block codes the drive received, in the order it received them.
std::vector<uint8_t> Vc2LineBlocks(const TSimVc2Drive& sim) {
  std::vector<uint8_t> codes;
  for (const SimVc2Message& m : sim.Received(CMD_REQ_BLOCK))
    if (m.bytes.size() > 2) codes.push_back(m.bytes[2]);
  return codes;
}

// VC2 over USB: the record is block 6; blocks 4 and 5 (the identity texts)
// serve as filler and marker.
class Vc2Line : public Vc2FieldbusFrameTest {
 public:
  static constexpr const char* kName = "VC2";

 protected:
  static constexpr uint8_t kRecord = 6, kFiller = 4, kMarker = 5;
  TPageFrame* OpenComData() {
    if (!StartFieldbus(2) || !OpenPage({L"CanOpen CiA301", L"Dati Comunicazione"})) return nullptr;
    return VC2Frame_CanDS301_Dat_Com(0);
  }
  static TBitBtn* SaveButton(TPageFrame* p) { return static_cast<TVC2Frame_CanDS301_Dat_Com*>(p)->BitBtn_save0; }
  static uint16_t Waiting() { return DrvQueueCount(); }
  static void Ask(uint8_t block) { DrvRequestBlock(block); }
  std::vector<uint8_t> Blocks() const { return Vc2LineBlocks(sim_); }
  void ClearLog() { sim_.ClearLog(); }
};

// The AFE, entered through the main form's line switch: the record is
// block 5; blocks 3 and 4 (device name, software version) serve as filler
// and marker.
class AfeLine : public AfeUsbFrameTest {
 public:
  static constexpr const char* kName = "AFE";

 protected:
  static constexpr uint8_t kRecord = 5, kFiller = 3, kMarker = 4;
  TPageFrame* OpenComData() {
    sim_.SetImageU16(AfeFields::kControlSource.offset, 2);  // CANopen
    if (!StartConnected()) return nullptr;
    if (!Pump([this] { return AfeFindTreeNode(Tree(), &AfeCiA301ComDataNode()) != nullptr; })) return nullptr;
    Open(AfeCiA301ComDataNode());
    return AfeFrame_CanDS301_Dat_Com(0);
  }
  static TBitBtn* SaveButton(TPageFrame* p) { return static_cast<TAfeFrame_CanDS301_Dat_Com*>(p)->BitBtn_save0; }
  static uint16_t Waiting() { return DrvQueueCount(); }
  static void Ask(uint8_t block) { AfeRequestBlock(block); }
  std::vector<uint8_t> Blocks() const { return Vc2LineBlocks(sim_); }
  void ClearLog() { sim_.ClearLog(); }
};

// VC1 over its serial line: the record is block 6; blocks 4 and 5 (the
// identity texts) serve as filler and marker.
class Vc1Line : public vc1frame::Vc1FrameTest {
 public:
  static constexpr const char* kName = "VC1";

 protected:
  static constexpr uint8_t kRecord = 6, kFiller = 4, kMarker = 5;
  TPageFrame* OpenComData() {
    sim->Drive().WithImage([](std::vector<uint8_t>& img) { vc1frame::PutBe16(img, vc1off::ControlType, 2); });
    TVC1FrameMain* f = Open();
    if (!f) return nullptr;
    ConnectOnline();
    if (HasFatalFailure()) return nullptr;
    for (TTreeNode* n = f->TreeView_menu->Items->GetFirstNode(); n; n = n->GetNext())
      if (const auto* page = static_cast<const PageNode*>(n->GetData());
          page && page->PageLoad == &VC1Frm_CanDS301_Dat_Com::PageLoad)
        UiTest::SelectTreeNode(f->TreeView_menu, n);
    return VC1Frame_CanDS301_Dat_Com(0);
  }
  static TBitBtn* SaveButton(TPageFrame* p) { return static_cast<TVC1Frame_CanDS301_Dat_Com*>(p)->BitBtn_save0; }
  static uint16_t Waiting() { return _VC1.Link.QueueCount.load(); }
  static void Ask(uint8_t block) { Vc1RequestBlock(block); }
  std::vector<uint8_t> Blocks() const {
    std::vector<uint8_t> codes;
    for (const std::vector<uint8_t>& r : sim->RequestsOf(simvc1::REQ_BLOCK))
      if (r.size() > 2) codes.push_back(r[2]);
    return codes;
  }
  void ClearLog() { sim->ClearLog(); }
};

template <class Line>
class StoreRecordRetryLinesTest : public Line {};

using Lines = ::testing::Types<Vc2Line, AfeLine, Vc1Line>;
TYPED_TEST_SUITE(StoreRecordRetryLinesTest, Lines, LineTypeName);

TYPED_TEST(StoreRecordRetryLinesTest, AStepThatFoundTheQueueLongAsksAtTheNextTickWithAShortOne) {
  using L = TypeParam;
  TPageFrame* page = this->OpenComData();
  ASSERT_NE(page, nullptr) << "the page opened from its tree entry";
  TTimer* timer = page->Timer_com;
  TBitBtn* save = L::SaveButton(page);
  UiTest::ProcessMessagesFor(300);

  // Each round: six ticks with kLong requests waiting at each, then the
  // release tick once fewer than two wait, the marker behind it.
  constexpr uint16_t kLong = 6;
  enum class Phase { Idle, Long, Release, Done };
  Phase phase = Phase::Idle;
  int longTicks = 0;
  bool stepSeen = false;
  int letWait = 0;  // ticks after that step that let the next one wait
  bool releaseWasStep = false;
  bool drained = true;
  const TimerTap tap(timer, [&](const TNotifyEvent& own, TObject* sender) {
    if (phase == Phase::Long) {
      for (int i = 0; i < 4 * kLong && L::Waiting() < kLong; ++i) L::Ask(L::kFiller);
      const bool shown = save->Enabled();
      save->Enabled = !shown;
      own(sender);
      stepSeen = stepSeen || save->Enabled() == shown;
      save->Enabled = shown;
      // Once a step found the queue long, the record is due at every tick.
      // (Not told after the last of the six: a round whose last tick found
      // the queue short already is not told from one that did not.)
      if (++longTicks < 6) letWait += stepSeen && TimerWaits(timer);
      if (longTicks == 6) phase = Phase::Release;
    } else if (phase == Phase::Release) {
      // The link empties the queue meanwhile, as between two ticks.
      const uint64_t start = MonotonicMs();
      while (L::Waiting() >= 2 && MonotonicMs() - start < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      drained = L::Waiting() < 2;
      const bool shown = save->Enabled();
      save->Enabled = !shown;
      own(sender);
      releaseWasStep = save->Enabled() == shown;
      save->Enabled = shown;
      L::Ask(L::kMarker);
      phase = Phase::Done;
    } else {
      own(sender);
    }
  });

  // Rounds a loaded machine spoils are passed over; a quiet one proves in
  // the first few, a loaded one may need many more.
  int proving = 0;
  for (int round = 0; round < 240 && proving < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    this->ClearLog();
    longTicks = 0;
    stepSeen = false;
    letWait = 0;
    phase = Phase::Long;
    ASSERT_TRUE(PumpUntil([&] { return phase == Phase::Done; }));
    ASSERT_TRUE(drained) << "the link emptied the queue";
    std::vector<uint8_t> blocks;
    ASSERT_TRUE(PumpUntil([&] {
      blocks = this->Blocks();
      return std::find(blocks.begin(), blocks.end(), L::kMarker) != blocks.end();
    })) << "the marker reached the drive";
    const auto marker = std::find(blocks.begin(), blocks.end(), L::kMarker);
    const auto firstFiller = std::find(blocks.begin(), marker, L::kFiller);
    const auto lastFiller = std::find(std::make_reverse_iterator(marker), blocks.rend(), L::kFiller);
    ASSERT_NE(lastFiller, blocks.rend());
    // A record among the fillers: a loaded machine let the link empty the
    // queue before a tick looked at it, and no step may have found it long.
    if (std::find(firstFiller, lastFiller.base(), L::kRecord) != lastFiller.base()) continue;
    EXPECT_TRUE(stepSeen) << "a store step among six ticks";
    EXPECT_EQ(letWait, 0) << "the tick's idle wait would hold the record back";
    if (releaseWasStep) continue;
    ++proving;
    // What the release tick asked for lies between the last filler and the
    // marker.
    EXPECT_NE(std::find(lastFiller.base(), marker, L::kRecord), marker)
        << "the record was not asked for at the first tick with a short queue";
  }
  EXPECT_EQ(proving, 3) << "release ticks apart from a store step";
}

}  // namespace
