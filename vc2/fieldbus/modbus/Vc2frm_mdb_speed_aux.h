// Auxiliary speed page ("Velocità Aux" below "Velocità Principale"): the
// auxiliary reference's type (1594: analog speed, internal speed, torque
// limit; one tab each), its enable (bit 2 of "Drive flag3", 1590), the role
// of the second analog input (bit 3 of "Drive flag1", 1360) and the five
// editors of the three tabs. The polled list follows the tab shown, not
// the stored type; a type or enable changed here redraws the control
// block diagram.
#pragma once
#include <cstdint>

#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_mdb_speed_aux : public TVC2PageFrame {
 public:
  TVC2Frame_mdb_speed_aux(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_rif_speed;
  TPanel* Panel_tipo_aux_speed;
  TComboBox* ComboBox_rif_aux_vel;
  TPanel* Panel_enable_aux;
  TCheckBox* CheckBox_enable_aux_speed;
  TPanel* Panel_dato_enable_aux_on_off;
  TPanel* Panel_par_cm_vel_flg_dat_enable_aux_speed;
  TPanel* Panel_set_type_input_7;
  TComboBox* ComboBox_set_type_input_7;
  TPanel* Panel_flgx_set_type_input_7;
  TPageControl* PageControl_rif_aux_vel;
  TTabSheet* TabSheet_rif_aux_speed_analog;
  TTabSheet* TabSheet_rif_aux_speed_interno;
  TTabSheet* TabSheet_rif_aux_lim_coppia;
  TFlowPanel* FlowPanel_vel_aux_analog_FS;
  TFlowPanel* FlowPanel_vel_aux_analog_Offset;
  TFlowPanel* FlowPanel_vel_aux_interna;
  TFlowPanel* FlowPanel_coppia_lim_FS;
  TFlowPanel* FlowPanel_coppia_lim_Offset;

  void ComboBox_rif_aux_velChange(TObject*);
  void CheckBox_enable_aux_speedClick(TObject*);
  void ComboBox_set_type_input_7Change(TObject*);
  void TabSheet_rif_aux_speed_analogShow(TObject*);
  void TabSheet_rif_aux_speed_internoShow(TObject*);
  void TabSheet_rif_aux_lim_coppiaShow(TObject*);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const Vc2RefreshGate& gate) override;
  void ResolveLists() override;
  Vc2WatchList* PolledList() override;
  uint8_t PollMode(Vc2WatchList& list) override { return Vc2FirstItemBusKind(list); }

 private:
  void FillInputItems();
  void ShowTabEditors(std::initializer_list<std::size_t> editors);
};

namespace Vc2frm_mdb_speed_aux {
Vc2PageUnit& Unit();
// 0 analog, 1 internal, 2 torque limit.
Vc2WatchList& List(unsigned tab);
}  // namespace Vc2frm_mdb_speed_aux
inline TVC2Frame_mdb_speed_aux* VC2Frame_mdb_speed_aux(uint8_t view) {
  return Vc2PageInstance<TVC2Frame_mdb_speed_aux>(Vc2frm_mdb_speed_aux::Unit(), view);
}
