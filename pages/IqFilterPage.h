// The Iq filter page of the current loop ("Filtro Iq") every line shows
// alike: the enable (bit 1 of a flag word shared with the notch filter page
// and shown whole in hexadecimal) and the time constant of the
// torque-current low-pass filter. A change of the enable redraws the
// control block diagram. Values refreshed from the drive are shown, never
// written back: only the user's edits go to the drive.
//
// A line gives its differences in an IqFilterLine (the page's height,
// where its flag word lives, its diagram redraw) and derives its page from
// TIqFilterFrame with the time editor (its field and limits).
// User-interface thread only.
#pragma once
#include <cstdint>

#include "pages/PagePattern.h"

struct IqFilterLine {
  int height;
  uint32_t flags;           // image offset of the flag word (bit 1 enables)
  void (*redrawDiagram)();  // after the enable changed
  bool redrawFromDrive;     // also when the drive changed it
};

class TIqFilterFrame : public TPageFrame {
 public:
  TIqFilterFrame(TComponent* owner, uint8_t view, const PageLine& line, const IqFilterLine& iq);
  TGroupBox* GroupBox_FPB_iq;
  TPanel* Panelx1;
  TCheckBox* CheckBox_enable_FPB_iq;
  TPanel* Panel_FPB_iq_off;
  TPanel* Panel_par_cm_var_flg_dat;
  TFlowPanel* FlowPanel_time_FPB_iq;
  MemoUpDwx<uint16_t>* MemoTime = nullptr;

  void CheckBox_enable_FPB_iqClick(TObject* sender);

  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;

 private:
  const IqFilterLine& iq_;
};
