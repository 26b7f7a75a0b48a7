// Modbus positioner page ("Posizionatore" under "Tipo Controllo" and
// "ModBus"): the positioning mode (1788), the single target position and
// its type, the analog position limits and input, the speed source, the
// roles of the analog inputs, and, in the three table modes, the cycle
// settings and the 64-record position table in the shared grid
// (vc2/pages/Vc2PosTableGrid.h). Two layouts: tabbed (modes 0 and 1, the
// page keeps its size) and table (modes 2..4, 985 x 750, PageSize mode 2).
// Polls every 25 ms: one list in modes 0 and 1; in the table modes a
// shorter list and the two 640-byte halves of the table in turn.
#pragma once
#include <memory>

#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/Vc2PosTableGrid.h"

class TVC2Frame_mdb_pos : public TVC2PageFrame {
 public:
  TVC2Frame_mdb_pos(TComponent* owner, uint8_t view);
  ~TVC2Frame_mdb_pos() override;

  TPanel* ControlBar_pos;
  TPanel* Panel_pos_mode;
  TComboBox* ComboBox_pos_mode;
  TPanel* Panel_common;  // the settings both layouts show
  TPanel* Panel_tipo_single_inedge_or_cont;
  TComboBox* ComboBox_tipo_single_inedge_or_cont;
  TPanel* Panel_flgx_tipo_single_inedge_or_cont;
  TPanel* Panel_w_dati_or_analog;
  TComboBox* ComboBox_w_dati_or_analog;
  TPanel* Panel_flgx_w_dati_or_analog;
  TPanel* Panel_set_input_an0;
  TComboBox* ComboBox_set_input_an0;
  TPanel* Panel_flgx_set_input_an0;
  TPanel* Panel_set_input_an1;
  TComboBox* ComboBox_set_input_an1;
  TPanel* Panel_flgx_set_input_an1;

  // Tabbed layout.
  TPanel* Panel_TabSheet_one;
  TGroupBox* GroupBox_posizionatore;
  TPanel* TabSheet_dati_quota;
  TPanel* TabSheet_quota_analog;
  TGroupBox* GroupBox_singola_quota;
  TFlowPanel* FlowPanel_pos_rif;
  TPanel* Panel_pos_single_assol_relativ;
  TComboBox* ComboBox_pos_single_assol_relativ;
  TPanel* Panel_flgx_pos_single_assol_relativ;
  TFlowPanel* FlowPanel_pos_analog_max;
  TFlowPanel* FlowPanel_pos_analog_min;
  TPanel* Panel_input_pos_analog;
  TComboBox* ComboBox_input_pos_analog;
  TPanel* Panel_flg_input_pos_analog;
  TGroupBox* GroupBox_quota_speed;
  TFlowPanel* FlowPanel_FS_speed_analog_one;
  TFlowPanel* FlowPanel_pos_speed;
  TFlowPanel* FlowPanel_pos_accel;
  TFlowPanel* FlowPanel_pos_decel;
  TPanel* Panel_mdb_pos_one_mis_str;
  TPanel* Panel_mdb_pos_one_mis_dat;

  // Table layout.
  TPanel* Panel_TabSheet_tab;
  TPanel* Panel_set_select_cicli;
  TPanel* Panel_posx_mis;
  TPanel* Panel_mdb_pos_tab_mis_str;
  TPanel* Panel_mdb_pos_tab_mis_dat;
  TPanel* Panel_index_select_str;
  TPanel* Panel_index_select_dat;
  TPanel* Panel_pos_num_str;
  TPanel* Panel_pos_num_dat;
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
  TGroupBox* GroupBox_tabella_quote;
  std::unique_ptr<Vc2PosTableGrid> Grid;

  // Frame state.
  uint16_t ShownPosMode = 0;
  uint8_t SizeMode = 3;
  int PageHeight = 0, PageWidth = 0;
  int TabbedWidth = 0, TabbedHeight = 0;
  int GridFitRows = 0, GridFitRest = 0;

  // Handlers.
  void ComboBox_pos_modeChange(TObject*);
  void ComboBox_tipo_single_inedge_or_contChange(TObject*);
  void ComboBox_w_dati_or_analogChange(TObject*);
  void ComboBox_input_pos_analogChange(TObject*);
  void ComboBox_set_input_an0Change(TObject*);
  void ComboBox_set_input_an1Change(TObject*);
  void ComboBox_pos_single_assol_relativChange(TObject*);
  void ComboBox_tipo_cicli_man_or_autChange(TObject*);
  void ComboBox_tipo_ciclico_or_aciclicoChange(TObject*);

  uint16_t Mode() const;
  // The grid's report: variant, markings and what the drive reports.
  PosGridContext GridContext() const;
  // The mode layout (tabbed or table) of the mode in the image.
  void ApplyMode();
  void LayoutCyclePanel();
  void FillSpeedModeItems();
  void FillInputRoleCombos();
  void ShowFlagWords();
  void ShowFlagWord1();
  void ShowDriveFlags();
  void ShowSelectionIndex();

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void AfterTexts() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const Vc2RefreshGate& gate) override;
  void ResolveLists() override;
  Vc2WatchList* PolledList() override;
  uint8_t PollMode(Vc2WatchList& list) override;
  uint32_t ReadInterval() const override { return 25; }
  void BuildCycle(Vc2RequestCycle& cycle) override;
  // In the table modes a refused request waits for the next round, so the
  // list and both halves are asked in turn on a busy link.
  bool SkipsRefusedRequest() const override { return true; }
  void PageExtent(int& height, int& width) const override;
  int PageSizeMode() const override { return SizeMode; }

 private:
  void SetBit(uint32_t offset, unsigned bit, int item);
};

namespace Vc2frm_mdb_pos {
Vc2PageUnit& Unit();
Vc2WatchList& SingleList();
Vc2WatchList& TableList();
Vc2ObjectRead& TableHalf(unsigned half);  // 0: records 0..31, 1: 32..63
}  // namespace Vc2frm_mdb_pos
inline TVC2Frame_mdb_pos* VC2Frame_mdb_pos(uint8_t view) {
  return Vc2PageInstance<TVC2Frame_mdb_pos>(Vc2frm_mdb_pos::Unit(), view);
}
