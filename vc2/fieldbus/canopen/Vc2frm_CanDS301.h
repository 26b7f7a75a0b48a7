// CiA 301 identity page ("CanOpen CiA301" in the CANopen and EtherCAT
// trees): device type (1000h), vendor id, product code and revision
// (1018h.1..3) read with a watch list, device name (1008h) and software
// version (100Ah) as the drive's answers to block requests 4 and 5.
// Nothing on it is edited. View 1 shows device type and vendor id (the
// maker's id of the file's bus) and "-----" for what only a drive tells;
// view 0 keeps the last values when the link drops.
#pragma once
#include "pages/CiA301IdentityRows.h"
#include "vc2/fieldbus/canopen/Vc2CiA301Cells.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_CanDS301 : public TCiA301IdentityFrame {
 public:
  TVC2Frame_CanDS301(TComponent* owner, uint8_t view);
};

namespace Vc2frm_CanDS301 {
PageWatchList& List();
}  // namespace Vc2frm_CanDS301
PAGE_UNIT_ACCESS(Vc2frm_CanDS301, TVC2Frame_CanDS301, VC2Frame_CanDS301)
