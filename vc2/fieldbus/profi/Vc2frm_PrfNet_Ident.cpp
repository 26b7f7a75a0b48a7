/*
 * Gathers the drive fields behind the identification pages into one constant table and passes it
 * to a shared macro that defines the pages. What is settled here is which fields appear, in which
 * group and in which order; reading and showing them is left to the shared page code.
 */
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_Ident.h"

using namespace Vc2Fields;
using namespace vc2ident;

// A record of its own for each parameter; the year rows show four digits
// from the start.
const PrfNetIdentLine kVc2PrfNetIdent{&kVc2PageLine,
                                      {Du(kManufacturer_Live1908), Du(kUnitType_Live1910),
                                       Du(kFirmwareVersion_Live1912), Du(kFirmwareYear_Live1914),
                                       Du(kFirmwareDayMonth_Live1916)},
                                      Du(kDONumber),
                                      {Do(kManufacturer_Live1932), Do(kUnitType_Live1934),
                                       Do(kFirmwareVersion_Live1936), Do(kFirmwareYear_Live1938),
                                       Do(kFirmwareDayMonth_Live1940)},
                                      Do(kDOTypeClass),
                                      Do(kDOSubClass),
                                      Do(kDOIdentification),
                                      {AccServ(kMaxBlockLength), AccServ(kMaxNumberParameters),
                                       AccServ(kMaxRequestLatency)},
                                      {Profile(kProfileIdentNum_Live1976), Profile(kProfileIdentNum_Live1977)},
                                      false};

// The header declares the pages with the same table and the same two prefixes, so a change to one
// of these names has to be made in both places.
PRFNET_IDENT_PAGES_DEFINE(kVc2PrfNetIdent, Vc2frm_PrfNet_, TVC2Frame_PrfNet_)
