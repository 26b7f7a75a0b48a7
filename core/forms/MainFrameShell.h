// A bare main frame: device-type selector, empty page tree, page host and
// status bar, with the start-up, shut-down, close and language duties every
// main frame has. It stands in for a product line whose full frame is not
// built yet; the full frames replace it.
#pragma once
#include <cstdint>

#include "core/forms/FormxMain.h"
#include "core/forms/Stbar.h"

class TMainFrameShell : public TMainFrame {
 public:
  // slot: the line's status-bar pointer (_VC1.Stbar, _VC2.Stbar, _AFE.Stbar);
  // cells: the line's static cell table; options: the option byte whose
  // bit 1 is the line's auto-save.
  TMainFrameShell(TComponent* AOwner, MainFrameLine line, Stbarx*& slot, StbarCell** cells, uint8_t& options);
  ~TMainFrameShell() override;

  TPanel* Panel_top;
  TComboBox* ComboBox_DevType;
  TTreeView* TreeView_menu;
  TScrollBox* ScrollBox_Menu;
  TLabel* Label_line;
  TPanel* Panel_status;

  void FrameStart() override;
  void FrameShutdown() override;
  int FrameCanClose() override;
  void FrameLanguage(unsigned lang) override;

  void ComboBox_DevTypeChange(TObject* Sender);

  // Painters of the shell's status-bar cells: link state, product line,
  // auto-save of the VC1 or the VC2/AFE option byte.
  static void PaintLinkState(TImage* image, StbarCell** cells, uint16_t index);
  static void PaintProductLine(TImage* image, StbarCell** cells, uint16_t index);
  static void PaintAutoSaveVc1(TImage* image, StbarCell** cells, uint16_t index);
  static void PaintAutoSaveVc2(TImage* image, StbarCell** cells, uint16_t index);
  static void PaintEmpty(TImage* image, StbarCell** cells, uint16_t index);

 protected:
  // Line-specific parts of the start-up (menus, model, boot-device flag),
  // given whether a developer switch is on.
  virtual void StartLine(bool developerSwitch) = 0;
  // A selector change the frame performs itself (VC2 over USB and over
  // Ethernet); false: the main form switches the line.
  virtual bool SwitchInPlace(unsigned newType) { (void)newType; return false; }
  virtual void ShowProgramTitle() = 0;
  void RefreshLineLabel();

  MainFrameLine line_;
  Stbarx*& bar_;
  StbarCell** cells_;
  uint8_t& options_;
  bool shutDown_ = false;
};
