// The page units of the VC1 page tree and their six page callbacks.
//
// Every page unit keeps its callbacks in a namespace named after the unit
// (VC1Frm_ and the page name of its frame class: TVC1Frame_limiti ->
// VC1Frm_limiti):
//
//   namespace VC1Frm_limiti {
//   void PageCreate(uint8_t view, TWinControl* host);
//   uint8_t PageDestroy(uint8_t view);
//   void PageLoad(uint8_t view);
//   void PageTexts(uint8_t view);
//   void PageState(uint16_t rights);
//   void PageSize(uint8_t view, PageSizeInfo* info);
//   }
//
// The page table (vc1/tree/Vc1PageTree.cpp) takes the callbacks from here
// with VC1_PAGE_FNS(unit). A unit not built yet is a STUB: Vc1PageStubs.cpp
// supplies its callbacks (a page that shows its caption). Building a page
// is then one line here: STUB(VC1Frm_limiti) becomes BUILT(VC1Frm_limiti),
// and the unit defines the six functions itself (in a library the tree
// library links; see vc1/CMakeLists.txt).
#pragma once
#include <cstdint>

#include "core/PageNode.h"
#include "pages/PageUnitDecl.h"

class TWinControl;

// clang-format off
#define VC1_PAGE_UNITS(BUILT, STUB)                                                              \
  /* root list */                                                                                \
  BUILT(VC1Frm_field_bus) \
  BUILT(VC1Frm_motore) \
  BUILT(VC1Frm_mot_feedback) \
  BUILT(VC1Frm_setup_avanzato) \
  BUILT(VC1Frm_mem_alarm) \
  BUILT(VC1Frm_pid_vel) \
  BUILT(VC1Frm_pid_cor) \
  BUILT(VC1Frm_pid_pos) \
  BUILT(VC1Frm_modo_allarmi) BUILT(VC1Frm_limiti) \
  BUILT(VC1Frm_filtro_notch) \
  BUILT(VC1Frm_FPB_iq) \
  BUILT(VC1Frm_output) \
  BUILT(VC1Frm_resistenza_fren) \
  /* I/O control */                                                                              \
  BUILT(VC1Frm_inout_control) BUILT(VC1Frm_mdb_input) BUILT(VC1Frm_mdb_factor) \
  BUILT(VC1Frm_input_flt) \
  BUILT(VC1Frm_mdb_pos_ctrl) BUILT(VC1Frm_mdb_speed_main) BUILT(VC1Frm_mdb_speed_aux)              \
  BUILT(VC1Frm_mdb_speed_rampe) BUILT(VC1Frm_mdb_torque) BUILT(VC1Frm_mdb_gearbox)                  \
  BUILT(VC1Frm_mdb_gearbox_aggc) BUILT(VC1Frm_mdb_gearbox_sgnc)                                    \
  /* Modbus */                                                                                   \
  BUILT(VC1Frm_mdb_stm) BUILT(VC1Frm_mdb_ctrl) BUILT(VC1Frm_mdb_control) BUILT(VC1Frm_mdb_ctrl_var)  \
  BUILT(VC1Frm_mdb_pos) BUILT(VC1Frm_mdb_pos_par) BUILT(VC1Frm_mdb_pos_jog) BUILT(VC1Frm_mdb_pos_hp) \
  BUILT(VC1Frm_mdb_pos_in1_tac)                                                                   \
  /* CANopen CiA 301 */                                                                          \
  BUILT(VC1Frm_CanDS301) BUILT(VC1Frm_CanDS301_Dat_Com) BUILT(VC1Frm_CanDS301_Emerg_Store)          \
  BUILT(VC1Frm_CanDS301_RPDO_Map) BUILT(VC1Frm_CanDS301_TPDO_Map)                                  \
  /* CANopen CiA 402 */                                                                          \
  BUILT(VC1Frm_CanDS402_stm) BUILT(VC1Frm_CanDS402_Ctrl) BUILT(VC1Frm_CanDS402_Factor)              \
  BUILT(VC1Frm_CanDS402_Ctrl_Var) BUILT(VC1Frm_CanDS402_Pos_Crtl) BUILT(VC1Frm_CanDS402_input)      \
  BUILT(VC1Frm_CanDS402_Position) BUILT(VC1Frm_CanDS402_Pos_In1_Tac) BUILT(VC1Frm_CanDS402_Homing)  \
  BUILT(VC1Frm_CanDS402_Profile_Vel) BUILT(VC1Frm_CanDS402_Velocity_Mode) BUILT(VC1Frm_CanDS402_Interp) \
  BUILT(VC1Frm_CanDS402_Torque) BUILT(VC1Frm_CanDS402_GearBox) BUILT(VC1Frm_CanDS402_GearBox_aggc)  \
  BUILT(VC1Frm_CanDS402_GearBox_sgnc)                                                             \
  /* service pages */                                                                            \
  BUILT(VC1Frm_fan_ctrl) \
  BUILT(VC1Frm_taglia_drive) \
  BUILT(VC1Frm_test_I2t) \
  BUILT(VC1Frm_soglie_tensione)
// clang-format on

VC1_PAGE_UNITS(PAGE_UNIT_DECLARE, PAGE_UNIT_DECLARE)

// The six callbacks of a unit in PageNode slot order.
#define VC1_PAGE_FNS(unit) PAGE_UNIT_FNS(unit)

// Stub pages: the instance a stub shows in a view (null when none), for
// tests and for the block-detail window.
TWinControl* Vc1StubPageInstance(const char* unit, uint8_t view);
// The caption a stub page shows in a view ("" without an instance).
const wchar_t* Vc1StubPageCaption(const char* unit, uint8_t view);
// How many stub units exist.
unsigned Vc1StubPageCount();
