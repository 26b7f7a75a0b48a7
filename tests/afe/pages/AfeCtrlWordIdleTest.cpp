// The AFE's bus control page opened from its tree node with the frame
// connected over USB to the simulated AFE, while the AFE runs: its values
// and its state words change at every poll (the words' upper bits count
// the polls). Of the page only the rows of the bits that changed, the
// tables' headers and the two words' value panels are drawn; the lower
// bits' rows, the rest of the page and the tables as a whole are never
// drawn again, and nothing is laid out again; in the window at its default
// size and at the sizes a first start fits it to.
#include <gtest/gtest.h>

#include "afe/pages/Afefrm_CwSw.h"
#include "afe/tree/AfePageTree.h"
#include "core/DictFields.h"
#include "links/msg/LinkMessage.h"
#include "platform/sys/Str.h"
#include "tests/afe/pages/AfeUsbFrameFixture.h"
#include "tests/support/UserWindowSize.h"
#include "tests/support_pages/WordTablesRepaint.h"

namespace {

class AfeCtrlWordIdle : public AfeUsbFrameTest, public ::testing::WithParamInterface<WordPageWindow> {
 protected:
  void SetUp() override {
    AfeUsbFrameTest::SetUp();
    if (GetParam().Fitted()) StartOnScreen(GetParam().WorkArea());
  }
};

TEST_P(AfeCtrlWordIdle, WhileTheAfesWordsMoveOnlyTheChangedRowsAndTheirValuesAreDrawn) {
  // Under CANopen, status word 0200h (bit 9: the AFE follows its bus),
  // control word 0003h.
  sim_.SetFieldbusBoard(1);
  sim_.SetImageU16(AfeFields::kFieldbusFlags.offset, 0x001A);
  sim_.SetImageU16(AfeFields::kControlSource.offset, 2);
  ASSERT_TRUE(sim_.SetStatusBytes(8, {0x00, 0x02, 0x03, 0x00}));
  sim_.SetValuesMoveEveryPoll(true);
  sim_.SetWordsMoveEveryPoll(true);
  ASSERT_TRUE(StartConnected());
  SizeWindowForRow(FormMain, GetParam());
  ASSERT_TRUE(Pump([&] { return AfeFindTreeNode(Tree(), &AfeBusControlNode()) != nullptr; }))
      << "the bus folder follows the AFE's source";
  Open(AfeBusControlNode());
  TAfeFrame_CwSw* page = AfeFrame_CwSw(0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(Pump([&] { return WordShownBelowTheCount(page->Panel_status_word_dat) == 0x0200; }))
      << WideToUtf8(page->Panel_status_word_dat->Caption());
  UiTest::ProcessMessagesFor(500);
  ExpectOnlyTheChangedWordRowsDrawn(page, page->Words->Words()[0].bits.Table(), page->Words->Words()[1].bits.Table(),
                                    page->Panel_control_word_dat, page->Panel_status_word_dat,
                                    [&] { return sim_.ReceivedCount(CMD_POLL); }, "AFE, CANopen", GetParam());
  EXPECT_EQ(WordShownBelowTheCount(page->Panel_control_word_dat), 0x0003u);
}

// A drive that counts its polls in the whole of both words (bit 0 flips
// at every poll): only the rows of the low bits that changed, the header's
// digits that show them and the two value panels are drawn.
TEST_P(AfeCtrlWordIdle, WhileTheAfesWordsCountInTheirLowBitsOnlyThoseRowsAndDigitsAreDrawn) {
  sim_.SetFieldbusBoard(1);
  sim_.SetImageU16(AfeFields::kFieldbusFlags.offset, 0x001A);
  sim_.SetImageU16(AfeFields::kControlSource.offset, 2);
  ASSERT_TRUE(sim_.SetStatusBytes(8, {0x00, 0x02, 0x03, 0x00}));
  sim_.SetValuesMoveEveryPoll(true);
  sim_.SetWordsMoveEveryPoll(true, SimWordCount::WholeWord);
  ASSERT_TRUE(StartConnected());
  SizeWindowForRow(FormMain, GetParam());
  ASSERT_TRUE(Pump([&] { return AfeFindTreeNode(Tree(), &AfeBusControlNode()) != nullptr; }));
  Open(AfeBusControlNode());
  TAfeFrame_CwSw* page = AfeFrame_CwSw(0);
  ASSERT_NE(page, nullptr);
  const uint32_t polls0 = sim_.MovingPolls();
  ASSERT_TRUE(Pump([&] { return sim_.MovingPolls() > polls0 + 5; }));
  UiTest::ProcessMessagesFor(500);
  ExpectOnlyTheChangedLowBitsDrawn(page, page->Words->Words()[0].bits.Table(), page->Words->Words()[1].bits.Table(),
                                   page->Panel_control_word_dat, page->Panel_status_word_dat, 0x0003, 0x0200,
                                   [&] { return sim_.MovingPolls(); }, "AFE, CANopen", GetParam());
}

INSTANTIATE_TEST_SUITE_P(Windows, AfeCtrlWordIdle, ::testing::ValuesIn(kWordPageWindows),
                         [](const ::testing::TestParamInfo<WordPageWindow>& i) { return i.param.name; });

}  // namespace
