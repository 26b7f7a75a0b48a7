// "Ricerca Origine" below the Modbus positioner: the homing method (the
// CiA 402 methods without the reserved ones), the search and exit speeds
// of the home switch and the acceleration of the homing run.
#pragma once
#include <cstdint>

#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_mdb_pos_hp : public TVC1PageFrame {
 public:
  TVC1Frame_mdb_pos_hp(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_pos_hp;
  TPanel* Panel_hp_modo;
  TComboBox* ComboBox_hp_modo;
  TFlowPanel* FlowPanel_pos_hp_vel_search;
  TFlowPanel* FlowPanel_pos_hp_vel_sensor;
  TFlowPanel* FlowPanel_pos_hp_accel_decel;

  void ComboBox_hp_modoChange(TObject*);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
};

namespace VC1Frm_mdb_pos_hp {
PageWatchList& List();
}  // namespace VC1Frm_mdb_pos_hp
PAGE_UNIT_ACCESS(VC1Frm_mdb_pos_hp, TVC1Frame_mdb_pos_hp, VC1Frame_mdb_pos_hp)
