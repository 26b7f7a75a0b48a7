// Notch filter page of the current loop: enable (bit 0 of "Drive flag1",
// a word shared with the Iq filter page and shown whole in hexadecimal),
// notch frequency and its R coefficient (a scroll bar over 0.8000..0.9900).
// A change of the enable redraws the control block diagram.
//
// Values refreshed from the drive are shown, never written back: only the
// user's edits go to the drive.
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_filtro_notch : public TVC2PageFrame {
 public:
  TVC2Frame_filtro_notch(TComponent* owner, uint8_t view);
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
  bool scrollEnabled_ = true;  // as PageState last set it
};

namespace Vc2frm_filtro_notch {
Vc2PageUnit& Unit();
}
inline TVC2Frame_filtro_notch* VC2Frame_filtro_notch(uint8_t view) {
  return Vc2PageInstance<TVC2Frame_filtro_notch>(Vc2frm_filtro_notch::Unit(), view);
}
