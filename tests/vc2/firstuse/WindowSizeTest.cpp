// The windows keep to the screen a user has: the main window keeps its
// stored size, no larger than the screen's work area, and a page larger
// than its host scrolls there; on a first start (no stored size) it opens
// as large as the line's largest page needs, within the work area; the
// windows the pages and the frames open are no larger than the work area
// either and scroll what they hold beyond it.
#include <gtest/gtest.h>

#include "core/Settings.h"
#include "tests/support/UserWindowSize.h"
#include "tests/vc2/firstuse/FitWalk.h"
#include "tests/vc2/firstuse/ProgramWalk.h"

namespace {

class WindowSizeTest : public ProgramWalkTest {
 protected:
  // The controls of `root` a user can reach: shown ones, and of a page
  // control only the sheet it shows.
  static std::vector<TControl*> ShownControls(TWinControl* root) {
    std::vector<TControl*> controls{root};
    for (std::size_t i = 0; i < controls.size(); ++i) {
      auto* w = dynamic_cast<TWinControl*>(controls[i]);
      if (!w) continue;
      if (auto* pages = dynamic_cast<TPageControl*>(w)) {
        if (TTabSheet* sheet = pages->GetActivePage()) controls.push_back(sheet);
        continue;
      }
      for (int k = 0; k < w->ControlCount(); ++k)
        if (w->GetControls(k)->Visible()) controls.push_back(w->GetControls(k));
    }
    return controls;
  }
  // Whether c and its containers up to `root` lie inside their hosts (one
  // that does not is the fit walk's to find: a parent that does not scroll
  // cuts it wherever the window is).
  static bool PlacedInside(TControl* c, TWinControl* root) {
    for (; c && c != root; c = c->GetParent()) {
      TWinControl* p = c->GetParent();
      if (!p || dynamic_cast<TScrollBox*>(p)) continue;
      if (c->Left() < 0 || c->Top() < 0 || c->Left() + c->Width() > p->ClientWidth() ||
          c->Top() + c->Height() > p->ClientHeight())
        return false;
    }
    return true;
  }
  // Every control of `root` no larger than `room` comes into view when a
  // user scrolls to it (a larger one is a container whose controls are
  // checked themselves); how many were checked.
  static int ExpectEachReachable(TWinControl* root, int roomWidth, int roomHeight, const std::wstring& where) {
    int checked = 0;
    for (TControl* c : ShownControls(root)) {
      if (c->Width() > roomWidth || c->Height() > roomHeight || c->Width() <= 0 || c->Height() <= 0) continue;
      if (!PlacedInside(c, root)) continue;
      ++checked;
      EXPECT_TRUE(UiTest::ScrollToShow(c))
          << std::string(WideToUtf8(where)) << ": " << walk::Describe(c) << " at " << c->Left() << "," << c->Top()
          << " " << c->Width() << "x" << c->Height() << " in " << walk::Describe(c->GetParent()) << " "
          << c->GetParent()->ClientWidth() << "x" << c->GetParent()->ClientHeight();
    }
    return checked;
  }

  // The line's page tree and page host (null when its frame is missing).
  static std::pair<TTreeView*, TScrollBox*> PagesOf(uint8_t line) {
    if (line == 1 && VC2FrameMain) return {VC2FrameMain->TreeView_menu, VC2FrameMain->ScrollBox_Menu};
    if (line == 0 && VC1FrameMain) return {VC1FrameMain->TreeView_menu, VC1FrameMain->ScrollBox_Menu};
    if (line == 3 && AfeFrameMain) return {AfeFrameMain->TreeView_menu, AfeFrameMain->ScrollBox_Menu};
    return {nullptr, nullptr};
  }

  // The program's first start in a home folder without settings, on the
  // VC2 line as it starts; the VC1 and AFE lines through the main form's
  // line switch, as after a choice of the line.
  bool FirstStart(uint8_t line) {
    DeleteMainForm();
    DeleteFileW(home_ + L"/set_dat.dat");
    _VxCm.CommandLine = L"-Y";  // no splash window
    CreateMainForm();
    UiTest::ProcessMessages();
    if (line == 1) return VC2FrameMain != nullptr;
    Settings.DeviceType = line;
    form_->Timer_check->Enabled = true;
    return PumpUntil([&] { return PagesOf(line).first != nullptr; }, 5000);
  }
};

}  // namespace

