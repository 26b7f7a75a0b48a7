// Each page opens at its top left: on every line, in the window a first
// start gives on an 800 x 600 screen, a page taller than its host scrolled
// down by the user, then the next tall page opened from its tree entry,
// shows its top.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramStartFixture.h"

namespace {

struct ScrollLine {
  const char* name;
  uint8_t deviceType;
};

class PageScrollTest : public ProgramStartTest, public ::testing::WithParamInterface<ScrollLine> {
 protected:
  bool Open(TTreeNode* n) {
    UiTest::SelectTreeNode(Pages().tree, n);
    UiTest::ProcessMessages();
    Pages().host->UpdateRange();
    return Pages().tree->GetSelected() == n;
  }
  // The first two nodes, in tree order, whose pages are taller than the host.
  std::vector<TTreeNode*> TallPages() {
    std::vector<TTreeNode*> tall;
    TScrollBox* host = Pages().host;
    for (TTreeNode* n = Pages().tree->Items->GetFirstNode(); n && tall.size() < 2; n = n->GetNext())
      if (Open(n) && host->VertScrollBar->Range() > host->ClientHeight() + 40) tall.push_back(n);
    return tall;
  }
};

// The second page is opened straight from the first: a page in between
// would hide a kept position behind its own smaller range.
TEST_P(PageScrollTest, APageOpensAtItsTopWhateverThePageBeforeWasScrolledTo) {
  // A screen smaller than the largest pages: they scroll in their host.
  UiTest::ScreenWorkArea screen(TRect(0, 0, 800, 600));
  ASSERT_NE(StartProgram(), nullptr);
  ASSERT_TRUE(ChooseLine(GetParam().deviceType));
  TScrollBox* host = Pages().host;
  ASSERT_NE(Pages().tree, nullptr);
  ASSERT_NE(host, nullptr);
  const std::vector<TTreeNode*> tall = TallPages();
  ASSERT_EQ(tall.size(), 2u) << "two pages taller than their host";
  ASSERT_TRUE(Open(tall[0]));
  host->VertScrollBar->Position = host->VertScrollBar->Range();
  UiTest::ProcessMessages();
  ASSERT_GT(host->VertScrollBar->Position(), 0);
  ASSERT_TRUE(Open(tall[1]));
  EXPECT_EQ(host->VertScrollBar->Position(), 0) << WideToUtf8(tall[1]->Text().c_str());
  EXPECT_EQ(host->HorzScrollBar->Position(), 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, PageScrollTest,
                         ::testing::Values(ScrollLine{"Vc1", 0}, ScrollLine{"Vc2", 1}, ScrollLine{"Afe", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
