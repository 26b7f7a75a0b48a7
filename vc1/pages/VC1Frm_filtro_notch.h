// "Filtro Notch": enable (bit 0 of the control-mode flag word at 182, a word
// shared with the Iq filter page and shown whole in hexadecimal), notch
// frequency and its depth R (a scroll bar over 0.8000..0.9900), polled
// every 100 ms. A change of the enable redraws the control block diagram.
// Values refreshed from the drive are shown, never written back.
#pragma once
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_filtro_notch : public TVC1PageFrame {
 public:
  static constexpr int kRMin = 8000, kRMax = 9900;
  TVC1Frame_filtro_notch(TComponent* owner, uint8_t view);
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

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void TimerPage() override;
  void PageRefresh(const Vc2RefreshGate& gate) override;

 private:
  void ShowR(uint16_t value);
  bool scrollEnabled_ = false;  // as PageState last set it; nothing else enables the bar
};

namespace VC1Frm_filtro_notch {
Vc2PageUnit& Unit();
}
inline TVC1Frame_filtro_notch* VC1Frame_filtro_notch(uint8_t view = 0) {
  return Vc2PageInstance<TVC1Frame_filtro_notch>(VC1Frm_filtro_notch::Unit(), view);
}
