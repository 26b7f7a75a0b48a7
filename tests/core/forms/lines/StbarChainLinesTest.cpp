// The status-bar chain the procedure windows of the VC2 and AFE lines join:
// the line's repaint service is hooked while a window is joined, the
// service held before is still called, one window at a time, and leaving
// never undoes a hook made after the join.
#include <gtest/gtest.h>

#include "afe/main/AfeFrmMain.h"
#include "core/forms/StbarChain.h"
#include "vc2/main/VC2FrmMain.h"

namespace {

void RepaintVc2();
void RepaintAfe();
StbarChain g_vc2Chain{&g_Vc2FrameServices.RepaintOtherStatusBars, &RepaintVc2};
StbarChain g_afeChain{&g_AfeFrameServices.RepaintOtherStatusBars, &RepaintAfe};
void RepaintVc2() { StbarChainRepaint(g_vc2Chain); }
void RepaintAfe() { StbarChainRepaint(g_afeChain); }

struct ChainLine {
  const char* what;
  StbarChain* chain;
};
const ChainLine kLines[] = {{"VC2", &g_vc2Chain}, {"AFE", &g_afeChain}};

int g_before = 0;
int g_later = 0;

class StbarChainLinesTest : public ::testing::TestWithParam<ChainLine> {
 protected:
  void SetUp() override {
    saved_ = *Slot();
    g_before = 0;
    g_later = 0;
    *Slot() = [] { ++g_before; };
  }
  void TearDown() override {
    StbarChainLeave(*GetParam().chain, &first_);
    StbarChainLeave(*GetParam().chain, &second_);
    *Slot() = saved_;
  }
  void (**Slot())() { return GetParam().chain->service; }

  void (*saved_)() = nullptr;
  Stbarx* noBar_ = nullptr;  // a window whose bar is not made yet
  int first_ = 0;
  int second_ = 0;
};

TEST_P(StbarChainLinesTest, AJoinedWindowHooksTheServiceAndKeepsWhatItHeld) {
  StbarChain& chain = *GetParam().chain;
  void (*before)() = *Slot();
  StbarChainJoin(chain, &first_, &noBar_);
  EXPECT_EQ(*Slot(), chain.repaint);
  (*Slot())();
  EXPECT_EQ(g_before, 1) << "the service held before is still called";
  StbarChainLeave(chain, &first_);
  EXPECT_EQ(*Slot(), before);
}

TEST_P(StbarChainLinesTest, OneWindowAtATime) {
  StbarChain& chain = *GetParam().chain;
  StbarChainJoin(chain, &first_, &noBar_);
  StbarChainJoin(chain, &second_, &noBar_);
  EXPECT_EQ(chain.owner, &first_);
  StbarChainLeave(chain, &second_);
  EXPECT_EQ(*Slot(), chain.repaint) << "a window that did not join leaves nothing";
  EXPECT_EQ(chain.owner, &first_);
}

TEST_P(StbarChainLinesTest, LeavingKeepsAHookMadeAfterTheJoin) {
  StbarChain& chain = *GetParam().chain;
  StbarChainJoin(chain, &first_, &noBar_);
  *Slot() = [] { ++g_later; };
  StbarChainLeave(chain, &first_);
  (*Slot())();
  EXPECT_EQ(g_later, 1);
  EXPECT_EQ(chain.owner, nullptr);
  // The chain is free again: a window may join it.
  StbarChainJoin(chain, &second_, &noBar_);
  EXPECT_EQ(chain.owner, &second_);
}

INSTANTIATE_TEST_SUITE_P(Lines, StbarChainLinesTest, ::testing::ValuesIn(kLines),
                         [](const ::testing::TestParamInfo<ChainLine>& i) { return std::string(i.param.what); });

}  // namespace
