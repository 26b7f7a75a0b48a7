// The whole VC2 program opened as a user opens it, once per language: the
// main window with its menus, every page from its tree entry, the terminal
// from its button and the firmware window from its menu item. The visitor sees each
// window or page while it is shown.
#pragma once
#include <functional>
#include <string>

#include "flash/forms/DevFormxFlashRX63T.h"
#include "tests/vc2/main/frame/FrameFixture.h"
#include "vc2/commissioning/VC2Terminal.h"
#include "vc2/commissioning/Vc2InstallCommissioning.h"
#include "vc2/main/Vc2Commissioning.h"

class ProgramWalkTest : public Vc2FrameTest {
 protected:
  // root: the window or page host; where: its name in the walk.
  using Visitor = std::function<void(TWinControl* root, TForm* form, const std::wstring& where)>;

  void SetUp() override {
    Vc2FrameTest::SetUp();
    Vc2InstallCommissioning();
    DevInstallFlashWindow();
  }
  void TearDown() override {
    Vc2FrameTest::TearDown();
    g_MainFormServices = MainFormServices{};
    g_Vc2Commissioning = Vc2CommissioningServices{};
  }

  void Walk(unsigned lang, const Visitor& visit) {
    TMenuItem* const languages[4] = {form_->Menu_Italiano, form_->Menu_Inglese, form_->Menu_Francese,
                                     form_->Menu_Cinese};
    UiTest::ClickMenu(languages[lang]);
    UiTest::ProcessMessages();
    visit(form_, form_, L"main");
    std::vector<TTreeNode*> nodes;
    for (TTreeNode* n = Tree()->Items->GetFirstNode(); n; n = n->GetNext()) nodes.push_back(n);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      UiTest::SelectTreeNode(Tree(), nodes[i]);
      UiTest::ProcessMessages();
      visit(Frame()->ScrollBox_Menu, nullptr, L"page" + std::to_wstring(i));
    }
    UiTest::Click(Frame()->BitBtn_Terminal);  // the developer tool bar's terminal button
    UiTest::ProcessMessages();
    if (VC2Form_terminal) {
      visit(VC2Form_terminal, VC2Form_terminal, L"terminal");
      VC2Form_terminal->Close();
    }
    {
      UiTest::ModalAnswerer firmware([&](TForm& f) {
        visit(&f, &f, L"firmware");
        f.ModalResult = mrCancel;
      });
      UiTest::ClickMenu(form_->Menu_FlashWrite);
    }
    UiTest::ProcessMessages();
  }
};
