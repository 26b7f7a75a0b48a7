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
extern const CiA301PdoLine kVc2CiA301PdoLine;

using TVC2Frame_CanDS301_PDO_Map = TCiA301PdoMapFrame;

class TVC2Frame_CanDS301_RPDO_Map : public TCiA301PdoMapFrame {
 public:
  TVC2Frame_CanDS301_RPDO_Map(TComponent* owner, uint8_t view)
      : TCiA301PdoMapFrame(owner, view, false, kVc2CiA301PdoLine) {}
};
class TVC2Frame_CanDS301_TPDO_Map : public TCiA301PdoMapFrame {
 public:
  TVC2Frame_CanDS301_TPDO_Map(TComponent* owner, uint8_t view)
      : TCiA301PdoMapFrame(owner, view, true, kVc2CiA301PdoLine) {}
};

namespace Vc2frm_CanDS301_RPDO_Map {
PageUnit& Unit();
PageWatchList& List(unsigned k);
}  // namespace Vc2frm_CanDS301_RPDO_Map
namespace Vc2frm_CanDS301_TPDO_Map {
PageUnit& Unit();
PageWatchList& List(unsigned k);
}  // namespace Vc2frm_CanDS301_TPDO_Map
inline TVC2Frame_CanDS301_PDO_Map* VC2Frame_CanDS301_RPDO_Map(uint8_t view) {
  return PageInstance<TVC2Frame_CanDS301_PDO_Map>(Vc2frm_CanDS301_RPDO_Map::Unit(), view);
}
inline TVC2Frame_CanDS301_PDO_Map* VC2Frame_CanDS301_TPDO_Map(uint8_t view) {
  return PageInstance<TVC2Frame_CanDS301_PDO_Map>(Vc2frm_CanDS301_TPDO_Map::Unit(), view);
}
