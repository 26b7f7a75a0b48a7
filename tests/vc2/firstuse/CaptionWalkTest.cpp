// Every page of every line, opened from its tree entry with the frame
// connected to a simulated drive, in the four languages: each editor,
// read-out and combo is named by a text beside it, and each button of the
// frame shows a caption or a hint on hover.
#include <gtest/gtest.h>

#include "tests/vc2/firstuse/CaptionWalk.h"
#include "tests/vc2/firstuse/ProgramWalk.h"
#include "tests/support/NewChild.h"

namespace {

class CaptionWalkTest : public ProgramWalkTest {
 protected:
  static std::wstring NodePath(TTreeNode* n) {
    std::wstring p;
    for (; n; n = n->Parent) p = std::wstring(n->Text().c_str()) + L"/" + p;
    return p;
  }
  void Language(unsigned lang) {
    TMenuItem* const languages[4] = {form_->Menu_Italiano, form_->Menu_Inglese, form_->Menu_Francese,
                                     form_->Menu_Cinese};
    UiTest::ClickMenu(languages[lang]);
    UiTest::ProcessMessages();
  }
  // Every page of `tree` in `host`.
  void WalkPages(TTreeView* tree, TScrollBox* host, const std::wstring& where, std::vector<walk::Unnamed>& out) {
    std::vector<TTreeNode*> nodes;
    for (TTreeNode* n = tree->Items->GetFirstNode(); n; n = n->GetNext()) nodes.push_back(n);
    for (TTreeNode* n : nodes) {
      UiTest::SelectTreeNode(tree, n);
      UiTest::ProcessMessages();
      walk::CheckNamed(host, where + L" " + NodePath(n), out);
    }
  }
  // The frame's buttons that show neither a caption nor a hint on hover.
  static void CheckButtons(TWinControl* root, const std::wstring& where, std::vector<walk::Unnamed>& out) {
    for (int i = 0; i < root->ControlCount(); ++i) {
      TControl* c = root->GetControls(i);
      if (!c->Visible()) continue;
      if ((dynamic_cast<TBitBtn*>(c) || dynamic_cast<TSpeedButton*>(c)) &&
          !walk::NamesSomething(std::wstring(c->Caption().c_str())) &&
          std::wstring(UiTest::HoverHint(c).c_str()).empty())
        out.push_back({where + L" " + std::wstring(c->Name().c_str()), L"button"});
      if (auto* w = dynamic_cast<TWinControl*>(c)) CheckButtons(w, where, out);
    }
  }
};

// A case per control source of the VC2 drive and per control type of the
// VC1 drive, so that each stays short on a loaded machine.
class Vc2CaptionsUnderEachSource : public CaptionWalkTest, public ::testing::WithParamInterface<uint16_t> {};

TEST_P(Vc2CaptionsUnderEachSource, EveryVc2PageNamesItsValuesInEveryLanguage) {
  UiTest::MessageBoxRecorder boxes;
  std::vector<walk::Unnamed> unnamed;
  const uint16_t source = GetParam();
  ASSERT_TRUE(ConnectUnder(source, 0)) << source;
  for (unsigned lang = 0; lang < 4; ++lang) {
    Language(lang);
    const std::wstring where = L"source " + std::to_wstring(source) + L" lang " + std::to_wstring(lang);
    CheckButtons(Frame(), where, unnamed);
    WalkPages(Tree(), Frame()->ScrollBox_Menu, where, unnamed);
  }
  EXPECT_TRUE(unnamed.empty()) << walk::Describe(unnamed);
}

INSTANTIATE_TEST_SUITE_P(Sources, Vc2CaptionsUnderEachSource, ::testing::Range<uint16_t>(0, 7));

class Vc1CaptionsUnderEachControlType : public CaptionWalkTest, public ::testing::WithParamInterface<uint16_t> {};

TEST_P(Vc1CaptionsUnderEachControlType, EveryVc1PageAndToolButtonIsNamedInEveryLanguage) {
  UiTest::MessageBoxRecorder boxes;
  std::vector<walk::Unnamed> unnamed;
  const uint16_t type = GetParam();
  ASSERT_TRUE(ConnectVc1(type)) << type;
  for (unsigned lang = 0; lang < 4; ++lang) {
    Language(lang);
    const std::wstring where = L"type " + std::to_wstring(type) + L" lang " + std::to_wstring(lang);
    CheckButtons(VC1FrameMain, where, unnamed);
    WalkPages(VC1FrameMain->TreeView_menu, VC1FrameMain->ScrollBox_Menu, where, unnamed);
  }
  EXPECT_TRUE(unnamed.empty()) << walk::Describe(unnamed);
}

INSTANTIATE_TEST_SUITE_P(ControlTypes, Vc1CaptionsUnderEachControlType,
                         ::testing::Values(uint16_t{0}, uint16_t{1}, uint16_t{2}));

TEST_F(CaptionWalkTest, EveryAfePageNamesItsValuesInEveryLanguage) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(ConnectAfe());
  std::vector<walk::Unnamed> unnamed;
  for (unsigned lang = 0; lang < 4; ++lang) {
    Language(lang);
    const std::wstring where = L"lang " + std::to_wstring(lang);
    CheckButtons(AfeFrameMain, where, unnamed);
    WalkPages(AfeFrameMain->TreeView_menu, AfeFrameMain->ScrollBox_Menu, where, unnamed);
  }
  EXPECT_TRUE(unnamed.empty()) << walk::Describe(unnamed);
}

}  // namespace

