// The toggle buttons of the VC1 main frame's remote-control toolbars, listed
// once for the frame's declaration and the toolbars' unit:
//   X(name, toolbar, form caption, word, bit, also-cleared bits, shared group)
// Each button is a toggle whose down state is its bit's new value; buttons
// with the same non-zero shared group may not be down together (the two
// jog directions). The toolbars themselves:
//   T(name)
#pragma once

#define VC1_REMOTE_TOGGLES(X)                                                                     \
  X(SpeedButton_bus_power, ToolBar_bus_power_operational, L"Power", RemoteFlags, 0, 0, 0)         \
  X(SpeedButton_bus_operative, ToolBar_bus_power_operational, L"Oper.", RemoteFlags, 1, 0, 0)     \
  X(SpeedButton_io_I0_power, ToolBar_io_power_operational, L"I.0 Power", IoInputs, 0, 0, 0)       \
  X(SpeedButton_io_I1_operative, ToolBar_io_power_operational, L"I.1 Oper.", IoInputs, 1, 0, 0)   \
  X(SpeedButton_io_I2_CW, ToolBar_io_power_operational, L"I.2 CW", IoInputs, 2, 0, 0)             \
  X(SpeedButton_io_I3_CCW, ToolBar_io_power_operational, L"I.3 CCW", IoInputs, 3, 0, 0)           \
  X(SpeedButton_io_I4_input, ToolBar_io_power_operational, L"I.4 input", IoInputs, 4, 0, 0)       \
  X(SpeedButton_io_I5_reset_alarm, ToolBar_io_power_operational, L"I.5 Reset", IoInputs, 5, 0, 0) \
  X(SpeedButton_mdb_pos_start_quota, ToolBar_mdb_pos, L"St.Q.", Modbus, 4, 0, 0)                  \
  X(SpeedButton_mdb_pos_ass_relativ, ToolBar_mdb_pos, L"A/R", Modbus, 8, 0, 0)                    \
  X(SpeedButton_mdb_pos_jog_piu, ToolBar_mdb_pos, L"Jog+", Modbus, 6, 0x0020, 4)                  \
  X(SpeedButton_mdb_pos_jog_meno, ToolBar_mdb_pos, L"Jog-", Modbus, 5, 0x0040, 4)                 \
  X(SpeedButton_mdb_set_home, ToolBar_mdb_pos, L"HP", Modbus, 7, 0, 0)                            \
  X(SpeedButton_mdb_grbx_start, ToolBar_mdb_grbx, L"Start", Modbus, 4, 0, 0)                      \
  X(SpeedButton_mdb_grbx_res_enc, ToolBar_mdb_grbx, L"Res Enc", Modbus, 5, 0, 0)                  \
  X(SpeedButton_mdb_grbx_res_pos, ToolBar_mdb_grbx, L"Res pos", Modbus, 6, 0, 0)                  \
  X(SpeedButton_mdb_grbx_sfasa, ToolBar_mdb_grbx, L"Sfasa", Modbus, 7, 0, 0)                      \
  X(SpeedButton_can_pos_start_quota, ToolBar_can_pos, L"Start Pos.", CanOpen, 4, 0, 0)            \
  X(SpeedButton_can_pos_fly_change, ToolBar_can_pos, L"Cambio immediato", CanOpen, 5, 0, 0)       \
  X(SpeedButton_can_pos_ass_rel, ToolBar_can_pos, L"Ass./Rel.", CanOpen, 6, 0, 0)                 \
  X(SpeedButton_can_vel_mode_RFG_on_off, ToolBar_can_vel_mode, L"RFG On/Off", CanOpen, 4, 0, 0)   \
  X(SpeedButton_can_vel_mode_lock_on_off, ToolBar_can_vel_mode, L"Lock On/Off", CanOpen, 5, 0, 0) \
  X(SpeedButton_can_vel_mode_Ref_on_off, ToolBar_can_vel_mode, L"Ref On/Off", CanOpen, 6, 0, 0)   \
  X(SpeedButton_can_hp_start, ToolBar_can_hp, L"Start HP", CanOpen, 4, 0, 0)                      \
  X(SpeedButton_can_grbx_start, ToolBar_can_grbx, L"Start", CanOpen, 4, 0, 0)                     \
  X(SpeedButton_can_grbx_res_enc, ToolBar_can_grbx, L"Res Enc", CanOpen, 5, 0, 0)                 \
  X(SpeedButton_can_grbx_res_pos, ToolBar_can_grbx, L"Res pos", CanOpen, 6, 0, 0)                 \
  X(SpeedButton_can_grbx_sfasa, ToolBar_can_grbx, L"Sfasa", CanOpen, 9, 0, 0)

// The motion toolbars in Vc1MotionBar order, then the fixed ones.
#define VC1_MOTION_TOOLBARS(T) \
  T(ToolBar_can_pos)           \
  T(ToolBar_can_vel_mode)      \
  T(ToolBar_can_hp)            \
  T(ToolBar_can_grbx)          \
  T(ToolBar_mdb_pos)           \
  T(ToolBar_mdb_grbx)
