// The Modbus gearbox pages ("Asse Elettrico" with "Aggancio" and "Sgancio",
// under "Tipo Controllo", "ModBus", "Ethernet-IP" and "Profidrive"): the
// Modbus configuration of the gearbox family (vc2/pages/position/Vc2GearboxPages.h),
// the gearbox page with the position-reached window, the disengage page
// with the flag word of 1664 in hexadecimal.
#pragma once
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2GearboxPages.h"

using TVC2Frame_mdb_gearbox = TVC2GearboxFrameOf<TVC2GearboxFrame, GearboxBus::Modbus>;
using TVC2Frame_mdb_gearbox_aggc = TVC2GearboxFrameOf<TVC2GearboxEngageFrame, GearboxBus::Modbus>;
using TVC2Frame_mdb_gearbox_sgnc = TVC2GearboxFrameOf<TVC2GearboxDisengageFrame, GearboxBus::Modbus>;

PAGE_UNIT_ACCESS(Vc2frm_mdb_gearbox, TVC2Frame_mdb_gearbox, VC2Frame_mdb_gearbox)
PAGE_UNIT_ACCESS(Vc2frm_mdb_gearbox_aggc, TVC2Frame_mdb_gearbox_aggc, VC2Frame_mdb_gearbox_aggc)
PAGE_UNIT_ACCESS(Vc2frm_mdb_gearbox_sgnc, TVC2Frame_mdb_gearbox_sgnc, VC2Frame_mdb_gearbox_sgnc)
