// Main speed reference page ("Velocità Principale" under "Tipo Controllo"
// and "ModBus"): where the speed reference comes from (1592: analog,
// internal, frequency, speed table, tension control) and the settings of
// that source. Two layouts: tabbed (sources 0, 1, 2, 4 and any unknown
// value; the size taken at creation, PageSize mode 3) and the speed table
// (source 3: the 64 records of the position table at 1800 in the shared
// grid, vc2/pages/position/Vc2PosTableGrid.h, 750 x 731, PageSize mode 2). Polls
// every 25 ms the list of the source, and in table mode the list and the
// two table halves in turn; a source the page does not know polls
// nothing. The EtherNet/IP main speed page is this page with the bus
// parameter Vc2SpeedMainBus: its own lists, and in the table layout the
// editor of the selection word 7330 and the drive's check value.
#pragma once
#include <climits>
#include <cstdint>
#include <memory>

#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/control/Vc2SelectionWord.h"
#include "vc2/pages/position/Vc2PosTableGrid.h"

// What the buses sharing the page differ in.
struct Vc2SpeedMainBus {
  // The table layout edits the selection word 7330 (bits 0..9) and marks
  // the drive's check value; otherwise it shows the entry the drive uses
  // and its reference.
  bool SelectionWord = false;
  PageWatchList& (*List)(unsigned source);  // sources 0..4
  PageObjectRead& (*Half)(unsigned half);
};

class TVC2Frame_mdb_speed_main : public TPageFrame {
 public:
  TVC2Frame_mdb_speed_main(TComponent* owner, uint8_t view);
  TVC2Frame_mdb_speed_main(TComponent* owner, uint8_t view, const Vc2SpeedMainBus& bus);
  ~TVC2Frame_mdb_speed_main() override;

  TPanel* ControlBar_vel;
  TPanel* Panel_tipo_main_speed;
  TComboBox* ComboBox_rif_main_vel;

  // Tabbed layout.
  TPanel* Panel_TabSheet_velx;
  TGroupBox* GroupBox_rif_speed;
  TPanel* Panel_set_input_an0;
  TComboBox* ComboBox_set_input_an0;
  TPanel* Panel_flgx_set_input_an0;
  TPageControl* PageControl_vel;
  TTabSheet* TabSheet_vel_analog;
  TTabSheet* TabSheet_vel_interno;
  TTabSheet* TabSheet_frequenza;
  TTabSheet* TabSheet_ctrl_tiro;
  TFlowPanel* FlowPanel_vel_main_analog_FS;
  TFlowPanel* FlowPanel_vel_main_analog_Offset;
  TFlowPanel* FlowPanel_filtro_PB;
  TPanel* Panel_vel_speed_ang_mis_str;
  TPanel* Panel_vel_speed_ang_mis_dat;
  TFlowPanel* FlowPanel_vel_main_interna;
  TFlowPanel* FlowPanel_freq_main_imp_giro;
  TPanel* Panel_rif_freq_modo;
  TComboBox* ComboBox_rif_freq_modo;
  TPanel* Panel_par_cm_vel_flg_dat_freq_modo;
  TGroupBox* GroupBox_rif_vel;
  TPanel* Panel_TiroTypeVel;
  TComboBox* ComboBox_TiroTypeVel;
  TPanel* Panel_flg_TiroTypeVel;
  TFlowPanel* FlowPanel_vel_main_analog_FS_tiro;
  TFlowPanel* FlowPanel_vel_main_analog_Offset_tiro;
  TFlowPanel* FlowPanel_vel_main_interna_tiro;
  TGroupBox* GroupBox_rif_tiro;
  TPanel* Panel_TiroTypeForza;
  TComboBox* ComboBox_TiroTypeForza;
  TPanel* Panel_flg_TiroTypeForza;
  TFlowPanel* FlowPanel_rif_tiro_FS;
  TFlowPanel* FlowPanel_rif_tiro_Offset;
  TFlowPanel* FlowPanel_rif_tiro;
  TPanel* Panel_tiro_mis;
  TGroupBox* GroupBox_raggio;
  TFlowPanel* FlowPanel_raggio_FS;
  TFlowPanel* FlowPanel_raggio_Offset;
  TFlowPanel* FlowPanel_filtro_PB_raggio;
  TPanel* Panel_raggio_mis;

