/*
 * Describes the drive procedure modes in a table, handles the flag that announces a result block,
 * and decodes the floats such a block carries.
 */
#include "commissioning/DriveProcedure.h"

#include <cstring>

#include "core/ByteOrder.h"
#include "links/msg/LinkMessage.h"

// The rows must stay in the order of the mode values, because a mode is used as the index. A new
// mode takes the next value, a row at the end and a larger kDriveProcModeCount; a row left out at
// the end would have null texts.
const DriveProcedureRow DriveProcedureTable[kDriveProcModeCount] = {
    {PROC_STOP, "PROC_STOP", "0 stop; 1 position-sensor calibration of poles and offset"},
    {PROC_ALARM_MEM_CLEAR, "PROC_ALARM_MEM_CLEAR", "1"},
    {PROC_I2T_TEST, "PROC_I2T_TEST", "1 on, 0 off"},
    {PROC_REMOTE, "PROC_REMOTE", "0 takes remote control, 1 gives it back"},
    {PROC_REMOTE_VALUE, "PROC_REMOTE_VALUE", "virtual-input bit mask"},
    {PROC_POS_SENSOR_POLES, "PROC_POS_SENSOR_POLES", "1 poles only"},
    {PROC_POS_TEST, "PROC_POS_TEST", "1 on, 0 off"},
    {PROC_ENC_PHASING, "PROC_ENC_PHASING", "1 start, 0 stop"},
    {PROC_COGGING, "PROC_COGGING", "1 start, 0 stop"},
    {PROC_ABS_ENC_PHASING, "PROC_ABS_ENC_PHASING", "1 start, 0 stop"},
    {PROC_CONTROL_WORD, "PROC_CONTROL_WORD", "remote control word"},
    {PROC_RESOLVER_EXT_RESET, "PROC_RESOLVER_EXT_RESET", "1"},
    {PROC_RESOLVER_PHASING, "PROC_RESOLVER_PHASING", "1 start, 2 move positive, 3 move negative, 0 stop"},
    {PROC_SINCOS_CALIB, "PROC_SINCOS_CALIB", "1 start, 0 stop"},
    {PROC_ABS_ENC_PRESET, "PROC_ABS_ENC_PRESET", "1"},
    {PROC_DEAD_TIME, "PROC_DEAD_TIME", "1 start, 0 stop"},
    {PROC_IM_IDENT, "PROC_IM_IDENT", "1 start, 0 stop"},
    {PROC_IPM_IDENT, "PROC_IPM_IDENT", "1 start, 0 stop"},
    {PROC_LIN_POS_EST, "PROC_LIN_POS_EST",
     "bit 0 run, bit 1 manual mode, bit 2 jog +, bit 3 jog -, bit 4 calibrate +, bit 5 calibrate -"},
};

// fetch_and returns the byte as it was before the clearing, and that old value is tested. With bit
// 7 as the flag, 0x81 becomes 0x01 and the result is true; the other flags keep their state.
bool TakeBlockArrived() {
  return (DrvLink().LinkFlags[1].fetch_and(static_cast<uint8_t>(~LF1_RESULT_BLOCK)) & LF1_RESULT_BLOCK) != 0;
}

void ClearBlockArrived() { LinkFlagClear(1, LF1_RESULT_BLOCK); }

// `p` needs four readable bytes but no alignment. The bits are copied with memcpy, since reading
// an integer through a float pointer is undefined: 00 00 80 3F gives 0x3F800000, which is 1.0.
float FloatLe(const uint8_t* p) {
  const uint32_t u = byteorder::Le32(p);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}
