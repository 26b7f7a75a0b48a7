// Position modulo page: modulo counting of the position (bit 4 of
// "Position flag 2", shown whole in hexadecimal), its two limits and the
// profile type. The page polls with the bus kind its list was resolved for
// when it was loaded, so a control-source change takes effect at the next
// load.
//
// Values refreshed from the drive are shown and kept in image 0, never
// written back.
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_pos_modulo : public TPageFrame {
 public:
  TVC2Frame_pos_modulo(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_modulo;
  TFlowPanel* FlowPanel_ModuloMin;
  TFlowPanel* FlowPanel_ModuloMax;
  TPanel* Panelx1;
  TCheckBox* CheckBox_enable_modulo;
  TPanel* Panel_enable_modulo_on_off;
  TPanel* Panel_flg_enable_modulo;
  TPanel* Panel_ModuloType;
  TComboBox* ComboBox_ModuloType;

  void CheckBox_enable_moduloClick(TObject* sender);
  void ComboBox_ModuloTypeChange(TObject* sender);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  uint8_t PollMode(PageWatchList& list) override;

 private:
  void FillTypes();
};

PAGE_UNIT_ACCESS(Vc2frm_pos_modulo, TVC2Frame_pos_modulo, VC2Frame_pos_modulo)
