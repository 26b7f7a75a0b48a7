#include "vc2/fieldbus/canopen/Vc2frm_CanDS301_PDO_Map.h"

namespace {

Vc2WatchList MakeList(bool transmit, unsigned k) {
  return CiA301PdoList(kVc2PageLine, Vc2PdoPlacesOf(transmit, k), transmit);
}

Vc2WatchList g_rpdo[4] = {MakeList(false, 0), MakeList(false, 1), MakeList(false, 2), MakeList(false, 3)};
Vc2WatchList g_tpdo[4] = {MakeList(true, 0), MakeList(true, 1), MakeList(true, 2), MakeList(true, 3)};

PageUnit g_rpdoUnit{"Vc2frm_CanDS301_RPDO_Map",
                       MakePageFrame<TVC2Frame_CanDS301_RPDO_Map>,
                       {&g_rpdo[0], &g_rpdo[1], &g_rpdo[2], &g_rpdo[3]}};
PageUnit g_tpdoUnit{"Vc2frm_CanDS301_TPDO_Map",
                       MakePageFrame<TVC2Frame_CanDS301_TPDO_Map>,
                       {&g_tpdo[0], &g_tpdo[1], &g_tpdo[2], &g_tpdo[3]}};

PageWatchList* Lists(bool transmit) { return transmit ? g_tpdo : g_rpdo; }

}  // namespace

Vc2PdoPlaces Vc2PdoPlacesOf(bool transmit, unsigned k) {
  k &= 3;
  Vc2PdoPlaces p{};
  if (transmit) {
    p.CobId = Vc2Fields::kCobID_6704.offset + 12 * k;
    p.Inhibit = Vc2Fields::kInhibitTime_6708.offset + 12 * k;
    p.Event = Vc2Fields::kEventTimer_6710.offset + 12 * k;
    p.Type = Vc2Fields::kTransmissionType_6712.offset + 12 * k;
    p.Entries = Vc2Fields::kPDOList_6752.offset + 36 * k;
    p.Number = Vc2Fields::kPDONumber_6784.offset + 36 * k;
  } else {
    p.CobId = Vc2Fields::kCobID_6528.offset + 8 * k;
    p.Type = Vc2Fields::kTransmissionType_6532.offset + 8 * k;
    p.Entries = Vc2Fields::kPDOList_6560.offset + 36 * k;
    p.Number = Vc2Fields::kPDONumber_6592.offset + 36 * k;
  }
  return p;
}

const CiA301PdoLine kVc2CiA301PdoLine{&kVc2PageLine, &kVc2CiA301Line, &Vc2PdoPlacesOf, &Lists, &Vc2CiA301Bus};

namespace Vc2frm_CanDS301_RPDO_Map {
PageWatchList& List(unsigned k) { return g_rpdo[k & 3]; }
}  // namespace Vc2frm_CanDS301_RPDO_Map
namespace Vc2frm_CanDS301_TPDO_Map {
PageWatchList& List(unsigned k) { return g_tpdo[k & 3]; }
}  // namespace Vc2frm_CanDS301_TPDO_Map

PAGE_UNIT_CALLBACKS(Vc2frm_CanDS301_RPDO_Map, g_rpdoUnit)
PAGE_UNIT_CALLBACKS(Vc2frm_CanDS301_TPDO_Map, g_tpdoUnit)
