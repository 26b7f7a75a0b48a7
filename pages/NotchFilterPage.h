// The notch filter page of the current loop ("Filtro Notch") every line
// shows alike: the enable (bit 0 of a flag word shared with the Iq filter
// page and shown whole in hexadecimal), the notch frequency and its depth
// R (a scroll bar over 0.8000..0.9900). A change of the enable redraws the
// control block diagram. Values refreshed from the drive are shown, never
// written back: only the user's edits go to the drive.
//
// A line gives its differences in a NotchFilterLine (where its flag word
// and R live, where the enable row stands, whether the bar starts enabled,
// its diagram redraw) and derives its page from TNotchFilterFrame with the
// frequency editor (its field and limits). User-interface thread only.
#pragma once
#include <cstdint>

#include "pages/PagePattern.h"

struct NotchFilterLine {
  uint32_t flags;           // image offset of the flag word (bit 0 enables)
  uint32_t r;               // image offset of R (raw, 4 decimals)
  bool enableFirst;         // the enable row above the frequency (else below R)
  bool barEnabledAtStart;   // the bar before the first PageState
  void (*redrawDiagram)();  // after the enable changed
  bool redrawFromDrive;     // also when the drive changed it
};

class TNotchFilterFrame : public TPageFrame {
 public:
  static constexpr int kRMin = 8000, kRMax = 9900;
  TNotchFilterFrame(TComponent* owner, uint8_t view, const PageLine& line, const NotchFilterLine& notch);
  TGroupBox* GroupBox_filtro_notch;
  TFlowPanel* FlowPanel_freq_notch;
  TGroupBox* GroupBox_r_notch;
  TPanel* Panel3;
  TPanel* Panel_r_notch;
  TPanel* Panel6;
  TPanel* Panel5;
  TScrollBar* ScrollBar_r_notch;
  TPanel* Panelx1;
  TCheckBox* CheckBox_enable_filtro_notch;
  TPanel* Panel_dato_filtro_notch;
  TPanel* Panel_par_cm_var_flg_dat;
  MemoUpDwx<uint16_t>* MemoFrequency = nullptr;

  void CheckBox_enable_filtro_notchClick(TObject* sender);
  void ScrollBar_r_notchChange(TObject* sender);

  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void TimerPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;

 private:
  void AddEnableRow();
  void ShowR(uint16_t value);
  const NotchFilterLine& notch_;
  bool scrollEnabled_;  // as PageState last set it
};