// A page larger than the page host scrolls in it (as in a scroll box, its
// controls at their places) and the main window keeps its size: on each
// line, every page opened from its tree entry at the window's default size
// leaves the size as it was; on the widest and the tallest page every
// control can be scrolled into view, with the tree and the status bar in
// view beside it.
TEST_F(WindowSizeTest, TheLargestPagesScrollInTheirHost) {
  UiTest::MessageBoxRecorder boxes;
  // A screen that holds the default size (a smaller one is the case below).
  UiTest::ScreenWorkArea laptop(TRect(0, 0, 1366, 768));
  for (uint8_t line : {1, 0, 3}) {
    SCOPED_TRACE(line);
    ASSERT_TRUE(OpenLine(line));
    UiTest::ProcessMessages();
    // The user keeps the window at the first start's default size, smaller
    // than the largest pages (a line switch leaves a size the user gave).
    UserSizesWindow(form_, 800, 560);
    TTreeView* tree = nullptr;
    TScrollBox* host = nullptr;
    Stbarx* bar = nullptr;
    TControl* outputs = nullptr;  // the last of the monitor column
    if (line == 1) {
      tree = Tree(), host = Frame()->ScrollBox_Menu, bar = _VC2.Stbar, outputs = Frame()->GroupBox_Output;
    } else if (line == 0 && VC1FrameMain) {
      tree = VC1FrameMain->TreeView_menu, host = VC1FrameMain->ScrollBox_Menu, bar = _VC1.Stbar;
      outputs = VC1FrameMain->GroupBox_Output;
    } else if (AfeFrameMain) {
      tree = AfeFrameMain->TreeView_menu, host = AfeFrameMain->ScrollBox_Menu, bar = _AFE.Stbar;
      outputs = AfeFrameMain->GroupBox_Output;
    }
    ASSERT_TRUE(tree && host && bar && bar->panel && outputs);
    ASSERT_EQ(form_->Width(), 800);
    ASSERT_EQ(form_->Height(), 560);
    auto shownPage = [&]() -> TControl* {
      for (int i = 0; i < host->ControlCount(); ++i)
        if (host->GetControls(i)->Visible()) return host->GetControls(i);
      return nullptr;
    };
    TTreeNode *widest = nullptr, *tallest = nullptr;
    int width = 0, height = 0;
    for (TTreeNode* n = tree->Items->GetFirstNode(); n; n = n->GetNext()) {
      UiTest::SelectTreeNode(tree, n);
      UiTest::ProcessMessages();
      ASSERT_EQ(form_->Width(), 800) << std::string(WideToUtf8(n->Text().c_str()));
      ASSERT_EQ(form_->Height(), 560) << std::string(WideToUtf8(n->Text().c_str()));
      if (TControl* page = shownPage()) {
        if (page->Width() > width) width = page->Width(), widest = n;
        if (page->Height() > height) height = page->Height(), tallest = n;
      }
    }
    ASSERT_TRUE(widest && tallest);
    // Pages the host cannot hold whole are there to scroll.
    EXPECT_GT(width, host->ClientWidth());
    EXPECT_GT(height, host->ClientHeight());
    for (TTreeNode* n : {widest, tallest}) {
      SCOPED_TRACE(std::string(WideToUtf8(n->Text().c_str())));
      UiTest::SelectTreeNode(tree, n);
      UiTest::ProcessMessages();
      auto* page = dynamic_cast<TWinControl*>(shownPage());
      ASSERT_NE(page, nullptr);
      EXPECT_GT(ExpectEachReachable(page, host->ClientWidth(), host->ClientHeight(), n->Text().c_str()), 10);
      EXPECT_TRUE(UiTest::ScrollToShow(tree));
      EXPECT_TRUE(UiTest::ScrollToShow(bar->panel));
      EXPECT_TRUE(UiTest::ScrollToShow(outputs));  // the monitor column scrolls where it is taller
      EXPECT_EQ(form_->Width(), 800);
      EXPECT_EQ(form_->Height(), 560);
    }
  }
}

