// AFE advanced set-up page: what the connected AFE is: its power size
// (image byte 1, "-----" for a code outside AfeSizeTable), its voltage class
// (bits 1..2 of 56), its firmware version and its model with hardware
// version from the identity of the connect reply (texts composed as on
// every line's page: SetupVersionText, SetupDeviceText). No editors and no poll: a
// 300 ms timer of the view-0 frame fills that frame once the link reaches
// normal communication and shows "-----" once it leaves it. The VC2 twin
// also edits encoder and dead-time settings, so the AFE page is its own.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/SetupIdentityRows.h"

class TAfeFrame_setup_avanzato : public TAfePageFrame, public SetupIdentityRows {
 public:
  TAfeFrame_setup_avanzato(TComponent* owner, uint8_t view);

  TTimer* Timer_monitor_seriale;

  // 1 while the view-0 values show the connected AFE.
  uint8_t Shown = 1;

  void Timer_monitor_serialeTimer(TObject* sender);

  void LoadPage() override;
  void TextsPage() override;

 private:
  void ShowSize();
  void ShowIdentity();
  void ShowNone();
};

PAGE_UNIT_ACCESS(Afefrm_setup_avanzato, TAfeFrame_setup_avanzato, AfeFrame_setup_avanzato)
