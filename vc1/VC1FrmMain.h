// Main frame of the VC1 line (serial port).
//
// For now the bare frame: device-type selector, empty page tree and page
// host, status bar, menus and access rights at start-up, language and
// title. The port list, link, pages and tools come with the full frame,
// which replaces this one behind the same entry points.
#pragma once
#include "core/forms/MainFrameShell.h"

class TVC1FrameMain : public TMainFrameShell {
 public:
  explicit TVC1FrameMain(TComponent* AOwner);
  ~TVC1FrameMain() override;

  void Setup() { FrameStart(); }
  void Shutdown() { FrameShutdown(); }
  int CanClose() { return FrameCanClose(); }
  void SetLanguageTexts(unsigned lang) { FrameLanguage(lang); }
  void ApplyModel(TTreeView*) { ShowProgramTitle(); }

  void FrameModelChanged() override { ApplyModel(TreeView_menu); }
  // The VC1 line writes its firmware with its own window (TVC1Form_FlashSH),
  // never the VC2/AFE one.
  void MenuFlashWrite() override;
  // 30 ms: opens the firmware window when the linked drive runs its boot
  // loader (stopped while the window is shown).
  TTimer* Timer_ctrl = nullptr;
  void Timer_ctrlTimer(TObject* Sender);

 protected:
  void StartLine(bool developerSwitch) override;
  void ShowProgramTitle() override;
};

extern TVC1FrameMain* VC1FrameMain;

// Factory for RegisterMainFrame(LINE_VC1, ...): creates the frame into VC1FrameMain.
TMainFrame* NewVC1FrameMain(TComponent* owner);