  // Table layout.
  TPanel* Panel_TabSheet_tab;
  TPanel* Panel_tab_values;
  TPanel* Panel_vel_speed_tab_mis_str;
  TPanel* Panel_vel_speed_tab_mis_dat;
  TPanel* Panel_vel_speed_tab_rif_str;
  TPanel* Panel_vel_speed_tab_rif_dat;
  TPanel* Panel_index_select_str;
  TPanel* Panel_index_select_dat;
  TFlowPanel* FlowPanel_FS_speed_analog_tab;
  TGroupBox* GroupBox_tab_vel;
  std::unique_ptr<Vc2PosTableGrid> Grid;
  // Selection word only: the editor of bits 0..9 of 7330 and the drive's
  // check value.
  TFlowPanel* FlowPanel_pos_num_set = nullptr;
  TPanel* Panel_pos_prog_num = nullptr;
  MemoUpDwx<uint16_t>* SelectEditor = nullptr;
  std::unique_ptr<Vc2SelectionWordEditor> Selection;

  // Frame state.
  uint8_t WindowBorderStyle = 3;
  int PageHeight = 0, PageWidth = 0;
  int TabbedWidth = 0, TabbedHeight = 0;
  uint16_t ShownSource = 0;
  int64_t ShownTableRef = INT64_MIN;  // last reference shown (INT64_MIN: show again)
  float AnalogScale = 0;
  bool TractionHyphens = false;  // the measured traction shows "-----" (link down)
  const Vc2SpeedMainBus& Bus;

  void ComboBox_rif_main_velChange(TObject*);
  void ComboBox_rif_freq_modoChange(TObject*);
  void ComboBox_set_input_an0Change(TObject*);
  void ComboBox_TiroTypeVelChange(TObject*);
  void ComboBox_TiroTypeForzaChange(TObject*);
  void TabSheet_vel_analogShow(TObject*);
  void TabSheet_vel_internoShow(TObject*);
  void TabSheet_frequenzaShow(TObject*);
  void TabSheet_ctrl_tiroShow(TObject*);

  uint16_t Source() const;
  // The grid's report: speed-table variant, the entry the drive uses.
  PosGridContext GridContext() const;
  // The entry the drive uses as this view shows it (0xFFFF: none).
  uint16_t SelectionIndex() const;
  void ApplyLayout();
  void SpeedGroupRule();
  void TractionGroupRule();

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void AfterTexts() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void ResolveLists() override;
  PageWatchList* PolledList() override;
  uint8_t PollMode(PageWatchList& list) override { return PageFirstItemBusKind(list); }
  uint32_t ReadInterval() const override { return 25; }
  void BuildCycle(PageRequestCycle& cycle) override;
  // In the table cycle a refused request waits for the next round.
  bool SkipsRefusedRequest() const override { return true; }
  void PageExtent(int& height, int& width) const override;
  int PageSizeMode() const override { return WindowBorderStyle; }

 private:
  void SetBits(uint32_t offset, uint16_t mask, unsigned shift, int item);
  void ShowFlagPanels();
  void FillCombos();
  void ShowTabEditors(int tab);
  void ShowEditorsOf(const void* field);
  void ShowTableReference();
  void ShowTraction();
  void ShowCheckValue();
  const DictLiveField& SelectionLive() const;
};

namespace Vc2frm_mdb_speed_main {
// 0 analog, 1 internal, 2 frequency, 3 table, 4 tension control.
PageWatchList& SourceList(unsigned source);
PageObjectRead& TableHalf(unsigned half);
const Vc2SpeedMainBus& Bus();
}  // namespace Vc2frm_mdb_speed_main
PAGE_UNIT_ACCESS(Vc2frm_mdb_speed_main, TVC2Frame_mdb_speed_main, VC2Frame_mdb_speed_main)
