// PDO mapping pages of the VC2 line ("RPDO Map" and "TPDO Map" under the
// CiA 301 node of the CANopen and EtherCAT trees): the lines' PDO pages
// (pages/CiA301PdoMapPage.h) on the VC2 image's PDO records.
#pragma once
#include "pages/CiA301PdoMapPage.h"
#include "vc2/fieldbus/canopen/Vc2CiA301Cells.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

using Vc2PdoPlaces = CiA301PdoPlaces;
Vc2PdoPlaces Vc2PdoPlacesOf(bool transmit, unsigned k);
extern const CiA301PdoOffsets kVc2PdoOffsets;
extern const CiA301PdoLine kVc2CiA301PdoLine;

using TVC2Frame_CanDS301_PDO_Map = TCiA301PdoMapFrame;

using TVC2Frame_CanDS301_RPDO_Map = TCiA301PdoMapPageOf<false, kVc2CiA301PdoLine>;
using TVC2Frame_CanDS301_TPDO_Map = TCiA301PdoMapPageOf<true, kVc2CiA301PdoLine>;

CIA301_PDO_MAP_UNIT(Vc2frm_CanDS301_RPDO_Map, VC2Frame_CanDS301_RPDO_Map)
CIA301_PDO_MAP_UNIT(Vc2frm_CanDS301_TPDO_Map, VC2Frame_CanDS301_TPDO_Map)
