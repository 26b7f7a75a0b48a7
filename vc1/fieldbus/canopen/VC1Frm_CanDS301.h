// "CanOpen CiA301": the CiA 301 identity of a VC1 drive under CANopen
// control. Device type (1000h), vendor id, product code and revision
// (1018h.1..3) are polled with a watch list; device name (1008h) and
// software version (100Ah) are the drive's answers to block requests 4
// and 5, asked for in the same round (about every 200 ms). Nothing on it
// is edited. View 1 shows device type and vendor id and "-----" for what
// only a drive tells; view 0 keeps the last values when the link drops.
#pragma once
#include "pages/CiA301IdentityRows.h"
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_CanDS301 : public TCiA301IdentityFrame {
 public:
  TVC1Frame_CanDS301(TComponent* owner, uint8_t view);

  void TimerPage() override;
  uint32_t ReadInterval() const override { return kRoundMs; }
  static constexpr uint32_t kRoundMs = 200;

 private:
  PagePace blockPace_{kRoundMs};
};

namespace VC1Frm_CanDS301 {
PageWatchList& List();
}  // namespace VC1Frm_CanDS301
PAGE_UNIT_ACCESS(VC1Frm_CanDS301, TVC1Frame_CanDS301, VC1Frame_CanDS301)