namespace {

// The rule itself on a small page: a read-out is named by the label that
// ends where it starts, by the caption above its column, by the check box
// leading its row, never by a label further along its line.
TEST(CaptionWalkRule, AValueIsNamedOnlyByItsOwnLabel) {
  UiTest::EnsureApplication();
  auto* form = new TForm(nullptr);
  form->SetBounds(0, 0, 600, 300);
  auto panel = [&](TWinControl* parent, int left, int top, int width, const wchar_t* caption, bool value) {
    auto* p = new TPanel(form);
    p->Parent = parent;
    p->SetBounds(left, top, width, 22);
    p->BevelOuter = value ? bvLowered : bvNone;
    p->Caption = caption;
    return p;
  };
  struct Case {
    const wchar_t* what;
    int labelRight;  // where the label at the value's left ends (0: none)
    bool header;     // a caption over the value's column
    bool checkRow;   // the value in a row a check box leads
    bool named;
  };
  const Case cases[] = {
      {L"adjacent label", 196, false, false, true},
      {L"label far to its left", 120, false, false, false},
      {L"column header above", 0, true, false, true},
      {L"row led by a check box", 0, false, true, true},
      {L"nothing", 0, false, false, false},
  };
  for (const Case& c : cases) {
    auto* page = NewChild<TPanel>(form);
    page->SetBounds(0, 0, 600, 300);
    page->BevelOuter = bvNone;
    TWinControl* row = page;
    if (c.checkRow) {
      row = panel(page, 0, 100, 400, L"", false);
      auto* box = new TCheckBox(form);
      box->Parent = row;
      box->SetBounds(4, 2, 150, 18);
      box->Caption = L"Enable";
    }
    if (c.labelRight) panel(page, 10, 100, c.labelRight - 10, L"Speed", false);
    if (c.header) panel(page, 200, 74, 80, L"Actual", false);
    const int top = c.checkRow ? 0 : 100;
    panel(row, 200, top, 80, L"-----", true);
    if (c.header) panel(page, 200, 124, 80, L"-----", true);
    form->Show();
    UiTest::ProcessMessages();
    std::vector<walk::Unnamed> unnamed;
    walk::CheckNamed(page, c.what, unnamed);
    EXPECT_EQ(unnamed.empty(), c.named) << std::string(WideToUtf8(c.what)) << "\n" << walk::Describe(unnamed);
    delete page;
  }
  delete form;
  UiTest::ProcessMessages();
}

}  // namespace
