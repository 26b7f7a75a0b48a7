// Main frame of the VC2 line (over USB and over Ethernet).
//
// For now the bare frame: device-type selector (VC2 over USB and over
// Ethernet switch in place), empty page tree and page host, status bar,
// menus and access rights at start-up, language and title. The toolbar,
// page tree, link, monitor panels and cyclic refresh come with the full
// frame, which replaces this one behind the same entry points.
#pragma once
#include "core/forms/MainFrameShell.h"

class TVC2FrameMain : public TMainFrameShell {
 public:
  explicit TVC2FrameMain(TComponent* AOwner);
  ~TVC2FrameMain() override;

  void SetupAfterShow() { FrameStart(); }
  void Shutdown() { FrameShutdown(); }
  int CanClose() { return FrameCanClose(); }
  void SetLanguageTexts(unsigned lang) { FrameLanguage(lang); }
  void OnModelChanged(TTreeView*) { ShowProgramTitle(); }

  void FrameModelChanged() override { OnModelChanged(TreeView_menu); }

 protected:
  void StartLine(bool developerSwitch) override;
  bool SwitchInPlace(unsigned newType) override;
  void ShowProgramTitle() override;
};

extern TVC2FrameMain* VC2FrameMain;

// Factory for RegisterMainFrame(LINE_VC2, ...): creates the frame into VC2FrameMain.
TMainFrame* NewVC2FrameMain(TComponent* owner);
