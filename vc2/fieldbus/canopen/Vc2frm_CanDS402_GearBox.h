// The CiA 402 gearbox pages ("CanOpen CiA402" > "Asse Elettrico" with
// "Aggancio" and "Sgancio", for drives commanded over CANopen or
// EtherCAT): the CiA 402 configuration of the gearbox family
// (vc2/pages/Vc2GearboxPages.h), with the position actual value (6064h)
// and the following error (60F4h) on the gearbox page, no position-reached
// window and no flag-word panel.
#pragma once
#include "vc2/pages/Vc2GearboxPages.h"
#include "vc2/pages/Vc2PageUnits.h"

using TVC2Frame_CanDS402_GearBox = TVC2GearboxFrameOf<TVC2GearboxFrame, GearboxBus::Cia402>;
using TVC2Frame_CanDS402_GearBox_aggc = TVC2GearboxFrameOf<TVC2GearboxEngageFrame, GearboxBus::Cia402>;
using TVC2Frame_CanDS402_GearBox_sgnc = TVC2GearboxFrameOf<TVC2GearboxDisengageFrame, GearboxBus::Cia402>;

namespace Vc2frm_CanDS402_GearBox {
PageUnit& Unit();
}
namespace Vc2frm_CanDS402_GearBox_aggc {
PageUnit& Unit();
}
namespace Vc2frm_CanDS402_GearBox_sgnc {
PageUnit& Unit();
}
inline TVC2Frame_CanDS402_GearBox* VC2Frame_CanDS402_GearBox(uint8_t view) {
  return PageInstance<TVC2Frame_CanDS402_GearBox>(Vc2frm_CanDS402_GearBox::Unit(), view);
}
inline TVC2Frame_CanDS402_GearBox_aggc* VC2Frame_CanDS402_GearBox_aggc(uint8_t view) {
  return PageInstance<TVC2Frame_CanDS402_GearBox_aggc>(Vc2frm_CanDS402_GearBox_aggc::Unit(), view);
}
inline TVC2Frame_CanDS402_GearBox_sgnc* VC2Frame_CanDS402_GearBox_sgnc(uint8_t view) {
  return PageInstance<TVC2Frame_CanDS402_GearBox_sgnc>(Vc2frm_CanDS402_GearBox_sgnc::Unit(), view);
}
