// The AFE's bus control page opened from its tree node with the frame
// connected over USB to the simulated AFE, while the AFE runs: its values
// and its state words change at every poll (the words' upper bits count
// the polls). Of the page only the rows of the bits that changed, the
// tables' headers and the two words' value panels are drawn; the lower
// bits' rows, the rest of the page and the tables as a whole are never
// drawn again, and nothing is laid out again.
#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

#include "afe/pages/Afefrm_CwSw.h"
#include "afe/tree/AfePageTree.h"
#include "core/DictFields.h"
#include "links/LinkMessage.h"
#include "platform/sys/Str.h"
#include "platform/ui/PaintCounter.h"
#include "tests/afe/pages/AfeUsbFrameFixture.h"

namespace {

using AfeCtrlWordIdle = AfeUsbFrameTest;

bool Inside(const TRect& r, const TRect& in) {
  return r.Left >= in.Left && r.Top >= in.Top && r.Right <= in.Right && r.Bottom <= in.Bottom;
}

TEST_F(AfeCtrlWordIdle, WhileTheAfesWordsMoveOnlyTheChangedRowsAndTheirValuesAreDrawn) {
  // Under CANopen, status word 0200h (bit 9: the AFE follows its bus),
  // control word 0003h.
  sim_.SetFieldbusBoard(1);
  sim_.SetImageU16(AfeFields::kFieldbusFlags.offset, 0x001A);
  sim_.SetImageU16(AfeFields::kControlSource.offset, 2);
  ASSERT_TRUE(sim_.SetStatusBytes(8, {0x00, 0x02, 0x03, 0x00}));
  sim_.SetValuesMoveEveryPoll(true);
  sim_.SetWordsMoveEveryPoll(true);
  ASSERT_TRUE(StartConnected());
  ASSERT_TRUE(Pump([&] { return AfeFindTreeNode(Tree(), &AfeBusControlNode()) != nullptr; }))
      << "the bus folder follows the AFE's source";
  Open(AfeBusControlNode());
  TAfeFrame_CwSw* page = AfeFrame_CwSw(0);
  ASSERT_NE(page, nullptr);
  // The words as drawn, their counted bits aside.
  auto lower = [](TPanel* p) { return std::wcstoul(p->Caption().c_str(), nullptr, 16) & 0x03FF; };
  ASSERT_TRUE(Pump([&] { return lower(page->Panel_status_word_dat) == 0x0200; }))
      << WideToUtf8(page->Panel_status_word_dat->Caption());
  UiTest::ProcessMessagesFor(500);
  const BitTableImage& control = page->Words->Words()[0].bits.Table();
  const BitTableImage& status = page->Words->Words()[1].bits.Table();
  const uint32_t wholeControl = control.WholeDraws, wholeStatus = status.WholeDraws;
  const uint32_t rowsBefore = control.RowsDrawn + status.RowsDrawn;
  const unsigned polls = sim_.ReceivedCount(CMD_POLL);
  UiTest::PaintCounter counter;
  UiTest::ProcessMessagesFor(600);
  ASSERT_GT(sim_.ReceivedCount(CMD_POLL), polls + 5) << "the AFE's words moved";
  EXPECT_GT(control.RowsDrawn + status.RowsDrawn, rowsBefore) << "the changed bits are drawn";
  EXPECT_EQ(control.WholeDraws, wholeControl);
  EXPECT_EQ(status.WholeDraws, wholeStatus);
  EXPECT_EQ(lower(page->Panel_control_word_dat), 0x0003u);
  for (const BitTableImage* t : {&control, &status}) {
    // The rows of the counted bits lie together, 10 to 15.
    const TRect counted(t->RowRect(10).Left, t->RowRect(10).Top, t->RowRect(15).Right, t->RowRect(15).Bottom);
    const std::vector<TRect> painted = counter.PaintedRectsOf(t->Image());
    EXPECT_FALSE(painted.empty());
    for (const TRect& r : painted) {
      EXPECT_TRUE(Inside(r, t->HeaderRect()) || Inside(r, counted))
          << r.Left << "," << r.Top << " " << r.Right << "," << r.Bottom;
    }
  }
  EXPECT_EQ(counter.PaintsOf(page), counter.PaintsOf(control.Image()) + counter.PaintsOf(status.Image()) +
                                        counter.PaintsOf(page->Panel_control_word_dat) +
                                        counter.PaintsOf(page->Panel_status_word_dat))
      << counter.Describe();
  EXPECT_EQ(counter.Layouts(), 0) << counter.Describe();
}

}  // namespace
