// AFE CiA 301 identity page ("CanOpen CiA301" under the CANopen control
// source and in the CiA 301 folder of EtherCAT): device type (1000h),
// vendor id, product code and revision (1018h.1..3) read with a watch
// list, device name (1008h) and software version (100Ah) as the drive's
// answers to block requests 3 and 4, all kept in AfeCiA301Objects beside
// the image. A round of the list and both blocks takes a little over
// 200 ms. Nothing is edited. View 1 shows device type and vendor id as the
// program holds them and "-----" for what only a drive tells; view 0
// keeps the last values when the link drops. The drive's 32-byte texts
// are shown up to their first zero or whole (pages/CiA301Cells.h).
#pragma once
#include "afe/fieldbus/canopen/AfeCiA301Parts.h"
#include "pages/CiA301IdentityRows.h"

class TAfeFrame_CanDS301 : public TCiA301IdentityFrame {
 public:
  TAfeFrame_CanDS301(TComponent* owner, uint8_t view);

  // Three requests a round (the list, blocks 3 and 4): the list again
  // after more than 200 ms.
  uint32_t ReadInterval() const override { return 70; }
};

namespace Afefrm_CanDS301 {
PageWatchList& List();
}  // namespace Afefrm_CanDS301
PAGE_UNIT_ACCESS(Afefrm_CanDS301, TAfeFrame_CanDS301, AfeFrame_CanDS301)
