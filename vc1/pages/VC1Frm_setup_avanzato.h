// "Setup Avanzato": the folder page of the regulator, alarm, limit, filter
// and output pages; its own frame sums the drive up read-only: size name
// (image byte 2 in the size table in force), voltage class (byte 64) and
// firmware version. No editors and no poll: a 300 ms timer follows the
// link instead, writing "-----" once the link is lost and the values once
// it is back.
#pragma once
#include "pages/SetupIdentityRows.h"
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_setup_avanzato : public TVC1PageFrame, public SetupSummaryRows {
 public:
  TVC1Frame_setup_avanzato(TComponent* owner, uint8_t view);
  TTimer* Timer_monitor_seriale;

  // Size name and voltage class of the view's image.
  void ShowSize();
  void Timer_monitor_serialeTimer(TObject* sender);

  void LoadPage() override;
  void TextsPage() override;
};

// The size name a code gives in the table in force, with one blank;
// "-----" for a code the table does not hold.
UnicodeString Vc1DriveSizeNameText(uint16_t code);

namespace VC1Frm_setup_avanzato {
// 1 while the summary was last filled with the link up.
uint8_t LinkSeen();
}  // namespace VC1Frm_setup_avanzato
PAGE_UNIT_ACCESS(VC1Frm_setup_avanzato, TVC1Frame_setup_avanzato, VC1Frame_setup_avanzato)
