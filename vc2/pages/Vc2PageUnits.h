// The page units of the VC2 page trees and their six page callbacks.
//
// Every page unit keeps its callbacks in a namespace named after the unit
// (Vc2frm_ and the page name of its frame class: TVC2Frame_fan_ctrl ->
// Vc2frm_fan_ctrl; TFrame_IP_Drv_Set -> Vc2frm_IP_Drv_Set;
// TDrvFrame_Eip_MapActive -> Vc2frm_Eip_MapActive):
//
//   namespace Vc2frm_fan_ctrl {
//   void PageCreate(uint8_t view, TWinControl* host);
//   uint8_t PageDestroy(uint8_t view);
//   void PageLoad(uint8_t view);
//   void PageTexts(uint8_t view);
//   void PageState(uint16_t rights);
//   void PageSize(uint8_t view, PageSizeInfo* info);
//   }
//
// The page tables (vc2/tree/Vc2PageTree.cpp) take the callbacks from here with
// VC2_PAGE_FNS(unit). A unit not built yet is a STUB: Vc2PageStubs.cpp
// supplies its callbacks (a page that shows its caption). Building a page
// is then one line here: STUB(Vc2frm_fan_ctrl) becomes
// BUILT(Vc2frm_fan_ctrl), and the unit defines the six functions itself
// (in any library the tree library links; see vc2/CMakeLists.txt).
#pragma once
#include <cstdint>

#include "core/PageNode.h"
#include "pages/PageUnitDecl.h"

class TWinControl;

