// A host window with a tree view and a page box, wired as the VC1 main
// frame wires its TreeView_menu: registered as the tree of view 0, its
// change event shows the selected node's page through SwitchPage. Helpers
// set the image's control type, the rights and the drive model, and read
// the tree as depth dots and Italian captions.
#pragma once
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/PageSwitch.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "vc1/model/Vc1Image.h"
#include "vc1/pages/Vc1PageUnits.h"
#include "vc1/tree/Vc1PageTree.h"

using Lines = std::vector<std::string>;

class Vc1TreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UiTest::EnsureApplication();
    savedFlags_ = _VxCm.ServiceModeFlags;
    savedOptions_ = Settings.Vc1Options;
    savedLang_ = Settings.UiLanguage;
    Settings.UiLanguage = 0;
    host_ = new TForm(nullptr);
    tree_ = new TTreeView(host_);
    tree_->Parent = host_;
    box_ = new TScrollBox(host_);
    box_->Parent = host_;
    tree_->OnChange = [this](TObject*, TTreeNode*) { SwitchPage(tree_, 0, _VC1.CurrentPageNode[0], box_); };
    Vc1SetPageTreeView(0, tree_);
    _VC1.CurrentPageNode[0] = nullptr;
  }
  void TearDown() override {
    if (const PageNode* p = _VC1.CurrentPageNode[0])
      if (p->PageDestroy) p->PageDestroy(0);
    _VC1.CurrentPageNode[0] = nullptr;
    Vc1SetPageTreeView(0, nullptr);
    Vc1SetPageTreeView(1, nullptr);
    delete host_;
    SetControlType(0, 0);
    SetControlType(1, 0);
    _VxCm.ServiceModeFlags = savedFlags_;
    Settings.Vc1Options = savedOptions_;
    Settings.UiLanguage = savedLang_;
  }

  static void SetControlType(int view, uint16_t type) {
    std::lock_guard<std::mutex> lk(_VC1.ImageLock);
    Vc1PutImageU16(_VC1.DriveImage[view], vc1off::ControlType, type);
  }
  static void SetRights(bool service) {
    _VxCm.ServiceModeFlags =
        static_cast<uint16_t>(service ? (_VxCm.ServiceModeFlags | 1) : (_VxCm.ServiceModeFlags & ~1));
  }
  // Model 0 or 1 as the model menu stores it (DriveModelBits 0 or 8).
  static void SetModel(unsigned model) {
    Settings.Vc1Options = static_cast<uint8_t>((Settings.Vc1Options & ~OPT_MODEL_MASK) | (model ? 0x08 : 0));
  }

  // Fills the tree as the frame's set-up does.
  void Fill(uint16_t type, bool service, unsigned model = 0) {
    SetControlType(0, type);
    SetRights(service);
    SetModel(model);
    Vc1FillPageTree(tree_, Vc1RootPageList(), nullptr, 0);
  }

  static Lines DumpOf(TTreeView* t) {
    Lines out;
    for (TTreeNode* n = t->Items->GetFirstNode(); n; n = n->GetNext())
      out.push_back(std::string(static_cast<std::size_t>(n->GetLevel()), '.') + WideToUtf8(n->GetText()));
    return out;
  }
  Lines Dump() const { return DumpOf(tree_); }
  Lines Roots() const {
    Lines out;
    for (TTreeNode* n = tree_->Items->GetFirstNode(); n; n = n->getNextSibling())
      out.push_back(WideToUtf8(n->GetText()));
    return out;
  }

  // The node `caption` under the top-level node `root` (or `root` itself).
  TTreeNode* Find(const std::wstring& root, const std::wstring& caption = L"") const {
    for (TTreeNode* r = tree_->Items->GetFirstNode(); r; r = r->getNextSibling()) {
      if (std::wstring(r->GetText()) != root) continue;
      if (caption.empty()) return r;
      for (TTreeNode* n = r->GetNext(); n && n->HasAsParent(r); n = n->GetNext())
        if (std::wstring(n->GetText()) == caption) return n;
    }
    return nullptr;
  }

  void Select(TTreeNode* n) {
    ASSERT_NE(n, nullptr);
    UiTest::SelectTreeNode(tree_, n);
  }

  TForm* host_ = nullptr;
  TTreeView* tree_ = nullptr;
  TScrollBox* box_ = nullptr;

 private:
  uint16_t savedFlags_ = 0;
  uint8_t savedOptions_ = 0;
  uint8_t savedLang_ = 0;
};