// The stored size is restored as it is where the screen holds it, and no
// larger than the screen's work area where it does not: the tree and the
// status bar stay in view.
TEST_F(WindowSizeTest, TheStoredSizeIsKeptWithinTheWorkArea) {
  UiTest::MessageBoxRecorder boxes;
  struct Case {
    int StoredWidth, StoredHeight, Width, Height;
  };
  // A 1366 x 768 laptop with a 28-pixel panel.
  UiTest::ScreenWorkArea laptop(TRect(0, 28, 1366, 768));
  for (const Case& c : {Case{994, 692, 994, 692}, Case{1459, 882, 1366, 740}}) {
    SCOPED_TRACE(c.StoredWidth);
    LoadSettings();
    Settings.MainWidth = static_cast<uint16_t>(c.StoredWidth);
    Settings.MainHeight = static_cast<uint16_t>(c.StoredHeight);
    ASSERT_TRUE(SaveSettings());
    Start(1, 2, L"-Y");
    UiTest::ProcessMessages();
    EXPECT_EQ(form_->Width(), c.Width);
    EXPECT_EQ(form_->Height(), c.Height);
    EXPECT_FALSE(form_->ClientScrolls());
    EXPECT_TRUE(UiTest::ScrollToShow(Tree()));
    EXPECT_TRUE(UiTest::ScrollToShow(_VC2.Stbar->panel));
  }
}

// The windows the frames and their pages open (terminal, firmware, print
// dialogs and preview, parameters, offline data, oscilloscope, tuning,
// positioning test, calibrations; the VC1 firmware window) on a screen
// smaller than they are: each is shown no larger than the work area and
// every control in it can be scrolled into view.
TEST_F(WindowSizeTest, TheWindowsFitASmallScreenAndScroll) {
  UiTest::MessageBoxRecorder boxes;
  const TRect area(0, 0, 640, 480);
  std::set<std::wstring> scrolled;
  const Visitor check = [&](TWinControl* root, TForm* form, const std::wstring& where) {
    if (!form || form == form_) return;
    const TPoint shown = UiTest::ShownWindowSize(form);
    EXPECT_LE(shown.x, area.Width()) << std::string(WideToUtf8(where));
    EXPECT_LE(shown.y, area.Height()) << std::string(WideToUtf8(where));
    if (form->ClientScrolls()) scrolled.insert(where);
    // What the window's view holds (less its scroll bars).
    const int bars = form->ClientScrolls() ? 20 : 0;
    ExpectEachReachable(root, std::min(form->ClientWidth(), shown.x - form->FrameWidth() - bars),
                        std::min(form->ClientHeight(), shown.y - form->FrameHeight() - form->MenuHeight() - bars),
                        where);
  };
  {
    UiTest::ScreenWorkArea small(area);
    Start(1, 2, L"-Y");
    Walk(1, check);
  }
  ASSERT_TRUE(ConnectUsb(SetUpFor(kCalibrationSetUps[0])));
  {
    UiTest::ScreenWorkArea small(area);
    WalkConnected(1, check, true);
  }
  ASSERT_TRUE(SwitchLine(0));
  {
    UiTest::ScreenWorkArea small(area);
    WalkLine(1, check);
  }
  // The larger windows among them did scroll.
  for (const wchar_t* w : {L"oscilloscope", L"viewer", L"terminal", L"print-preview", L"positioning-test",
                           L"modal:VC2Form_tar_cog", L"offline/BitBtn_open_dati_drive_def"})
    EXPECT_EQ(scrolled.count(w), 1u) << std::string(WideToUtf8(w));
}

