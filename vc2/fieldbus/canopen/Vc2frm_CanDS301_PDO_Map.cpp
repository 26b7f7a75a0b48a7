/*
 * Describes the VC2 line's receive and transmit PDO records to the shared PDO mapping pages: a
 * table of image offsets, a line record pointing to it, and the two page units built from that
 * record.
 */
#include "vc2/fieldbus/canopen/Vc2frm_CanDS301_PDO_Map.h"

namespace {
// Declared ahead because of a cycle: the line record needs this function's address, while the
// function reads g_units, which is built from the line record.
PageWatchList* Lists(bool transmit);
}  // namespace

const CiA301PdoOffsets kVc2PdoOffsets{
    Vc2Fields::kCobID_6528.offset,  Vc2Fields::kTransmissionType_6532.offset, Vc2Fields::kPDOList_6560.offset,
    Vc2Fields::kPDONumber_6592.offset, Vc2Fields::kCobID_6704.offset,        Vc2Fields::kInhibitTime_6708.offset,
    Vc2Fields::kEventTimer_6710.offset, Vc2Fields::kTransmissionType_6712.offset, Vc2Fields::kPDOList_6752.offset,
    Vc2Fields::kPDONumber_6784.offset};

const CiA301PdoLine kVc2CiA301PdoLine{&kVc2PageLine, &kVc2CiA301Line, &kVc2PdoOffsets, &Lists, &Vc2CiA301Bus};

namespace {

CiA301PdoUnits g_units{kVc2CiA301PdoLine, "Vc2frm_CanDS301_RPDO_Map", MakePageFrame<TVC2Frame_CanDS301_RPDO_Map>,
                       "Vc2frm_CanDS301_TPDO_Map", MakePageFrame<TVC2Frame_CanDS301_TPDO_Map>};

PageWatchList* Lists(bool transmit) { return g_units.Lists(transmit); }

}  // namespace

Vc2PdoPlaces Vc2PdoPlacesOf(bool transmit, unsigned k) { return CiA301PdoPlacesOf(kVc2PdoOffsets, transmit, k); }

CIA301_PDO_MAP_CALLBACKS(Vc2frm_CanDS301_RPDO_Map, Vc2frm_CanDS301_TPDO_Map, g_units)
