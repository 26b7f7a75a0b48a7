// The controls of the profile positioner that the positioner pages of the
// lines build and name alike (the CiA 402 positioner, the PROFIdrive
// positioner, the Modbus positioner and the Modbus position settings). Each page builds them in its own layout; these are
// their names only. User-interface thread.
#pragma once
#include "platform/ui/Vcl.h"

// The rounding of the profile: the mode (by jerk or by time) with the
// flag's state panel, the jerk row and the smoothing-time row.
struct PositionRoundingControls {
  TGroupBox* GroupBox_rounding = nullptr;
  TPanel* Panel_rounding_mode = nullptr;
  TComboBox* ComboBox_pos_jerk_time = nullptr;
  TPanel* Panel_flgx_pos_jerk_time = nullptr;
  TFlowPanel* FlowPanel_pos_jerk = nullptr;
  TFlowPanel* FlowPanel_pos_time_smooth = nullptr;
};

// The profile rows: the profile type and the target, speed, acceleration
// and deceleration editors.
struct PositionProfileRows {
  TComboBox* ComboBox_pos_type_profilo = nullptr;
  TFlowPanel* FlowPanel_pos_rif = nullptr;
  TFlowPanel* FlowPanel_pos_speed = nullptr;
  TFlowPanel* FlowPanel_pos_accel = nullptr;
  TFlowPanel* FlowPanel_pos_decel = nullptr;
};
