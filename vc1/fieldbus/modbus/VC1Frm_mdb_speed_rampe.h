// "Rampe" below "Velocità Principale" (I/O and Modbus control): the speed
// ramps of each direction of rotation (572..584), the S-ramp jerk (588),
// the ramps and S-ramp enables (bits 3 and 4 of 594) and the ramp picture.
// The page is the one the lines share (pages/SpeedRampsPage.h) on the VC1
// records; the diagram it redraws is the VC1 control block diagram.
#pragma once
#include "pages/SpeedRampsPage.h"
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_mdb_speed_rampe : public TSpeedRampsFrame {
 public:
  TVC1Frame_mdb_speed_rampe(TComponent* owner, uint8_t view);
  void CreateEditors() override;
};

PAGE_UNIT_ACCESS(VC1Frm_mdb_speed_rampe, TVC1Frame_mdb_speed_rampe, VC1Frame_mdb_speed_rampe)
