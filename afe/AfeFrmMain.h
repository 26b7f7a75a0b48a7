// Main frame of the AFE line (active front ends over USB).
//
// For now the bare frame (device-type selector, status bar, menus and access
// rights at start-up, language and title) with the AFE page tree: at start
// it selects the AFE dictionary, fills the images with the default data,
// fills TreeView_menu (view 0) and shows the selected node's page in
// ScrollBox_Menu. The link, the remaining pages and the dialogs come with
// the full frame, which replaces this one behind the same entry points.
#pragma once
#include "core/forms/MainFrameShell.h"

class TTreeNode;
class TBitBtn;

class TAfeFrameMain : public TMainFrameShell {
 public:
  explicit TAfeFrameMain(TComponent* AOwner);
  ~TAfeFrameMain() override;

  void Start() { FrameStart(); }
  void Shutdown() { FrameShutdown(); }
  int CanClose() { return FrameCanClose(); }
  void ApplyLanguage(unsigned lang) { FrameLanguage(lang); }

  void FrameStart() override;
  void FrameShutdown() override;
  void FrameLanguage(unsigned lang) override;

  // Shows the system-state window (not modal).
  TBitBtn* BitBtn_stato;
  void BitBtn_statoClick(TObject* Sender);

  void TreeView_menuChange(TObject* Sender, TTreeNode* Node);
  void TreeView_menuClick(TObject* Sender);

 private:
  void FreeAlarmWindow();

 protected:
  void StartLine(bool developerSwitch) override;
  void ShowProgramTitle() override;
};

extern TAfeFrameMain* AfeFrameMain;

// Factory for RegisterMainFrame(LINE_AFE, ...): creates the frame into AfeFrameMain.
TMainFrame* NewAfeFrameMain(TComponent* owner);
