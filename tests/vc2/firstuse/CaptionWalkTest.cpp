// Every page of every line, opened from its tree entry with the frame
// connected to a simulated drive, in the four languages: each editor,
// read-out and combo is named by a text beside it, and each button of the
// frame shows a caption or a hint on hover.
#include <gtest/gtest.h>

#include "tests/vc2/firstuse/CaptionWalk.h"
#include "tests/vc2/firstuse/ProgramWalk.h"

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

TEST_F(CaptionWalkTest, EveryVc2PageNamesItsValuesUnderEveryControlSourceAndLanguage) {
  UiTest::MessageBoxRecorder boxes;
  std::vector<walk::Unnamed> unnamed;
  for (uint16_t source = 0; source <= 6; ++source) {
    ASSERT_TRUE(ConnectUnder(source, 0)) << source;
    for (unsigned lang = 0; lang < 4; ++lang) {
      Language(lang);
      const std::wstring where = L"source " + std::to_wstring(source) + L" lang " + std::to_wstring(lang);
      CheckButtons(Frame(), where, unnamed);
      WalkPages(Tree(), Frame()->ScrollBox_Menu, where, unnamed);
    }
  }
  EXPECT_TRUE(unnamed.empty()) << walk::Describe(unnamed);
}

TEST_F(CaptionWalkTest, EveryVc1PageAndToolButtonIsNamedUnderEveryControlTypeAndLanguage) {
  UiTest::MessageBoxRecorder boxes;
  std::vector<walk::Unnamed> unnamed;
  for (uint16_t type : {0, 1, 2}) {
    ASSERT_TRUE(ConnectVc1(type)) << type;
    for (unsigned lang = 0; lang < 4; ++lang) {
      Language(lang);
      const std::wstring where = L"type " + std::to_wstring(type) + L" lang " + std::to_wstring(lang);
      CheckButtons(VC1FrameMain, where, unnamed);
      WalkPages(VC1FrameMain->TreeView_menu, VC1FrameMain->ScrollBox_Menu, where, unnamed);
    }
  }
  EXPECT_TRUE(unnamed.empty()) << walk::Describe(unnamed);
}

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