// clang-format off
#define VC2_PAGE_UNITS(BUILT, STUB)                                                            \
  /* main list */                                                                              \
  BUILT(Vc2frm_field_bus) BUILT(Vc2frm_IP_Drv_Set)                                              \
  BUILT(Vc2frm_motore) BUILT(Vc2frm_mot_feedback) BUILT(Vc2frm_ObserverPos) BUILT(Vc2frm_MotTemp) \
  BUILT(Vc2frm_setup_avanzato) BUILT(Vc2frm_pid_vel) BUILT(Vc2frm_pid_cor) BUILT(Vc2frm_pid_flux)  \
  BUILT(Vc2frm_pid_pos) BUILT(Vc2frm_mem_alarm) BUILT(Vc2frm_modo_allarmi) BUILT(Vc2frm_limiti)    \
  BUILT(Vc2frm_filtro_notch) BUILT(Vc2frm_FPB_iq) BUILT(Vc2frm_output) BUILT(Vc2frm_data_var)      \
  BUILT(Vc2frm_taglia_drive) BUILT(Vc2frm_test_I2t) BUILT(Vc2frm_soglie_tensione)                 \
  BUILT(Vc2frm_fan_ctrl) BUILT(Vc2frm_Setting_psw)                                              \
  /* model pages */                                                                            \
  BUILT(Vc2frm_EthernetSet) BUILT(Vc2frm_resistenza_fren) BUILT(Vc2frm_out_analog)               \
  /* machine functions */                                                                      \
  BUILT(Vc2frm_press) BUILT(Vc2frm_press_set) BUILT(Vc2frm_press_limit) BUILT(Vc2frm_press_alarm)  \
  BUILT(Vc2frm_press_pid) BUILT(Vc2frm_press_ramp) BUILT(Vc2frm_press_out)                        \
  BUILT(Vc2frm_Winder) BUILT(Vc2frm_Winder_CtrlRemote) BUILT(Vc2frm_Winder_AvvolgSet)             \
  BUILT(Vc2frm_Winder_EncoderLinea) BUILT(Vc2frm_Winder_AlarmMode) BUILT(Vc2frm_Winder_PID)       \
  BUILT(Vc2frm_Winder_AlarmRemote) BUILT(Vc2frm_Zettatura) BUILT(Vc2frm_Zet_Setting)            \
  BUILT(Vc2frm_Zet_HomePos) BUILT(Vc2frm_pistone) BUILT(Vc2frm_pistone_pos_iomdb)                 \
  BUILT(Vc2frm_pistone_pos_ecat) BUILT(Vc2frm_pistone_PidLim) BUILT(Vc2frm_pistone_alarm)         \
  /* I/O and Modbus */                                                                         \
  BUILT(Vc2frm_input_flt) BUILT(Vc2frm_Input_Analog) BUILT(Vc2frm_inout_control)                 \
  BUILT(Vc2frm_inout_input) BUILT(Vc2frm_mdb_ctrl_var) BUILT(Vc2frm_mdb_factor)                  \
  BUILT(Vc2frm_mdb_pos_ctrl) BUILT(Vc2frm_mdb_pos) BUILT(Vc2frm_mdb_pos_par) BUILT(Vc2frm_mdb_pos_hp) \
  BUILT(Vc2frm_mdb_jog_DgAn) BUILT(Vc2frm_mdb_jog_Dg) BUILT(Vc2frm_pos_modulo) BUILT(Vc2frm_mdb_pos_tac) \
  BUILT(Vc2frm_mdb_speed_main) BUILT(Vc2frm_mdb_speed_aux) BUILT(Vc2frm_mdb_speed_rampe)          \
  BUILT(Vc2frm_mdb_gearbox) BUILT(Vc2frm_mdb_gearbox_aggc) BUILT(Vc2frm_mdb_gearbox_sgnc)         \
  BUILT(Vc2frm_mdb_torque) BUILT(Vc2frm_mdb_cam) BUILT(Vc2frm_mdb_cam_set) BUILT(Vc2frm_mdb_cam_agg) \
  BUILT(Vc2frm_mdb_cam_sga) BUILT(Vc2frm_mdb_stm) BUILT(Vc2frm_mdb_ctrl) BUILT(Vc2frm_mdb_control)  \
  BUILT(Vc2frm_mdb_input)                                                                      \
  /* CANopen and EtherCAT */                                                                   \
  BUILT(Vc2frm_CanDS301) BUILT(Vc2frm_CanDS301_Dat_Com) BUILT(Vc2frm_CanDS301_Emerg_Store)        \
  BUILT(Vc2frm_AlarmBits) BUILT(Vc2frm_CanDS301_RPDO_Map) BUILT(Vc2frm_CanDS301_TPDO_Map)         \
  BUILT(Vc2frm_CanDS301_ECat_SyncMan_PDO) BUILT(Vc2frm_CanDS301_ECat_SMSyncro)                 \
  BUILT(Vc2frm_CanDS402_stm) BUILT(Vc2frm_CanDS402_Ctrl) BUILT(Vc2frm_CanDS402_Factor)           \
  BUILT(Vc2frm_CanDS402_Ctrl_Var) BUILT(Vc2frm_CanDS402_Pos_Crtl) BUILT(Vc2frm_CanDS402_input)    \
  BUILT(Vc2frm_CanDS402_TouchProbe) BUILT(Vc2frm_CanDS402_Position) BUILT(Vc2frm_CanDS402_modulo) \
  BUILT(Vc2frm_CanDS402_Pos_Inx_Tac) BUILT(Vc2frm_CanDS402_Homing) BUILT(Vc2frm_CanDS402_Profile_Vel) \
  BUILT(Vc2frm_CtrlVelTiro) BUILT(Vc2frm_CanDS402_Velocity_Mode) BUILT(Vc2frm_CanDS402_Interp)    \
  BUILT(Vc2frm_CanDS402_Torque) BUILT(Vc2frm_CanDS402_GearBox) BUILT(Vc2frm_CanDS402_GearBox_aggc) \
  BUILT(Vc2frm_CanDS402_GearBox_sgnc) BUILT(Vc2frm_Can_jog)                                      \
  BUILT(Vc2frm_Ecat_bus) BUILT(Vc2frm_Ecat_DC_Sync) BUILT(Vc2frm_Ecat_WatchDog)                   \
  BUILT(Vc2frm_Ecat_SyncManager)                                                                \
  /* Profinet, Profibus, PROFIdrive */                                                         \
  BUILT(Vc2frm_PrfNet_ComDat) BUILT(Vc2frm_PrfNet_IM) BUILT(Vc2frm_PrfNet_DU_Ident)               \
  BUILT(Vc2frm_PrfNet_DO_Ident) BUILT(Vc2frm_PrfNet_AccServ) BUILT(Vc2frm_PrfNet_stm)             \
  BUILT(Vc2frm_PrfNet_Ctrl) BUILT(Vc2frm_PrfNet_Ctrl_Var) BUILT(Vc2frm_PrfNet_MapActive)        \
  BUILT(Vc2frm_PrfNet_MapCustom) BUILT(Vc2frm_PrfNet_MapExtend) BUILT(Vc2frm_PrfDrv_FaultBuf)   \
  BUILT(Vc2frm_PrfDrv_factor) BUILT(Vc2frm_PrfNet_input) BUILT(Vc2frm_PrfDrv_PosFdBInter_stm)     \
  BUILT(Vc2frm_PrfDrv_Sensor_Ctrl) BUILT(Vc2frm_PrfDrv_SensorFormat) BUILT(Vc2frm_PrfDrv_TouchProbe) \
  BUILT(Vc2frm_PrfNet_Vel_Mode) BUILT(Vc2frm_PrfNet_Pos) BUILT(Vc2frm_PrfNet_Pos_Crtl)            \
  BUILT(Vc2frm_PrfNet_Pos_Inx_Tac) BUILT(Vc2frm_PrfDrv_jog)                                      \
  BUILT(Vc2frm_PrfBus_DU_Ident) BUILT(Vc2frm_PrfBus_stm) BUILT(Vc2frm_PrfBus_Ctrl)                \
  BUILT(Vc2frm_PrfBus_Ctrl_Var) BUILT(Vc2frm_PrfBus_Media) BUILT(Vc2frm_PrfBus_input)            \
  BUILT(Vc2frm_PrfBus_Vel_Digit) BUILT(Vc2frm_PrfBus_Vel_Analog) BUILT(Vc2frm_PrfBus_Pos)         \
  BUILT(Vc2frm_PrfBus_Pos_Crtl) BUILT(Vc2frm_PrfBus_Pos_Inx_Tac) BUILT(Vc2frm_PrfBus_Torque)      \
  /* EtherNet/IP */                                                                            \
  BUILT(Vc2frm_EIP_Identity) BUILT(Vc2frm_EIP_Ctrl) BUILT(Vc2frm_Eip_MapActive)                   \
  BUILT(Vc2frm_EIP_MapCustom) BUILT(Vc2frm_EIP_input) BUILT(Vc2frm_EIP_Position)                  \
  BUILT(Vc2frm_EIP_Speed_main)
// clang-format on

VC2_PAGE_UNITS(PAGE_UNIT_DECLARE, PAGE_UNIT_DECLARE)

// The six callbacks of a unit in PageNode slot order.
#define VC2_PAGE_FNS(unit) PAGE_UNIT_FNS(unit)

// Stub pages: the instance a stub shows in a view (null when none), for
// tests and for the block-detail window.
TWinControl* Vc2StubPageInstance(const char* unit, uint8_t view);
// The caption a stub page shows in a view ("" without an instance).
const wchar_t* Vc2StubPageCaption(const char* unit, uint8_t view);
// How many stub units exist.
unsigned Vc2StubPageCount();