// On a 640 x 480 screen the main window is shown at the screen's size and
// keeps its default size inside, scrolling it: on each line every button
// and list of the tool rows and every cell of the status bar can be
// reached (scrolled into view whole, the cell inside its bar).
TEST_F(WindowSizeTest, EveryToolButtonAndStatusCellIsReachedOnASmallScreen) {
  UiTest::MessageBoxRecorder boxes;
  UiTest::ScreenWorkArea small(TRect(0, 0, 640, 480));
  for (uint8_t line : {1, 0, 3}) {
    SCOPED_TRACE(line);
    ASSERT_TRUE(OpenLine(line));
    UiTest::ProcessMessages();
    const TPoint shown = UiTest::ShownWindowSize(form_);
    EXPECT_LE(shown.x, 640);
    EXPECT_LE(shown.y, 480);
    TWinControl* tools = nullptr;
    Stbarx* bar = nullptr;
    if (line == 1)
      tools = Frame()->Panel_toolbars, bar = _VC2.Stbar;
    else if (line == 0 && VC1FrameMain)
      tools = VC1FrameMain->Panel_toolbars, bar = _VC1.Stbar;
    else if (AfeFrameMain)
      tools = AfeFrameMain->ControlBar1, bar = _AFE.Stbar;
    ASSERT_TRUE(tools && bar && bar->panel);
    int buttons = 0;
    for (TControl* c : ShownControls(tools)) {
      if (!dynamic_cast<TBitBtn*>(c) && !dynamic_cast<TSpeedButton*>(c) && !dynamic_cast<TComboBox*>(c)) continue;
      ++buttons;
      EXPECT_TRUE(UiTest::ScrollToShow(c)) << std::string(WideToUtf8(walk::Describe(c))) << " at " << c->Left() << ","
                                           << c->Top() << " in "
                                           << std::string(WideToUtf8(walk::Describe(c->GetParent())));
    }
    EXPECT_GT(buttons, 10);
    // The motor-data group, the last of the first row, among them.
    if (line == 1) {
      EXPECT_TRUE(UiTest::ScrollToShow(Frame()->BitBtn_salva_dati_motor));
    }
    // The status bar spans the window's inside, wider than the screen: it
    // lies inside the window that scrolls, each cell inside the bar.
    EXPECT_TRUE(form_->ClientScrolls());
    EXPECT_LE(bar->panel->Left() + bar->panel->Width(), form_->ClientWidth());
    EXPECT_LE(bar->panel->Top() + bar->panel->Height(), form_->ClientHeight());
    ASSERT_GT(bar->cellCount, 1u);
    for (uint16_t i = 0; i < bar->cellCount; ++i)
      EXPECT_LE(bar->cells[i]->x + bar->cells[i]->width, bar->panel->ClientWidth()) << "cell " << i;
  }
}

// A first start (no settings file) on a 1920 x 1080 and a 1366 x 768
// screen, each with a 40-pixel panel: on each line the window opens as
// large as the line's largest page needs, inside the work area, and every
// page of the tree, opened from its entry, shows without a horizontal scroll
// bar where the screen is wide enough, the tree and the status bar in view;
// the window is no wider than that needs. One case a screen and line (each
// walks all the line's pages).
struct FirstStartScreen {
  const char* name;
  int width, height;
  uint8_t line;
};
void PrintTo(const FirstStartScreen& c, std::ostream* os) { *os << c.name; }

class FirstStartSizeTest : public WindowSizeTest, public ::testing::WithParamInterface<FirstStartScreen> {};

