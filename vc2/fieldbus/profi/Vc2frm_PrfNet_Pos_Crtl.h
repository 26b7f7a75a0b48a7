// Profinet position settings page ("Pos. Impostazioni" under both Profinet
// "Posizionatore" folders): the shared position settings page
// (vc2/pages/position/Vc2PosSettingsPage.h) in its Profinet configuration, the
// enables on bits 1 and 2 of position flag word 1, the target-reached
// window and time and the second encoder's count with "Reset". The first
// read waits 50 ms.
#pragma once
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2PosSettingsPage.h"

class TVC2Frame_PrfNet_Pos_Crtl : public TVC2PosSettingsFrame {
 public:
  TVC2Frame_PrfNet_Pos_Crtl(TComponent* owner, uint8_t view)
      : TVC2PosSettingsFrame(owner, view, kVc2PosSettingsProfinet) {}
};

PAGE_UNIT_ACCESS(Vc2frm_PrfNet_Pos_Crtl, TVC2Frame_PrfNet_Pos_Crtl, VC2Frame_PrfNet_Pos_Crtl)
