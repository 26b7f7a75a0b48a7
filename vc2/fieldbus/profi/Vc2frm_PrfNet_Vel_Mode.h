// Profinet velocity mode page ("Profidrive > Modo Velocità" under Profinet
// control): the active telegram and operating mode above two tabs. The
// AC1-AC4 tab edits the velocity reference value (a float), the ramps and
// their enable (bit 1 of 7904, its other bits kept), the velocity window
// and the speed-reached threshold, and shows the PROFIdrive speed signals
// NSOLL_A/B, MOMRED, NIST_A/B and MELDW; the telegram-120 tab edits the
// speed reference 1552 and the same ramps, window and threshold, and shows
// the measured velocity. Both tabs edit the same fields (two editors each);
// a tab shows its editors' values again when it is shown; the polled
// list follows the tab shown. The AC1-AC4 captions carry the
// units of the motor type (218 = 1: m/min, else rpm).
#pragma once
#include <vector>

#include "vc2/fieldbus/profi/Vc2PrfPageParts.h"
#include "vc2/pages/Vc2PageUnits.h"

// The units of the AC1-AC4 values for a motor type: speed and acceleration.
const wchar_t* Vc2PrfNetSpeedUnit(uint16_t motorType);
const wchar_t* Vc2PrfNetAccelUnit(uint16_t motorType);

class TVC2Frame_PrfNet_Vel_Mode : public TPageFrame {
 public:
  TVC2Frame_PrfNet_Vel_Mode(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_Vel_mode;
  TPanel* Panel_telegram_str;
  TPanel* Panel_telegram_dat;
  TPanel* Panel_modes_of_operation;
  TPanel* Panel_modes_of_operation_dat;
  TPageControl* PageControl_velocity;
  TTabSheet* TabSheet_velocity_AC1_AC4;
  TTabSheet* TabSheet_velocity_custom;
  // AC1-AC4 tab.
  TGroupBox* GroupBox_rif_AC1_AC4;
  TFlowPanel* FlowPanel_VelRefValue;
  TGroupBox* GroupBox_rampe_AC1_AC4;
  TFlowPanel* FlowPanel_prf_vel_accel_AC1_AC4;
  TFlowPanel* FlowPanel_prf_vel_decel_AC1_AC4;
  TPanel* Panel_enable_rampe;
  TCheckBox* CheckBox_enable_rampe;
  TPanel* Panel_enable_rampe_on_off;
  TPanel* Panel_par_cm_vel_flg_dat_enable_rampe;
  TGroupBox* GroupBox_set_tolerance_vel_rif_SW_bit8_AC1_AC4;
  TFlowPanel* FlowPanel_prf_vel_velocity_window_AC1_AC4;
  TFlowPanel* FlowPanel_prf_vel_velocity_window_time_AC1_AC4;
  TGroupBox* GroupBox_set_vel_rif_reached_or_exceeded_SW_bit10_AC1_AC4;
  TFlowPanel* FlowPanel_vel_trgt_rchd_thrsld_AC1_AC4;
  TFlowPanel* FlowPanel_vel_trgt_rchd_time_AC1_AC4;
  TPanel* Panel_NSOLL_A_str;
  TPanel* Panel_NSOLL_A_dat;
  TPanel* Panel_NSOLL_B_str;
  TPanel* Panel_NSOLL_B_dat;
  TPanel* Panel_MOMRED_str;
  TPanel* Panel_MOMRED_dat;
  TPanel* Panel_NIST_A_str;
  TPanel* Panel_NIST_A_dat;
  TPanel* Panel_NIST_B_str;
  TPanel* Panel_NIST_B_dat;
  TPanel* Panel_MELDW_str;
  TPanel* Panel_MELDW_dat;
  // Telegram-120 tab.
  TGroupBox* GroupBox_rif_custom;
  TFlowPanel* FlowPanel_prf_vel_rif_speed_custom;
  TGroupBox* GroupBox_rampe_custom;
  TFlowPanel* FlowPanel_prf_vel_accel_custom;
  TFlowPanel* FlowPanel_prf_vel_decel_custom;
  TGroupBox* GroupBox_set_tolerance_vel_rif_SW_bit8_custom;
  TFlowPanel* FlowPanel_prf_vel_velocity_window_custom;
  TFlowPanel* FlowPanel_prf_vel_velocity_window_time_custom;
  TGroupBox* GroupBox_set_vel_rif_reached_or_exceeded_SW_bit10_custom;
  TFlowPanel* FlowPanel_vel_trgt_rchd_thrsld_custom;
  TFlowPanel* FlowPanel_vel_trgt_rchd_time_custom;
  TPanel* Panel_velocity_actual_value_str;
  TPanel* Panel_velocity_actual_value_dat;
  Vc2OnOffCheck* EnableRamps = nullptr;
  // The editors of each tab (the AC1-AC4 tab's first).
  std::vector<PageEditor*> AcEditors;
  std::vector<PageEditor*> CustomEditors;

  void CreateEditors() override;
  void TextsPage() override;
  void AfterTexts() override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;
  void TabSheet_velocity_AC1_AC4Show(TObject* sender);
  void TabSheet_velocity_customShow(TObject* sender);
};

PAGE_UNIT_DECLARE(Vc2frm_PrfNet_Vel_Mode)
namespace Vc2frm_PrfNet_Vel_Mode {
PageUnit& Unit();
}  // namespace Vc2frm_PrfNet_Vel_Mode
