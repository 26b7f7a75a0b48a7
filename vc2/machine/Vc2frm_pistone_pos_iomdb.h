// Servo-cylinder positioner page for I/O and Modbus control ("ServoCilindro
// > Posizionatore" under "Tipo Controllo" and "ModBus", and the
// machine-positioner block of the control-type-6 diagram): the
// position-management mode (5732), in mode 0 one target position with its
// speed, ramps, start type, absolute/relative and the analog-input uses;
// in modes 1 (table selected by inputs, 8 columns) and 2 (table started by
// inputs, 9 columns with "Output") the 64-record position table in the
// shared grid (vc2/pages/Vc2PosTableGrid.h), the live position, pressure,
// selection index and position number. Single mode keeps its measured
// size (PageSize mode 3); the table modes report 985 x 750, mode 2.
// Polls every 25 ms: one list in mode 0; in the table modes a shorter list
// and the two 640-byte halves of the table in turn; any other mode polls
// nothing. User-interface thread only.
#pragma once
#include <memory>

#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/Vc2PosTableGrid.h"

class TVC2Frame_pistone_pos_iomdb : public TVC2PageFrame {
 public:
  TVC2Frame_pistone_pos_iomdb(TComponent* owner, uint8_t view);
  ~TVC2Frame_pistone_pos_iomdb() override;

  TPanel* ControlBar_pos;
  TPanel* Panel_pos_mode;
  TComboBox* ComboBox_pos_mode;

  // Single mode.
  TPanel* Panel_TabSheet_one;
  TGroupBox* GroupBox_singola_quota;
  TPanel* Panel_tipo_single_inedge_or_cont;
  TComboBox* ComboBox_tipo_single_inedge_or_cont;
  TPanel* Panel_flgx_tipo_single_inedge_or_cont;
  TPanel* Panel_set_input_an0;
  TComboBox* ComboBox_set_input_an0;
  TPanel* Panel_flgx_set_input_an0;
  TPanel* Panel_set_input_an1;
  TComboBox* ComboBox_set_input_an1;
  TPanel* Panel_flgx_set_input_an1;
  TPanel* Panel_pos_single_assol_relativ;
  TComboBox* ComboBox_pos_single_assol_relativ;
  TPanel* Panel_flgx_pos_single_assol_relativ;
  TFlowPanel* FlowPanel_pos_rif;
  TFlowPanel* FlowPanel_pos_speed;
  TFlowPanel* FlowPanel_pos_accel;
  TFlowPanel* FlowPanel_pos_decel;
  TPanel* Panel_pistone_pos_one_mis_str;
  TPanel* Panel_pistone_pos_one_mis_dat;
  TPanel* Panel_press_mis_one_str;
  TPanel* Panel_press_mis_one_dat;

  // Table modes.
  TPanel* Panel_TabSheet_tab;
  TPanel* Panel_set_select_cicli;
  TPanel* Panel_posx_mis;
  TPanel* Panel_pistone_pos_tab_mis_str;
  TPanel* Panel_pistone_pos_tab_mis_dat;
  TPanel* Panel_press_mis_tab_str;
  TPanel* Panel_press_mis_tab_dat;
  TPanel* Panel_index_select_str;
  TPanel* Panel_index_select_dat;
  TPanel* Panel_pos_num_str;
  TPanel* Panel_pos_num_dat;
  TGroupBox* GroupBox_tabella_quote;
  std::unique_ptr<Vc2PosTableGrid> Grid;

  // Frame state.
  uint16_t ShownPosMode = 0;
  uint8_t SizeMode = 3;
  int PageHeight = 0, PageWidth = 0;
  int SingleWidth = 0, SingleHeight = 0;
  int GridFitRows = 0, GridFitRest = 0;

  // Handlers.
  void ComboBox_pos_modeChange(TObject*);
  void ComboBox_tipo_single_inedge_or_contChange(TObject*);
  void ComboBox_set_input_an0Change(TObject*);
  void ComboBox_set_input_an1Change(TObject*);
  void ComboBox_pos_single_assol_relativChange(TObject*);

  uint16_t Mode() const;
  bool TableMode() const { return Mode() == 1 || Mode() == 2; }
  // The grid's report: the cylinder variant of the mode, the start-input
  // greying of mode 2, the row the drive is on.
  PosGridContext GridContext() const;
  void ApplyMode();
  void ShowFlagWord2();
  void ShowDriveFlags();
  void ShowSelectionIndex();
  void ShowPressure();
  bool Tenths() const;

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
  // In the table modes a refused request waits for the next round (the
  // single-mode list, alone in its cycle, is simply asked again).
  bool SkipsRefusedRequest() const override { return true; }
  void PageExtent(int& height, int& width) const override;
  int PageSizeMode() const override { return SizeMode; }

 private:
  void SetBit(uint32_t offset, unsigned bit, int item);
  void FillInputChoices();
  void RelayoutToolbars() const;
};

namespace Vc2frm_pistone_pos_iomdb {
Vc2PageUnit& Unit();
Vc2WatchList& SingleList();
Vc2WatchList& TableList();
Vc2ObjectRead& TableHalf(unsigned half);  // 0: records 0..31, 1: 32..63
}  // namespace Vc2frm_pistone_pos_iomdb
inline TVC2Frame_pistone_pos_iomdb* VC2Frame_pistone_pos_iomdb(uint8_t view) {
  return Vc2PageInstance<TVC2Frame_pistone_pos_iomdb>(Vc2frm_pistone_pos_iomdb::Unit(), view);
}
