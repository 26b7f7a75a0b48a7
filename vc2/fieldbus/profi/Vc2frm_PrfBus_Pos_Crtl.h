// Profibus position settings page ("Pos. Impostazioni" under the Profibus
// "Posizionatore"): the shared position settings page
// (vc2/pages/position/Vc2PosSettingsPage.h) in its Profibus configuration; the
// limits and torque-limited positioning enables are bits 0 and 1 of the
// positioning flags byte 7894, written whole. The first read waits 50 ms.
#pragma once
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2PosSettingsPage.h"

class TVC2Frame_PrfBus_Pos_Crtl : public TVC2PosSettingsFrame {
 public:
  TVC2Frame_PrfBus_Pos_Crtl(TComponent* owner, uint8_t view)
      : TVC2PosSettingsFrame(owner, view, kVc2PosSettingsProfibus) {}
};

PAGE_UNIT_ACCESS(Vc2frm_PrfBus_Pos_Crtl, TVC2Frame_PrfBus_Pos_Crtl, VC2Frame_PrfBus_Pos_Crtl)
