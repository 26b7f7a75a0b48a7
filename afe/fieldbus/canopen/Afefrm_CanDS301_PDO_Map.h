// AFE PDO mapping pages ("RPDO Map" and "TPDO Map" under "CanOpen
// CiA301"): the lines' PDO pages (pages/CiA301PdoMapPage.h) on the AFE
// image's PDO records (RPDO n: communication at 2272 + 8n, mapping at
// 2304 + 36n; TPDO n: communication at 2448 + 12n, mapping at 2496 + 36n),
// the mapped objects named by the AFE dictionary.
#pragma once
#include "afe/fieldbus/canopen/AfeCiA301Parts.h"
#include "pages/CiA301PdoMapPage.h"

CiA301PdoPlaces AfePdoPlacesOf(bool transmit, unsigned k);
extern const CiA301PdoOffsets kAfePdoOffsets;
extern const CiA301PdoLine kAfeCiA301PdoLine;

using TAfeFrame_CanDS301_RPDO_Map = TCiA301PdoMapPageOf<false, kAfeCiA301PdoLine>;
using TAfeFrame_CanDS301_TPDO_Map = TCiA301PdoMapPageOf<true, kAfeCiA301PdoLine>;

CIA301_PDO_MAP_UNIT(Afefrm_CanDS301_RPDO_Map, AfeFrame_CanDS301_RPDO_Map)
CIA301_PDO_MAP_UNIT(Afefrm_CanDS301_TPDO_Map, AfeFrame_CanDS301_TPDO_Map)
