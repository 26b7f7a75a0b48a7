// "Velocità Principale" (I/O and Modbus control): where the main speed
// reference comes from (596: analog input, internal value or frequency
// input; one tab each), the parameters of each source, the frequency
// input's mode (bits 0 and 1 of 594) and the measured speed. The polled
// list follows the tab shown, not the stored source; choosing a source
// brings its tab to the front, a source changed in the drive moves the
// combo only.
#pragma once
#include <cstdint>

#include "vc1/pages/Vc1FieldCombo.h"
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_mdb_speed_main : public TVC1PageFrame {
 public:
  TVC1Frame_mdb_speed_main(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_rif_speed;
  TPanel* Panel_tipo_main_speed;
  TComboBox* ComboBox_rif_main_vel;
  TPageControl* PageControl_rif_main_vel;
  TTabSheet* TabSheet_vel_analog;
  TTabSheet* TabSheet_vel_interno;
  TTabSheet* TabSheet_frequenza;
  TFlowPanel* FlowPanel_vel_main_analog_FS;
  TFlowPanel* FlowPanel_vel_main_analog_Offset;
  TFlowPanel* FlowPanel_filtro_PB;
  TFlowPanel* FlowPanel_vel_main_interna;
  TFlowPanel* FlowPanel_freq_main_imp_giro;
  TPanel* Panel_rif_freq_modo;
  TComboBox* ComboBox_rif_freq_modo;
  TPanel* Panel_par_cm_vel_flg_dat_freq_modo;
  TPanel* Panel_vel_speed_mis_str;
  TPanel* Panel_vel_speed_mis_dat;
  Vc1FieldCombo* Source = nullptr;
  Vc1FieldCombo* FrequencyMode = nullptr;
  MemoUpDwx<uint16_t>* MemoFilter = nullptr;
  MemoUpDwx<int32_t>* MemoOffset = nullptr;
  MemoUpDwx<uint16_t>* MemoPulses = nullptr;

  void TabSheet_vel_analogShow(TObject*);
  void TabSheet_vel_internoShow(TObject*);
  void TabSheet_frequenzaShow(TObject*);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void ResolveLists() override;
  PageWatchList* PolledList() override;

 private:
  // The display of a tab for this view (PageReady 0 meanwhile).
  void ShowTab(int tab);
};

namespace VC1Frm_mdb_speed_main {
// 0 analog, 1 internal, 2 frequency.
PageWatchList& List(unsigned tab);
}  // namespace VC1Frm_mdb_speed_main
PAGE_UNIT_ACCESS(VC1Frm_mdb_speed_main, TVC1Frame_mdb_speed_main, VC1Frame_mdb_speed_main)
