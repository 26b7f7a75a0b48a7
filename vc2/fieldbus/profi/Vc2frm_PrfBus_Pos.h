// Profibus positioner page ("Posizionatore" under the Profibus
// "Profidrive"): the profile type (7888, three profiles), the target
// position, speed, acceleration and deceleration, the rounding by jerk or
// by rounding time (bit 2 of the positioning flags byte 7894; both editors
// stay editable, and only that bit follows the drive, the byte's other bits
// being the position settings page's), and live the measured position and
// the following error. The speed is edited whole over its 32 bits with the
// row's limits. Reads every 50 ms.
#pragma once
#include "pages/PositionControls.h"
#include "pages/FlagBit.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_PrfBus_Pos : public TPageFrame, public PositionRoundingControls, public PositionProfileRows {
 public:
  TVC2Frame_PrfBus_Pos(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_posizionatore;
  TPanel* Panel_pos_profile_type;
  TPanel* Panel_pos_mis_str;
  TPanel* Panel_pos_mis_dat;
  TPanel* Panel_pos_error_str;
  TPanel* Panel_pos_error_dat;
  PageFlagBit* RoundingMode = nullptr;

  void CreateEditors() override;
  void TextsPage() override;
  uint32_t ReadInterval() const override { return 50; }
};

PAGE_UNIT_ACCESS(Vc2frm_PrfBus_Pos, TVC2Frame_PrfBus_Pos, VC2Frame_PrfBus_Pos)
