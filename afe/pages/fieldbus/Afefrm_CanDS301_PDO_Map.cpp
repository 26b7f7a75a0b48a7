/*
 * Lays the shared PDO mapping pages over the AFE's eight PDO records, four for each direction.
 * AfePdoPlacesOf turns a direction and a PDO number into image offsets; MakeList builds the watch
 * lists from them, and kAfeCiA301PdoLine hands the same function and the same lists to the page
 * frames. A change of record layout therefore belongs in AfePdoPlacesOf alone.
 */
#include "afe/pages/fieldbus/Afefrm_CanDS301_PDO_Map.h"

namespace {

using namespace AfeFields;

PageWatchList MakeList(bool transmit, unsigned k) {
  return CiA301PdoList(kAfePageLine, AfePdoPlacesOf(transmit, k), transmit);
}

PageWatchList g_rpdo[4] = {MakeList(false, 0), MakeList(false, 1), MakeList(false, 2), MakeList(false, 3)};
PageWatchList g_tpdo[4] = {MakeList(true, 0), MakeList(true, 1), MakeList(true, 2), MakeList(true, 3)};

AfePageUnit g_rpdoUnit{"Afefrm_CanDS301_RPDO_Map",
                       MakePageFrame<TAfeFrame_CanDS301_RPDO_Map>,
                       {&g_rpdo[0], &g_rpdo[1], &g_rpdo[2], &g_rpdo[3]}};
AfePageUnit g_tpdoUnit{"Afefrm_CanDS301_TPDO_Map",
                       MakePageFrame<TAfeFrame_CanDS301_TPDO_Map>,
                       {&g_tpdo[0], &g_tpdo[1], &g_tpdo[2], &g_tpdo[3]}};

PageWatchList* Lists(bool transmit) { return transmit ? g_tpdo : g_rpdo; }

}  // namespace

CiA301PdoPlaces AfePdoPlacesOf(bool transmit, unsigned k) {
  // Wraps the number to 0..3, so 4 gives the places of PDO 0 and not an offset past the records.
  k &= 3;
  CiA301PdoPlaces p{};
  if (transmit) {
    // Transmit records are 12 bytes apart: for k = 2 the COB-ID is at 2448 + 24 = 2472.
    p.CobId = kCobID_2448.offset + 12 * k;
    p.Inhibit = kInhibitTime_2452.offset + 12 * k;
    p.Event = kEventTimer_2454.offset + 12 * k;
    p.Type = kTransmissionType_2456.offset + 12 * k;
    p.Entries = kPDOMappingEntry1_2496.offset + 36 * k;
    p.Number = k1stTransmitPDOMapping.offset + 36 * k;
  } else {
    // Receive records are 8 bytes apart and set no Inhibit or Event place.
    p.CobId = kCobID_2272.offset + 8 * k;
    p.Type = kTransmissionType_2276.offset + 8 * k;
    p.Entries = kPDOMappingEntry1_2304.offset + 36 * k;
    p.Number = k1stReceivePDOMapping.offset + 36 * k;
  }
  return p;
}

const CiA301PdoLine kAfeCiA301PdoLine{&kAfePageLine, &kAfeCiA301Line, &AfePdoPlacesOf, &Lists, &AfeCiA301Bus};

namespace Afefrm_CanDS301_RPDO_Map {
PageWatchList& List(unsigned k) { return g_rpdo[k & 3]; }
}  // namespace Afefrm_CanDS301_RPDO_Map
namespace Afefrm_CanDS301_TPDO_Map {
PageWatchList& List(unsigned k) { return g_tpdo[k & 3]; }
}  // namespace Afefrm_CanDS301_TPDO_Map

AFE_PAGE_CALLBACKS(Afefrm_CanDS301_RPDO_Map, g_rpdoUnit)
AFE_PAGE_CALLBACKS(Afefrm_CanDS301_TPDO_Map, g_tpdoUnit)