TEST_P(FirstStartSizeTest, AFirstStartShowsTheLargestPageOfTheLine) {
  UiTest::MessageBoxRecorder boxes;
  const FirstStartScreen& c = GetParam();
  const TRect area(0, 0, c.width, c.height - 40);
  UiTest::ScreenWorkArea workArea(area);
  const uint8_t line = c.line;
  ASSERT_TRUE(FirstStart(line));
  UiTest::ProcessMessages();
  const auto [tree, host] = PagesOf(line);
  ASSERT_TRUE(tree && host);
  const TPoint shown = UiTest::ShownWindowSize(form_);
  EXPECT_LE(shown.x, area.Width());
  EXPECT_LE(shown.y, area.Height());
  EXPECT_GT(form_->Width(), 800);
  EXPECT_FALSE(form_->ClientScrolls());
  const int width = form_->Width(), height = form_->Height();
  int widest = 0, pages = 0;
  bool cut = false;
  for (TTreeNode* n = tree->Items->GetFirstNode(); n; n = n->GetNext()) {
    UiTest::SelectTreeNode(tree, n);
    UiTest::ProcessMessages();
    if (host->ControlCount() == 0) continue;
    ++pages;
    const int range = host->HorzScrollBar->Range();
    widest = std::max(widest, range);
    // Where the page is wider than the host, the window is as wide as
    // the screen lets it be.
    if (range > host->ClientWidth()) {
      cut = true;
      EXPECT_EQ(form_->Width(), area.Width()) << std::string(WideToUtf8(n->Text().c_str())) << " " << range
                                               << " in " << host->ClientWidth();
    }
    ASSERT_EQ(form_->Width(), width);
    ASSERT_EQ(form_->Height(), height);
  }
  EXPECT_GT(pages, 10);
  // The full-size screen shows every page whole across.
  if (c.width == 1920) {
    EXPECT_FALSE(cut);
    // No wider than the widest page needs (a scroll bar's room aside).
    EXPECT_LE(host->Width() - widest, host->BarExtent() + 4);
  }
  EXPECT_TRUE(UiTest::ScrollToShow(tree));
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstStartSizeTest,
                         ::testing::Values(FirstStartScreen{"Wide_Vc2", 1920, 1080, 1},
                                           FirstStartScreen{"Wide_Vc1", 1920, 1080, 0},
                                           FirstStartScreen{"Wide_Afe", 1920, 1080, 3},
                                           FirstStartScreen{"Laptop_Vc2", 1366, 768, 1},
                                           FirstStartScreen{"Laptop_Vc1", 1366, 768, 0},
                                           FirstStartScreen{"Laptop_Afe", 1366, 768, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// A screen smaller than the default size: a first start keeps the default
// size inside, scrolling.
TEST_F(WindowSizeTest, OnAScreenSmallerThanTheDefaultAFirstStartKeepsTheDefaultSizeScrolling) {
  UiTest::MessageBoxRecorder boxes;
  UiTest::ScreenWorkArea small(TRect(0, 0, 640, 480));
  ASSERT_TRUE(FirstStart(1));
  EXPECT_EQ(form_->Width(), 800);
  EXPECT_EQ(form_->Height(), 560);
  EXPECT_TRUE(form_->ClientScrolls());
}

// On a first start the window follows the line switched to while it keeps
// the size the program gave it; a size the user gave it stays at a switch.
TEST_F(WindowSizeTest, AUsersOwnSizeStaysAtALineSwitch) {
  UiTest::MessageBoxRecorder boxes;
  UiTest::ScreenWorkArea screen(TRect(0, 0, 1920, 1040));
  ASSERT_TRUE(FirstStart(1));
  const int vc2Width = form_->Width(), vc2Height = form_->Height();
  // The main form's line switch to the AFE line: sized to its own pages.
  Settings.DeviceType = 3;
  form_->Timer_check->Enabled = true;
  ASSERT_TRUE(PumpUntil([] { return AfeFrameMain != nullptr; }, 5000));
  UiTest::ProcessMessages();
  EXPECT_TRUE(form_->Width() != vc2Width || form_->Height() != vc2Height);
  EXPECT_GT(form_->Width(), 800);
  // The user's own size.
  UiTest::ResizeFromFrame(form_, 1000, 650);
  const int ownWidth = form_->Width(), ownHeight = form_->Height();
  Settings.DeviceType = 1;
  form_->Timer_check->Enabled = true;
  ASSERT_TRUE(PumpUntil([] { return VC2FrameMain != nullptr; }, 5000));
  UiTest::ProcessMessages();
  EXPECT_EQ(form_->Width(), ownWidth);
  EXPECT_EQ(form_->Height(), ownHeight);
}
