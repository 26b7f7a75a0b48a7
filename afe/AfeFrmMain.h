// Main frame of the AFE line (active front ends over USB).
//
// For now the bare frame: device-type selector, empty page tree and page
// host, status bar, menus and access rights at start-up, language and
// title. The link, pages and dialogs come with the full frame, which
// replaces this one behind the same entry points.
#pragma once
#include "core/forms/MainFrameShell.h"

class TAfeFrameMain : public TMainFrameShell {
 public:
  explicit TAfeFrameMain(TComponent* AOwner);
  ~TAfeFrameMain() override;

  void Start() { FrameStart(); }
  void Shutdown() { FrameShutdown(); }
  int CanClose() { return FrameCanClose(); }
  void ApplyLanguage(unsigned lang) { FrameLanguage(lang); }

 protected:
  void StartLine(bool developerSwitch) override;
  void ShowProgramTitle() override;
};

extern TAfeFrameMain* AfeFrameMain;

// Factory for RegisterMainFrame(LINE_AFE, ...): creates the frame into AfeFrameMain.
TMainFrame* NewAfeFrameMain(TComponent* owner);
