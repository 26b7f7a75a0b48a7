// The AFE's EtherCAT bus state page (the "EtherCat" folder of the AFE page
// tree, EtherCAT control source): the VC2 line's state page on the AFE
// line, with the AFE's own instance of the state diagram.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "vc2/fieldbus/canopen/Vc2frm_Ecat_bus.h"

class TAfeFrame_Ecat_bus : public TVC2Frame_Ecat_bus {
 public:
  TAfeFrame_Ecat_bus(TComponent* owner, uint8_t view);
};

namespace Afefrm_Ecat_bus {
PageWatchList& List();
}  // namespace Afefrm_Ecat_bus
PAGE_UNIT_ACCESS(Afefrm_Ecat_bus, TAfeFrame_Ecat_bus, AfeFrame_Ecat_bus)
