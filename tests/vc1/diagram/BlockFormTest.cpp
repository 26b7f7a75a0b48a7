// The block window on its own: sized from the hosted page or 314 by 321
// without one, the page of the view created in the window's panel, loaded
// when shown and destroyed however the window closes.
#include <gtest/gtest.h>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "platform/ui/UiTest.h"
#include "vc1/diagram/Vc1BlockEngine.h"
#include "vc1/diagram/Vc1BlockForm.h"

namespace {

// Counts the page callbacks and keeps their arguments. The views start at 9, which no test passes,
// so a callback that did not run cannot look like view 0 or 1.
struct FakePage {
  int creates = 0, destroys = 0, loads = 0;
  uint8_t createdView = 9, destroyedView = 9;
  TWinControl* host = nullptr;
};
// The callbacks get no pointer to the test, so they reach its page through this one. It must be
// set before a window opens; SetUp does so and TearDown clears it.
FakePage* g_page = nullptr;

void Create(uint8_t view, TWinControl* host) {
  ++g_page->creates;
  g_page->createdView = view;
  g_page->host = host;
}
uint8_t Destroy(uint8_t view) {
  ++g_page->destroys;
  g_page->destroyedView = view;
  return view;
}
void Load(uint8_t) { ++g_page->loads; }
// Width and height differ from each other and from 314 by 321, so a swap or a fall back to the
// default would show.
void Size(uint8_t, PageSizeInfo* info) {
  info->Height = 400;
  info->Width = 500;
}

const PageNode kSized{nullptr, nullptr, 0, 0, kPageAllModels, &Create, &Destroy, &Load, nullptr, nullptr, &Size};
const PageNode kUnsized{nullptr, nullptr, 0, 0, kPageAllModels, &Create, &Destroy, &Load, nullptr, nullptr, nullptr};

// Copied while the window is open, because VC1Form_block_dat is null again once Vc1OpenBlockPage
// returns.
struct Seen {
  int width = 0, height = 0, group = 0, buttonLeft = 0, buttonWidth = 0, groupWidth = 0, loads = 0;
  bool inPanel = false;
  UnicodeString close;
};
Seen* g_seen = nullptr;

class Vc1BlockWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    UiTest::EnsureApplication();
    GlobvarInit();
    Settings.UiLanguage = 1;
    g_page = &page;
    g_seen = &seen;
  }
  void TearDown() override {
    g_page = nullptr;
    g_seen = nullptr;
    Vc1BlockPage = nullptr;
    GlobvarDone();
  }
  static void Observe(TVC1Form_block_dat& w) {
    g_seen->width = w.Width();
    g_seen->height = w.Height();
    g_seen->group = w.GroupBox_block_dat->Height();
    g_seen->groupWidth = w.GroupBox_block_dat->Width();
    g_seen->buttonLeft = w.BitBtn_close->Left();
    g_seen->buttonWidth = w.BitBtn_close->Width();
    g_seen->loads = g_page->loads;
    g_seen->inPanel = g_page->host == w.Panel_block_dat;
    g_seen->close = w.BitBtn_close->Caption();
  }
  FakePage page;
  Seen seen;
};

TEST_F(Vc1BlockWindow, TheWindowTakesThePagesSizeOrTheDefault) {
  struct Case {
    const PageNode* node;
    int width, height;
  } cases[] = {{&kSized, 500, 400}, {&kUnsized, 314, 321}};
  for (const Case& c : cases) {
    // Fresh counters let each round expect exactly one create and one destroy. Assigning keeps the
    // member's address, so g_page stays valid.
    page = FakePage{};
    // The answerer must exist before the window opens, as its handler both observes the window and
    // closes it.
    UiTest::ModalAnswerer modal([](TForm& f) {
      Observe(dynamic_cast<TVC1Form_block_dat&>(f));
      UiTest::Click(dynamic_cast<TVC1Form_block_dat&>(f).BitBtn_close);
    });
    Vc1OpenBlockPage(c.node, 0);
    EXPECT_TRUE(seen.inPanel);
    EXPECT_EQ(seen.loads, 1) << "loaded when shown";
    // The window adds 7 to the page's width: 500 gives 507, and the default 314 gives 321.
    EXPECT_EQ(seen.width, c.width + 7);
    EXPECT_EQ(seen.height, seen.group + c.height + 28);
    EXPECT_EQ(seen.buttonLeft, (seen.groupWidth - seen.buttonWidth) / 2);
    EXPECT_EQ(seen.close, L"Close");
    EXPECT_EQ(page.creates, 1);
    EXPECT_EQ(page.destroys, 1);
    EXPECT_EQ(Vc1BlockPage, nullptr);
    EXPECT_EQ(VC1Form_block_dat, nullptr);
  }
}

TEST_F(Vc1BlockWindow, ClosingByTheWindowItselfDestroysThePageOfTheOfflineView) {
  _VxCm.CurrentViewIndex = 1;
  UiTest::ModalAnswerer modal([](TForm& f) { f.Close(); });
  Vc1OpenBlockPage(&kSized, 1);
  // Both recorded views must be 1, so the page is destroyed for the same view it was created for.
  EXPECT_EQ(page.createdView, 1);
  EXPECT_EQ(page.destroys, 1);
  EXPECT_EQ(page.destroyedView, 1);
  EXPECT_EQ(Vc1BlockPage, nullptr);
  _VxCm.CurrentViewIndex = 0;
}

}  // namespace
