// The CiA 402 gearbox pages ("CanOpen CiA402" > "Asse Elettrico" with
// "Aggancio" and "Sgancio", for drives commanded over CANopen or
// EtherCAT): the CiA 402 configuration of the gearbox family
// (vc2/pages/position/Vc2GearboxPages.h), with the position actual value (6064h)
// and the following error (60F4h) on the gearbox page, no position-reached
// window and no flag-word panel.
#pragma once
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2GearboxPages.h"

using TVC2Frame_CanDS402_GearBox = TVC2GearboxFrameOf<TVC2GearboxFrame, GearboxBus::Cia402>;
using TVC2Frame_CanDS402_GearBox_aggc = TVC2GearboxFrameOf<TVC2GearboxEngageFrame, GearboxBus::Cia402>;
using TVC2Frame_CanDS402_GearBox_sgnc = TVC2GearboxFrameOf<TVC2GearboxDisengageFrame, GearboxBus::Cia402>;

PAGE_UNIT_ACCESS(Vc2frm_CanDS402_GearBox, TVC2Frame_CanDS402_GearBox, VC2Frame_CanDS402_GearBox)
PAGE_UNIT_ACCESS(Vc2frm_CanDS402_GearBox_aggc, TVC2Frame_CanDS402_GearBox_aggc, VC2Frame_CanDS402_GearBox_aggc)
PAGE_UNIT_ACCESS(Vc2frm_CanDS402_GearBox_sgnc, TVC2Frame_CanDS402_GearBox_sgnc, VC2Frame_CanDS402_GearBox_sgnc)
