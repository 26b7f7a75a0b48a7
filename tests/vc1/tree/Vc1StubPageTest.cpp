// The VC1 pages not built yet, opened from their tree entries: each shows
// its node's caption in the page box, goes away when another page is
// chosen, keeps one instance per view and follows the language.
#include <string>

#include "Vc1TreeFixture.h"
#include "tests/support/NewChild.h"

namespace {

#define VC1_TEST_NAME(unit) #unit,
const char* const kStubUnits[] = {VC1_PAGE_STUBS(VC1_TEST_NAME) nullptr};

// The stub units with an instance in the view.
std::vector<const char*> StubsShown(uint8_t view) {
  std::vector<const char*> out;
  for (const char* const* u = kStubUnits; *u; ++u)
    if (Vc1StubPageInstance(*u, view)) out.push_back(*u);
  return out;
}

// The page these tests open while it is still a stub.
bool InterpolationPageIsStub() {
  for (const char* const* u = kStubUnits; *u; ++u)
    if (std::string(*u) == "VC1Frm_CanDS402_Interp") return true;
  return false;
}

}  // namespace

TEST_F(Vc1TreeTest, SelectingAnyNodeShowsItsPage) {
  unsigned nodes = 0;
  for (uint16_t type = 0; type <= 2; ++type) {
    Fill(type, true, 1);
    for (TTreeNode* n = tree_->Items->GetFirstNode(); n; n = n->GetNext()) {
      const std::string caption = WideToUtf8(n->GetText());
      SCOPED_TRACE("type " + std::to_string(type) + " " + caption);
      Select(n);
      ++nodes;
      EXPECT_EQ(_VC1.CurrentPageNode[0], PageNodeOf(n));
      // One page in the box: the one before went.
      EXPECT_EQ(box_->ControlCount(), 1);
      const std::vector<const char*> shown = StubsShown(0);
      ASSERT_LE(shown.size(), 1u);
      if (shown.size() == 1) {
        EXPECT_EQ(WideToUtf8(Vc1StubPageCaption(shown[0], 0)), caption);
        EXPECT_EQ(Vc1StubPageInstance(shown[0], 0)->GetParent(), box_);
      }
    }
  }
  EXPECT_GT(nodes, 100u);
}

TEST_F(Vc1TreeTest, StubPageKeepsOneInstancePerViewAndFollowsTheLanguage) {
  if (!InterpolationPageIsStub()) GTEST_SKIP() << "the interpolation page is built";
  Fill(2, false);
  Select(Find(L"CanOpen CiA402", L"Interpolatore"));
  TWinControl* live = Vc1StubPageInstance("VC1Frm_CanDS402_Interp", 0);
  ASSERT_NE(live, nullptr);
  // The offline editor's tree opens the same page for view 1 beside it.
  SetControlType(1, 2);
  auto* offline = NewChild<TTreeView>(host_);
  auto* offlineBox = NewChild<TScrollBox>(host_);
  offline->OnChange = [&](TObject*, TTreeNode*) { SwitchPage(offline, 1, _VC1.CurrentPageNode[1], offlineBox); };
  Vc1SetPageTreeView(1, offline);
  Vc1FillPageTree(offline, Vc1RootPageList(), nullptr, 1);
  TTreeNode* stub = nullptr;
  for (TTreeNode* n = offline->Items->GetFirstNode(); n; n = n->GetNext())
    if (n->GetData() == PageNodeOf(tree_->Selected)) stub = n;
  ASSERT_NE(stub, nullptr);
  UiTest::SelectTreeNode(offline, stub);
  TWinControl* off = Vc1StubPageInstance("VC1Frm_CanDS402_Interp", 1);
  ASSERT_NE(off, nullptr);
  EXPECT_NE(off, live);
  EXPECT_EQ(off->GetParent(), offlineBox);
  EXPECT_EQ(Vc1StubPageInstance("VC1Frm_CanDS402_Interp", 0), live);

  // Its size for the block-detail window: height, width, mode 3.
  PageSizeInfo info{0, 0, 0};
  PageNodeOf(tree_->Selected)->PageSize(0, &info);
  EXPECT_GT(info.Height, 0);
  EXPECT_GT(info.Width, 0);
  EXPECT_EQ(info.Mode, 3);

  // A language change re-captions the page through its PageTexts.
  Settings.UiLanguage = 2;
  PageNodeOf(tree_->Selected)->PageTexts(0);
  EXPECT_STREQ(Vc1StubPageCaption("VC1Frm_CanDS402_Interp", 0), L"Interpol. Mode");
  EXPECT_STREQ(Vc1StubPageCaption("VC1Frm_CanDS402_Interp", 1), L"Interpolatore");

  // Closing the offline page leaves the live one.
  UiTest::SelectTreeNode(offline, offline->Items->GetFirstNode());
  EXPECT_EQ(Vc1StubPageInstance("VC1Frm_CanDS402_Interp", 1), nullptr);
  EXPECT_EQ(Vc1StubPageInstance("VC1Frm_CanDS402_Interp", 0), live);
  if (const PageNode* p = _VC1.CurrentPageNode[1]) p->PageDestroy(1);
  _VC1.CurrentPageNode[1] = nullptr;
  offline->OnChange = nullptr;  // the handler's locals end here
}

TEST_F(Vc1TreeTest, AHostThatGoesTakesItsStubPageAlong) {
  if (!InterpolationPageIsStub()) GTEST_SKIP() << "the interpolation page is built";
  Fill(2, false);
  Select(Find(L"CanOpen CiA402", L"Interpolatore"));
  ASSERT_NE(Vc1StubPageInstance("VC1Frm_CanDS402_Interp", 0), nullptr);
  delete box_;
  box_ = nullptr;
  EXPECT_EQ(Vc1StubPageInstance("VC1Frm_CanDS402_Interp", 0), nullptr);
  EXPECT_STREQ(Vc1StubPageCaption("VC1Frm_CanDS402_Interp", 0), L"");
  // The page's destroy callback after its host went is harmless.
  EXPECT_EQ(PageNodeOf(tree_->Selected)->PageDestroy(0), 0);
  _VC1.CurrentPageNode[0] = nullptr;
}
