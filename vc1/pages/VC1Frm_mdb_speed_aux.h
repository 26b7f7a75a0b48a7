// "Velocità Aux" below "Velocità Principale" (I/O and Modbus control): the
// auxiliary reference's enable (bit 2 of 594), its type (598: analog speed,
// internal speed, torque limit; one tab each) and the five editors of the
// three tabs. The polled list follows the tab shown, not the stored type;
// a type or enable changed here redraws the control block diagram.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_mdb_speed_aux : public TVC1PageFrame {
 public:
  TVC1Frame_mdb_speed_aux(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_rif_speed;
  TPanel* Panel_enable_aux;
  TCheckBox* CheckBox_enable_aux_speed;
  TPanel* Panel_dato_enable_aux_on_off;
  TPanel* Panel_par_cm_vel_flg_dat_enable_aux_speed;
  TPanel* Panel_tipo_aux_speed;
  TComboBox* ComboBox_rif_aux_vel;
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

 private:
  void ShowTabEditors(std::initializer_list<std::size_t> editors);
};

namespace VC1Frm_mdb_speed_aux {
Vc2PageUnit& Unit();
// 0 analog, 1 internal, 2 torque limit.
Vc2WatchList& List(unsigned tab);
}  // namespace VC1Frm_mdb_speed_aux
inline TVC1Frame_mdb_speed_aux* VC1Frame_mdb_speed_aux(uint8_t view = 0) {
  return Vc2PageInstance<TVC1Frame_mdb_speed_aux>(VC1Frm_mdb_speed_aux::Unit(), view);
}
