// Speed ramps page ("Rampe" below "Velocità Principale"): acceleration and
// deceleration for each direction of rotation (1568..1580), the jerk of
// S-shaped ramps (1584), the ramps and S-ramp enables (bits 3 and 4 of
// "Drive flag3", 1590), and the speed-over-time picture of the ramp shown.
// The page itself is the one every line shares (pages/SpeedRampsPage.h);
// this unit gives it the VC2 fields, editors and list.
#pragma once
#include <cstdint>

#include "pages/SpeedRampsPage.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_mdb_speed_rampe : public TSpeedRampsFrame {
 public:
  TVC2Frame_mdb_speed_rampe(TComponent* owner, uint8_t view);

  void CreateEditors() override;
  uint8_t PollMode(PageWatchList& list) override { return PageFirstItemBusKind(list); }
};

PAGE_UNIT_ACCESS(Vc2frm_mdb_speed_rampe, TVC2Frame_mdb_speed_rampe, VC2Frame_mdb_speed_rampe)
