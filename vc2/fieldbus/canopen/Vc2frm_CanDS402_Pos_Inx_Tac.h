// CiA 402 positioning-on-input page ("Pos. - Input x" below the CiA 402
// positioner): what the drive does when input x fires, a move by the
// displacement (bit 7 of "Position flag 1" clear) or a stop with its own
// deceleration (bit set), only the editor of the chosen mode shown; the
// enable (bit 3 of the shared byte 201Ah, written whole, shown here with
// four digits); the inhibit distance; live the position actual value and
// the following error. Reads at most every 100 ms.
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class Vc2BitsCombo;
class Vc2CanFlags2Bit;

class TVC2Frame_CanDS402_Pos_Inx_Tac : public TVC2PageFrame {
 public:
  TVC2Frame_CanDS402_Pos_Inx_Tac(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_Inx_posizionamento;
  TPanel* Panelsetx;
  TPanel* Panel_pos_inx_tac_set;
  TComboBox* ComboBox_pos_inx_tac_set;
  TPanel* Panel_flgx_pos_inx_tac_set;
  TFlowPanel* FlowPanel_pos_tac;
  TFlowPanel* FlowPanel_InputXRampDec;
  TPanel* Panel_enable_inx_tac_row;
  TCheckBox* CheckBox_enable_inx_tac;
  TPanel* Panel_enable_inx_tac_on_off;
  TPanel* Panel_flgx_enable_inx_tac;
  TFlowPanel* FlowPanel_delta_pos_tac_hide;
  TPanel* Panel_pos_mis_str;
  TPanel* Panel_pos_mis_dat;
  TPanel* Panel_pos_error_str;
  TPanel* Panel_pos_error_dat;
  Vc2BitsCombo* Mode = nullptr;
  Vc2CanFlags2Bit* Enable = nullptr;

  // Shows the editor of the mode in force and fits Panelsetx to it.
  void ApplyModeLayout();

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const Vc2RefreshGate& gate) override;
  uint8_t PollMode(Vc2WatchList& list) override { return Vc2FirstItemBusKind(list); }
  uint32_t ReadInterval() const override { return 100; }
};

namespace Vc2frm_CanDS402_Pos_Inx_Tac {
Vc2PageUnit& Unit();
}
inline TVC2Frame_CanDS402_Pos_Inx_Tac* VC2Frame_CanDS402_Pos_Inx_Tac(uint8_t view) {
  return Vc2PageInstance<TVC2Frame_CanDS402_Pos_Inx_Tac>(Vc2frm_CanDS402_Pos_Inx_Tac::Unit(), view);
}
