// The drive procedures as the procedure windows of every line see them:
// the CMD_SET_PROC modes with their values, the result-block arrival flag
// and the little-endian float of a result block.
//
// Threads: the CMD_REQ_BLOCK reply handler (links/msg/MessageReplies) stores a
// block under the line's image lock and only then sets BlockArrived
// (LinkFlags byte 1 bit 7, an atomic fetch_or). The windows run on the
// user-interface thread: TakeBlockArrived clears the bit with one atomic
// fetch_and, so a block that arrives meanwhile is never lost. What a line
// stored for each block is read through that line's own readers.
//
// No window code here: builds and tests without Qt.
#pragma once
#include <cstdint>

// CMD_SET_PROC modes (mode byte, 16-bit value).
enum DriveProcMode : uint8_t {
  PROC_STOP = 0,                 // 0 stops; 1 position-sensor calibration (poles and offset)
  PROC_ALARM_MEM_CLEAR = 1,      // 1
  PROC_I2T_TEST = 2,             // 1 on, 0 off
  PROC_REMOTE = 3,               // 0 takes remote control, 1 gives it back
  PROC_REMOTE_VALUE = 4,         // virtual-input bit mask
  PROC_POS_SENSOR_POLES = 5,     // 1
  PROC_POS_TEST = 6,             // 1 on, 0 off
  PROC_ENC_PHASING = 7,          // 1 start, 0 stop
  PROC_COGGING = 8,              // 1 start, 0 stop
  PROC_ABS_ENC_PHASING = 9,      // 1 start, 0 stop
  PROC_CONTROL_WORD = 10,        // remote control word
  PROC_RESOLVER_EXT_RESET = 11,  // 1
  PROC_RESOLVER_PHASING = 12,    // 1 start, 2 move +, 3 move -, 0 stop
  PROC_SINCOS_CALIB = 13,        // 1 start, 0 stop
  PROC_ABS_ENC_PRESET = 14,      // 1
  PROC_DEAD_TIME = 15,           // 1 start, 0 stop
  PROC_IM_IDENT = 16,            // 1 start, 0 stop
  PROC_IPM_IDENT = 17,           // 1 start, 0 stop
  PROC_LIN_POS_EST = 18,         // LinearCalCommand bits
};
constexpr unsigned kDriveProcModeCount = 19;

struct DriveProcedureRow {
  DriveProcMode Mode;
  const char* Name;
  const char* Values;  // the values the mode takes
};
// Row i describes mode i.
extern const DriveProcedureRow DriveProcedureTable[kDriveProcModeCount];

// ---- BlockArrived
// Clears the bit and tells whether it was set (one atomic step).
bool TakeBlockArrived();
void ClearBlockArrived();

// Reads a little-endian IEEE single.
float FloatLe(const uint8_t* p);
