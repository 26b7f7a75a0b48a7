// The page units of the AFE page tree and their six page callbacks.
//
// Every unit keeps its callbacks in a namespace named after the unit
// (Afefrm_ and the page name of its frame class: TAfeFrame_resistenza_fren
// -> Afefrm_resistenza_fren; TAfeFrame_pid_reg -> Afefrm_pidreg). A unit not
// built yet is a STUB: AfePageStubs.cpp supplies its callbacks (a page that
// shows its caption); building a page turns its STUB into BUILT here and the
// unit defines the six functions itself.
#pragma once
#include <cstdint>

#include "core/PageNode.h"
#include "pages/PageUnitDecl.h"

class TWinControl;

// clang-format off
#define AFE_PAGE_UNITS(BUILT, STUB)                                                                  \
  BUILT(Afefrm_field_bus) BUILT(Afefrm_CrtlAfe) BUILT(Afefrm_pidreg) BUILT(Afefrm_PidRegTheta)          \
  BUILT(Afefrm_AfeAlarm) BUILT(Afefrm_modo_allarmi) BUILT(Afefrm_FiltriAttivi)                          \
  BUILT(Afefrm_resistenza_fren) BUILT(Afefrm_setup_avanzato) BUILT(Afefrm_mem_alarm) BUILT(Afefrm_output) \
  BUILT(Afefrm_taglia_power) BUILT(Afefrm_test_I2t) BUILT(Afefrm_soglie_tensione)                       \
  BUILT(Afefrm_inout_input) BUILT(Afefrm_input_flt) BUILT(Afefrm_mdb_CwSw) BUILT(Afefrm_mdb_input)       \
  BUILT(Afefrm_CanDS301) BUILT(Afefrm_CanDS301_Dat_Com) BUILT(Afefrm_CanDS301_Emerg_Store)              \
  BUILT(Afefrm_CanDS301_RPDO_Map) BUILT(Afefrm_CanDS301_TPDO_Map) BUILT(Afefrm_bus_input) BUILT(Afefrm_CwSw) \
  BUILT(Afefrm_Ecat_bus) BUILT(Afefrm_Ecat_DC_Sync) BUILT(Afefrm_Ecat_WatchDog) BUILT(Afefrm_Ecat_SyncManager) \
  BUILT(Afefrm_CanDS301_ECat_SyncMan_PDO) BUILT(Afefrm_CanDS301_ECat_SMSyncro)                        \
  BUILT(Afefrm_PrfNet_ComDat) BUILT(Afefrm_PrfNet_IM) BUILT(Afefrm_PrfNet_DU_Ident)                     \
  BUILT(Afefrm_PrfNet_DO_Ident) BUILT(Afefrm_PrfNet_AccServ) BUILT(Afefrm_PrfNet_MapActive)             \
  BUILT(Afefrm_PrfNet_MapCustom) BUILT(Afefrm_PrfBus_DU_Ident) BUILT(Afefrm_EIP_Identity)               \
  BUILT(Afefrm_Eip_MapActive) BUILT(Afefrm_EIP_MapCustom) BUILT(Afefrm_ParList) BUILT(Afefrm_out_analog)
// clang-format on

AFE_PAGE_UNITS(PAGE_UNIT_DECLARE, PAGE_UNIT_DECLARE)

// The six callbacks of a unit in PageNode slot order.
#define AFE_PAGE_FNS(unit) PAGE_UNIT_FNS(unit)

// Stub pages: the instance a stub shows in a view (null when none) and the
// caption it shows ("" without an instance), for tests.
TWinControl* AfeStubPageInstance(const char* unit, uint8_t view);
const wchar_t* AfeStubPageCaption(const char* unit, uint8_t view);
