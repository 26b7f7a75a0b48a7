/*
 * Supplies the VC2 side of the shared procedure-window pattern. One constant object collects the
 * functions through which a window sends its requests and reads drive state, and a constant table
 * gives each window its mode, stop mode, result block, gate and own code, plus a pointer to that
 * object. The status readers hold _VC2.ImageLock for a single read and return a value, so callers
 * keep neither the lock nor a pointer into the shared record.
 */
#include "vc2/commissioning/Vc2ProcWindow.h"

#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "links/msg/MessageRequests.h"
#include "vc2/main/VC2FrmMain.h"

// ---------------------------------------------------------------- CurrentBar
CurrentBarScale CurrentBarScaleNow() {
  uint16_t rated;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    // The image is a byte buffer, so the word is copied out rather than read through a cast
    // pointer. The lock can then be dropped before the scale is computed.
    std::memcpy(&rated, _VC2.DriveImage[0] + 222, 2);
  }
  CurrentBarScale s;
  // Both the model bits and the drive size must match. A rated word of 1234 then gives divisor 10
  // and full scale 123, the integer division dropping the last digit; otherwise it gives 100 and
  // 1234.
  const bool tenths = (Settings.DriveOptions & OPT_MODEL_MASK) == 0x10 &&
                      (Vc2FrameState.DriveSizeCode == 10 || Vc2FrameState.DriveSizeCode == 11);
  s.Divisor = tenths ? 10 : 100;
  s.FullScale = tenths ? rated / 10 : rated;
  return s;
}

void DrawCurrentBar(TCanvas* canvas, int width, int height, int16_t current) {
  DrawScaledCurrentBar(canvas, width, height, current, CurrentBarScaleNow());
}

void DrawCurrentBar(TImage* image, int16_t current) { DrawScaledCurrentBar(image, current, CurrentBarScaleNow()); }

// ---------------------------------------------------------------- inputs
uint32_t ProcAlarmWord() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return _VC2.Status.AlarmWord;
}

bool ProcTestMode() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return (_VC2.Status.Flags & 0x20) != 0;
}

int16_t ProcDriveCurrent() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return _VC2.Status.Current;
}

// The initialisers are positional, so their order has to follow the members of ProcLine.
const ProcLine kVc2ProcLine = {&DrvSetProc,   &DrvRequestBlock,  &ProcAlarmWord,
                               &ProcTestMode, &ProcDriveCurrent, &CurrentBarScaleNow};

// The phasing windows' Stop sends mode 0; closing a run still sends the
// window's own mode. Where the gate depends on more (feedback type, status
// bit 7, every tick) the window says so itself.
namespace {
// A row of this line's window table.
constexpr ProcWindowRow Vc2Row(const char* window, uint8_t mode, uint8_t stopMode, uint8_t block, ProcGate gate,
                               uint8_t ownCode) {
  return {window, mode, stopMode, block, gate, ownCode, &kVc2ProcLine};
}
}  // namespace

// Order matters for the first three rows, which are picked by index below the table. Only the
// encoder and resolver phasing rows stop with a mode different from their own.
const ProcWindowRow ProcWindowTable[kProcWindowCount] = {
    Vc2Row("TVC2FormDeadTimeCmp", PROC_DEAD_TIME, PROC_DEAD_TIME, BLOCK_DEAD_TIME, ProcGate::NoneQueued,
           PROC_CODE_DEAD_TIME),
    Vc2Row("TVC2FormMotImTar", PROC_IM_IDENT, PROC_IM_IDENT, BLOCK_IM_IDENT, ProcGate::NoneQueued, PROC_CODE_IM),
    Vc2Row("TVC2FormMotIpmTar", PROC_IPM_IDENT, PROC_IPM_IDENT, BLOCK_IPM_IDENT, ProcGate::NoneQueued, PROC_CODE_IPM),
    Vc2Row("TVC2Form_tar_sin_cos", PROC_SINCOS_CALIB, PROC_SINCOS_CALIB, 13, ProcGate::FewerThan10, kNoProcCode),
    Vc2Row("TVC2Form_resolv_ext_set", PROC_RESOLVER_EXT_RESET, PROC_RESOLVER_EXT_RESET, kNoBlock, ProcGate::FewerThan10,
           kNoProcCode),
    Vc2Row("TVC2Form_Azzera_Enc", PROC_ENC_PHASING, PROC_STOP, 8, ProcGate::FewerThan10, PROC_CODE_ENC_PHASING),
    Vc2Row("TVC2Form_Azzera_Enc_ABS", PROC_ABS_ENC_PHASING, PROC_ABS_ENC_PHASING, 10, ProcGate::FewerThan10,
           PROC_CODE_ABS_PHASING),
    Vc2Row("TVC2Form_Azzera_Resolv", PROC_RESOLVER_PHASING, PROC_STOP, 12, ProcGate::FewerThan10, PROC_CODE_RESOLVER),
    Vc2Row("TVC2Form_tar_cog", PROC_COGGING, PROC_COGGING, 9, ProcGate::FewerThan10, PROC_CODE_COGGING),
    Vc2Row("TVC2Form_tar_pos_est_linear", PROC_LIN_POS_EST, PROC_LIN_POS_EST, 17, ProcGate::FewerThan10, kNoProcCode),
    Vc2Row("TVC2Form_tar_pos_sensor", PROC_STOP, PROC_STOP, 2, ProcGate::FewerThan10, PROC_CODE_POS_SENSOR),
    Vc2Row("TVC2Form_pos_quote_test", PROC_POS_TEST, PROC_POS_TEST, kNoBlock, ProcGate::FewerThan10, kNoProcCode),
    Vc2Row("TVC2Form_monitor_I2t", PROC_STOP, PROC_STOP, BLOCK_I2T, ProcGate::FewerThan10, kNoProcCode),
};
// These references bind by position, so a row inserted ahead of them would make them name another
// window without a compile error.
const ProcWindowRow& kDeadTimeRow = ProcWindowTable[0];
const ProcWindowRow& kInductionRow = ProcWindowTable[1];
const ProcWindowRow& kIpmRow = ProcWindowTable[2];
