// The Modbus gearbox pages ("Asse Elettrico" with "Aggancio" and "Sgancio",
// under "Tipo Controllo", "ModBus", "Ethernet-IP" and "Profidrive"): the
// Modbus configuration of the gearbox family (vc2/pages/Vc2GearboxPages.h),
// the gearbox page with the position-reached window, the disengage page
// with the flag word of 1664 in hexadecimal.
#pragma once
#include "vc2/pages/Vc2GearboxPages.h"
#include "vc2/pages/Vc2PageUnits.h"

using TVC2Frame_mdb_gearbox = TVC2GearboxFrameOf<TVC2GearboxFrame, GearboxBus::Modbus>;
using TVC2Frame_mdb_gearbox_aggc = TVC2GearboxFrameOf<TVC2GearboxEngageFrame, GearboxBus::Modbus>;
using TVC2Frame_mdb_gearbox_sgnc = TVC2GearboxFrameOf<TVC2GearboxDisengageFrame, GearboxBus::Modbus>;

namespace Vc2frm_mdb_gearbox {
PageUnit& Unit();
}
namespace Vc2frm_mdb_gearbox_aggc {
PageUnit& Unit();
}
namespace Vc2frm_mdb_gearbox_sgnc {
PageUnit& Unit();
}
inline TVC2Frame_mdb_gearbox* VC2Frame_mdb_gearbox(uint8_t view) {
  return PageInstance<TVC2Frame_mdb_gearbox>(Vc2frm_mdb_gearbox::Unit(), view);
}
inline TVC2Frame_mdb_gearbox_aggc* VC2Frame_mdb_gearbox_aggc(uint8_t view) {
  return PageInstance<TVC2Frame_mdb_gearbox_aggc>(Vc2frm_mdb_gearbox_aggc::Unit(), view);
}
inline TVC2Frame_mdb_gearbox_sgnc* VC2Frame_mdb_gearbox_sgnc(uint8_t view) {
  return PageInstance<TVC2Frame_mdb_gearbox_sgnc>(Vc2frm_mdb_gearbox_sgnc::Unit(), view);
}
