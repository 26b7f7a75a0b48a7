// Modbus positioner page ("Posizionatore" under "Tipo Controllo" and
// "ModBus"): the positioning mode (1788), the single target position and
// its type, the analog position limits and input, the speed source, the
// roles of the analog inputs, and, in the three table modes, the cycle
// settings and the 64-record position table in the shared grid
// (vc2/pages/position/Vc2PosTableGrid.h). Two layouts: tabbed (modes 0 and 1, the
// page keeps its size) and table (modes 2..4, 985 x 750, PageSize mode 2).
// Polls every 25 ms: one list in modes 0 and 1; in the table modes a
// shorter list and the two 640-byte halves of the table in turn.
#pragma once
#include <memory>

#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2IoPosPage.h"

// The positioner frame of vc2/pages/position/Vc2IoPosPage.h with what the Modbus
// page alone shows: the analog position, the speed source, and the cycle
// settings of the table modes.
class TVC2Frame_mdb_pos : public TVC2IoPosFrame {
 public:
  TVC2Frame_mdb_pos(TComponent* owner, uint8_t view);

  TPanel* Panel_common;  // the settings both layouts show
  TPanel* Panel_w_dati_or_analog;
  TComboBox* ComboBox_w_dati_or_analog;
  TPanel* Panel_flgx_w_dati_or_analog;

  // Tabbed layout.
  TGroupBox* GroupBox_posizionatore;
  TPanel* TabSheet_dati_quota;
  TPanel* TabSheet_quota_analog;
  TFlowPanel* FlowPanel_pos_analog_max;
  TFlowPanel* FlowPanel_pos_analog_min;
  TPanel* Panel_input_pos_analog;
  TComboBox* ComboBox_input_pos_analog;
  TPanel* Panel_flg_input_pos_analog;
  TGroupBox* GroupBox_quota_speed;
  TFlowPanel* FlowPanel_FS_speed_analog_one;
  TPanel* Panel_mdb_pos_one_mis_str;
  TPanel* Panel_mdb_pos_one_mis_dat;

  // Table layout.
  TPanel* Panel_mdb_pos_tab_mis_str;
  TPanel* Panel_mdb_pos_tab_mis_dat;
  TGroupBox* GroupBox_quote_cicliche;
  TFlowPanel* FlowPanel_index_quote_cl;
  TFlowPanel* FlowPanel_cnt_cicli;
  TPanel* Panel_tipo_cicli_man_aut;
  TComboBox* ComboBox_tipo_cicli_man_or_aut;
  TPanel* Panel_flgx_tipo_cicli_man_aut;
  TPanel* Panel_tipo_ciclico_aciclico;
  TComboBox* ComboBox_tipo_ciclico_or_aciclico;
  TPanel* Panel_flgx_tipo_ciclico_aciclico;
  TFlowPanel* FlowPanel_FS_speed_analog_tab;

  // Handlers.
  void ComboBox_w_dati_or_analogChange(TObject*);
  void ComboBox_input_pos_analogChange(TObject*);
  void ComboBox_tipo_cicli_man_or_autChange(TObject*);
  void ComboBox_tipo_ciclico_or_aciclicoChange(TObject*);

  // The grid's report: variant, markings and what the drive reports.
  PosGridContext GridContext() const;
  void FillSpeedModeItems();

  void CreateEditors() override;
  void TextsPage() override;
  void AfterTexts() override;
  void StatePage(uint16_t rights) override;

 protected:
  void LayTable(uint16_t mode) override;
  void LaySingle(uint16_t mode) override;
  void ShowModeEditors(bool table) override;
  void LoadLine() override;
  void ShowNoLiveValues() override;
  void RefreshFlag2(uint16_t v, uint16_t mine) override;
};

namespace Vc2frm_mdb_pos {
PageWatchList& SingleList();
PageWatchList& TableList();
PageObjectRead& TableHalf(unsigned half);  // 0: records 0..31, 1: 32..63
}  // namespace Vc2frm_mdb_pos
PAGE_UNIT_ACCESS(Vc2frm_mdb_pos, TVC2Frame_mdb_pos, VC2Frame_mdb_pos)
