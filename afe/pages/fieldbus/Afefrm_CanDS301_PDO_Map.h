// AFE PDO mapping pages ("RPDO Map" and "TPDO Map" under "CanOpen
// CiA301"): the lines' PDO pages (pages/CiA301PdoMapPage.h) on the AFE
// image's PDO records (RPDO n: communication at 2272 + 8n, mapping at
// 2304 + 36n; TPDO n: communication at 2448 + 12n, mapping at 2496 + 36n),
// the mapped objects named by the AFE dictionary.
#pragma once
#include "afe/pages/fieldbus/AfeCiA301Parts.h"
#include "pages/CiA301PdoMapPage.h"

CiA301PdoPlaces AfePdoPlacesOf(bool transmit, unsigned k);
extern const CiA301PdoLine kAfeCiA301PdoLine;

class TAfeFrame_CanDS301_RPDO_Map : public TCiA301PdoMapFrame {
 public:
  TAfeFrame_CanDS301_RPDO_Map(TComponent* owner, uint8_t view)
      : TCiA301PdoMapFrame(owner, view, false, kAfeCiA301PdoLine) {}
};
class TAfeFrame_CanDS301_TPDO_Map : public TCiA301PdoMapFrame {
 public:
  TAfeFrame_CanDS301_TPDO_Map(TComponent* owner, uint8_t view)
      : TCiA301PdoMapFrame(owner, view, true, kAfeCiA301PdoLine) {}
};

namespace Afefrm_CanDS301_RPDO_Map {
PageUnit& Unit();
PageWatchList& List(unsigned k);
}  // namespace Afefrm_CanDS301_RPDO_Map
namespace Afefrm_CanDS301_TPDO_Map {
PageUnit& Unit();
PageWatchList& List(unsigned k);
}  // namespace Afefrm_CanDS301_TPDO_Map
inline TCiA301PdoMapFrame* AfeFrame_CanDS301_RPDO_Map(uint8_t view) {
  return PageInstance<TCiA301PdoMapFrame>(Afefrm_CanDS301_RPDO_Map::Unit(), view);
}
inline TCiA301PdoMapFrame* AfeFrame_CanDS301_TPDO_Map(uint8_t view) {
  return PageInstance<TCiA301PdoMapFrame>(Afefrm_CanDS301_TPDO_Map::Unit(), view);
}
