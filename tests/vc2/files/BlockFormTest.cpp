// The block page window: sized from the page, loaded once when opened and
// once when shown, reloaded and resized only when the page's size changes,
// the page instance destroyed on closing, and the page area of the main
// frame built again when it showed the same page.
#include "FilesFixture.h"

#include "core/PageNode.h"
#include "vc2/files/Vc2BlockForm.h"

namespace {

struct FakePage {
  int creates = 0, destroys = 0, loads = 0;
  TWinControl* host = nullptr;
  PageSizeInfo size{380, 321, 3};
  // When false, Size returns without writing, so the caller's record keeps what it held before the
  // call.
  bool answersSize = true;
};
FakePage* g_page = nullptr;

void Create(uint8_t, TWinControl* host) {
  ++g_page->creates;
  g_page->host = host;
}
uint8_t Destroy(uint8_t view) {
  ++g_page->destroys;
  g_page->host = nullptr;
  return view;
}
void Load(uint8_t) { ++g_page->loads; }
void Size(uint8_t, PageSizeInfo* info) {
  if (g_page->answersSize) *info = g_page->size;
}

const PageNode kPage{nullptr, nullptr, 0, 0, kPageAllModels, &Create, &Destroy, &Load, nullptr, nullptr, &Size};
const PageNode kPageNoSize{nullptr, nullptr, 0, 0, kPageAllModels, &Create, &Destroy, &Load, nullptr, nullptr, nullptr};

struct Observed {
  int width = 0, height = 0, closeHeight = 0;
  TFormBorderStyle border = bsNone;
  int loadsAtShow = 0;
  bool hostIsWindow = false;
};

class Vc2BlockFormTest : public Vc2FilesTest {
 protected:
  void SetUp() override {
    Vc2FilesTest::SetUp();
    g_page = &page;
    _VxCm.CurrentViewIndex = 0;
  }
  void TearDown() override {
    // The global points at a member of this fixture, so it is cleared before the fixture goes
    // away.
    g_page = nullptr;
    Vc2FrameState.BlockDialogPage = nullptr;
    Vc2FilesTest::TearDown();
  }
  FakePage page;
};

Observed* g_seen = nullptr;

void Observe(TVC2Form_block_dat& f) {
  g_seen->width = f.Width();
  g_seen->height = f.Height();
  g_seen->closeHeight = f.GridPanel_close->Height();
  g_seen->border = f.BorderStyle();
  g_seen->loadsAtShow = g_page->loads;
  g_seen->hostIsWindow = g_page->host == f.Panel_block_dat;
}

}  // namespace

TEST_F(Vc2BlockFormTest, WindowTakesThePagesSizeAndFollowsItsChanges) {
  Observed seen;
  g_seen = &seen;
  static int loadsAfterSameTicks, loadsAfterChange, widthAfterChange, heightAfterChange;
  UiTest::ModalAnswerer modal([](TForm& form) {
    auto& f = dynamic_cast<TVC2Form_block_dat&>(form);
    Observe(f);
    // The size is the same on all three ticks, so the count must stay at the 2 loads made before
    // them.
    for (int i = 0; i < 3; ++i) f.Timer_chkTimer(nullptr);
    loadsAfterSameTicks = g_page->loads;
    g_page->size = PageSizeInfo{400, 500, 3};
    // The first tick finds the new size and loads once, 2 to 3; the second finds nothing changed
    // and must not load again.
    f.Timer_chkTimer(nullptr);
    f.Timer_chkTimer(nullptr);
    loadsAfterChange = g_page->loads;
    widthAfterChange = f.Width();
    heightAfterChange = f.Height();
    UiTest::Click(f.BitBtn_close);
  });
  Vc2OpenBlockPage(&kPage, 0);
  EXPECT_EQ(page.creates, 1);
  EXPECT_TRUE(seen.hostIsWindow);
  // Height is the first size field and width the second: 321 + 6 gives 327 wide, and 380 plus the
  // close panel plus 28 gives the height.
  EXPECT_EQ(seen.width, 321 + 6);
  EXPECT_EQ(seen.height, 380 + seen.closeHeight + 28);
  EXPECT_EQ(seen.border, bsDialog);
  EXPECT_EQ(seen.loadsAtShow, 2);  // opened, then shown
  EXPECT_EQ(loadsAfterSameTicks, 2);
  EXPECT_EQ(loadsAfterChange, 3);
  EXPECT_EQ(widthAfterChange, 506);
  EXPECT_EQ(heightAfterChange, 400 + seen.closeHeight + 28);
  // Closed: the page instance is gone and the window forgets the page.
  EXPECT_EQ(page.destroys, 1);
  EXPECT_EQ(Vc2FrameState.BlockDialogPage, nullptr);
  EXPECT_EQ(VC2Form_block_dat, nullptr);
}

TEST_F(Vc2BlockFormTest, APageWithoutSizeKeepsTheDefaultSizeAndIsNotReloaded) {
  Observed seen;
  g_seen = &seen;
  static int loadsAfterTicks;
  UiTest::ModalAnswerer modal([](TForm& form) {
    auto& f = dynamic_cast<TVC2Form_block_dat&>(form);
    Observe(f);
    for (int i = 0; i < 3; ++i) f.Timer_chkTimer(nullptr);
    loadsAfterTicks = g_page->loads;
    f.ModalResult = mrCancel;
  });
  Vc2OpenBlockPage(&kPageNoSize, 0);
  // With no size callback the page area falls back to 314 by 321, and the same 6 and 28 are added
  // around it.
  EXPECT_EQ(seen.width, 314 + 6);
  EXPECT_EQ(seen.height, 321 + seen.closeHeight + 28);
  EXPECT_EQ(seen.border, bsDialog);
  EXPECT_EQ(loadsAfterTicks, 2);
  EXPECT_EQ(page.destroys, 1);
}

TEST_F(Vc2BlockFormTest, APageThatLeavesTheRecordUntouchedIsReloadedOnceAndKeepsItsSize) {
  page.answersSize = false;
  Observed seen;
  g_seen = &seen;
  static int loadsAfterTicks, widthAfterTicks;
  UiTest::ModalAnswerer modal([](TForm& form) {
    auto& f = dynamic_cast<TVC2Form_block_dat&>(form);
    Observe(f);
    for (int i = 0; i < 3; ++i) f.Timer_chkTimer(nullptr);
    loadsAfterTicks = g_page->loads;
    widthAfterTicks = f.Width();
    f.ModalResult = mrCancel;
  });
  Vc2OpenBlockPage(&kPage, 0);
  // Two loads come from opening and showing, and the three ticks add just one between them, so an
  // unanswered size request does not cause a reload on every tick.
  EXPECT_EQ(loadsAfterTicks, 3);
  EXPECT_EQ(widthAfterTicks, seen.width);
  EXPECT_EQ(seen.border, bsDialog);  // kind 0 does not take the border away
}
