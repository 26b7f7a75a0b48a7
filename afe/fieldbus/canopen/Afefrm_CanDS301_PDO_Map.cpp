/*
 * Sets up the receive and transmit PDO mapping pages from one table of AFE field offsets. The
 * shared page templates work through kAfeCiA301PdoLine, and g_units holds both page units with
 * their lists.
 */
#include "afe/fieldbus/canopen/Afefrm_CanDS301_PDO_Map.h"

namespace {
// Declared ahead to break a circle: the line needs the address of this function, whose body needs
// g_units, which is itself built from the line.
PageWatchList* Lists(bool transmit);
}  // namespace

const CiA301PdoOffsets kAfePdoOffsets{
    AfeFields::kCobID_2272.offset,          AfeFields::kTransmissionType_2276.offset,
    AfeFields::kPDOMappingEntry1_2304.offset, AfeFields::k1stReceivePDOMapping.offset,
    AfeFields::kCobID_2448.offset,          AfeFields::kInhibitTime_2452.offset,
    AfeFields::kEventTimer_2454.offset,     AfeFields::kTransmissionType_2456.offset,
    AfeFields::kPDOMappingEntry1_2496.offset, AfeFields::k1stTransmitPDOMapping.offset};

const CiA301PdoLine kAfeCiA301PdoLine{&kAfePageLine, &kAfeCiA301Line, &kAfePdoOffsets, &Lists, &AfeCiA301Bus};

namespace {

CiA301PdoUnits g_units{kAfeCiA301PdoLine, "Afefrm_CanDS301_RPDO_Map", MakePageFrame<TAfeFrame_CanDS301_RPDO_Map>,
                       "Afefrm_CanDS301_TPDO_Map", MakePageFrame<TAfeFrame_CanDS301_TPDO_Map>};

PageWatchList* Lists(bool transmit) { return g_units.Lists(transmit); }

}  // namespace

CiA301PdoPlaces AfePdoPlacesOf(bool transmit, unsigned k) { return CiA301PdoPlacesOf(kAfePdoOffsets, transmit, k); }

CIA301_PDO_MAP_CALLBACKS(Afefrm_CanDS301_RPDO_Map, Afefrm_CanDS301_TPDO_Map, g_units)
