/*
 * Moves drive procedure results between the shared application record in _VC2 and plain blocks the
 * commissioning windows can use at leisure. The Take functions copy one procedure's fields under
 * ImageLock and decode them, the Reset functions zero them so that an earlier run's result is not
 * read as a new one, and the work-table functions copy raw tables in and out under the same lock.
 * Arrival of a block is signalled apart from its data, by a link flag: a window takes the flag
 * first and then takes the block.
 */
#include "vc2/commissioning/DriveProcedure.h"

#include <cstring>
#include <mutex>

#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "links/LinkMessage.h"

// The array length is fixed by kDriveProcModeCount: an extra row does not compile, while a missing
// one leaves an empty row at the end, so the count and the rows have to change together.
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

// Hands out the live record, not a copy, and takes no lock; a caller that needs several fields
// from the same moment has to hold ImageLock itself.
DrvAppRecord& ProcResultArea() { return _VC2._DrvApp; }

bool TakeBlockArrived() {
  // fetch_and returns the value before the clear, so test and clear are one step: an arrival is
  // reported once, and a block landing between a separate test and clear cannot be lost.
  return (DrvLink().LinkFlags[1].fetch_and(static_cast<uint8_t>(~LF1_RESULT_BLOCK)) & LF1_RESULT_BLOCK) != 0;
}

void ClearBlockArrived() { LinkFlagClear(1, LF1_RESULT_BLOCK); }

uint8_t DriveProcCodeNow() { return _VC2._DrvApp.DriveProcCode.load(); }

float FloatLe(const uint8_t* p) {
  // Le32 settles the byte order and memcpy then reinterprets the bits without breaking aliasing
  // rules. Bytes 00 00 80 3F become 0x3F800000, which is 1.0.
  const uint32_t u = byteorder::Le32(p);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

namespace {

// For fields the record already holds as 32-bit words: only the bits are reinterpreted, with no
// byte-order step, so 0x40000000 gives 2.0. Fields kept as byte arrays go through FloatLe instead.
float FloatBits(uint32_t u) {
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

// Returns a pointer into the live record, so it is valid for use only while the caller holds
// ImageLock, as LoadWorkTable and CopyWorkTable do. Any value other than DeadTime and Induction
// selects the IPM table.
uint8_t* TableOf(WorkTable t) {
  DrvAppRecord& a = _VC2._DrvApp;
  switch (t) {
    case WorkTable::DeadTime: return a.DeadTimeTable;
    case WorkTable::Induction: return a.InductionTable;
    default: return a.IpmTable;
  }
}

}  // namespace

// The record is 132 bytes: the step at 0, sixteen A values from 4 and sixteen B values from 68.
// A[15] lies at 4 + 60 = 64 and ends just where B[0] begins.
MagnetisingCurve CurveFromBytes(const uint8_t* b) {
  MagnetisingCurve c;
  c.Step = FloatLe(b);
  for (int k = 0; k < 16; ++k) {
    c.A[k] = FloatLe(b + 4 + 4 * k);
    c.B[k] = FloatLe(b + 68 + 4 * k);
  }
  return c;
}

// Exact inverse of CurveFromBytes with the same offsets; the buffer must have room for 132 bytes.
// Change both functions together or stored curves no longer read back.
void CurveToBytes(const MagnetisingCurve& c, uint8_t* b) {
  auto put = [](uint8_t* p, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    byteorder::PutLe32(p, u);
  };
  put(b, c.Step);
  for (int k = 0; k < 16; ++k) {
    put(b + 4 + 4 * k, c.A[k]);
    put(b + 68 + 4 * k, c.B[k]);
  }
}

DeadTimeBlock TakeDeadTimeBlock() {
  DeadTimeBlock d;
  // One lock spans all the copies, so step, resistances and table cannot be mixed from two updates
  // by a writer that holds ImageLock.
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  const DrvProcedureResults& r = _VC2._DrvApp.Results;
  d.State = r.DeadTimeStep;
  d.ProcCode = _VC2._DrvApp.DriveProcCode.load();
  for (int i = 0; i < 3; ++i) d.Rs[i] = FloatLe(r.DeadTime + 4 * i);
  std::memcpy(d.Table, _VC2._DrvApp.DeadTimeTable, kDeadTimeTableSize);
  return d;
}

namespace {

// An identification block taken under the image lock: the procedure code
// and result flags every block carries, then the rest (`fill`, from the
// application record and its results).
template <class Block, class Fill>
Block TakeIdentBlock(Fill fill) {
  // `fill` runs with ImageLock held. The mutex is not recursive, so a fill that called another
  // Take or Reset function of this kind would deadlock; it should only copy and decode.
  Block d;
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  const DrvAppRecord& a = _VC2._DrvApp;
  d.ProcCode = a.DriveProcCode.load();
  d.ProcResultFlags = a.ProcedureAckByte.load();
  fill(d, a, a.Results);
  return d;
}

}  // namespace

InductionBlock TakeInductionBlock() {
  return TakeIdentBlock<InductionBlock>([](InductionBlock& d, const DrvAppRecord& a, const DrvProcedureResults& r) {
    d.Step = r.IndStep;
    d.Phase = r.IndKind;
    d.Rs = FloatLe(r.IndHead);
    d.Im = FloatBits(r.IndValue1);
    d.Leakage = FloatBits(r.IndValue2);
    // Both curves are decoded from their 132-byte records while the lock is held, so they belong
    // to the same result as the scalar values.
    d.Curve[0] = CurveFromBytes(r.IndRecord[0]);
    d.Curve[1] = CurveFromBytes(r.IndRecord[1]);
    d.SampleScale = FloatBits(r.IndRingValue[0]);
    d.Tr = FloatBits(r.IndRingValue[1]);
    std::memcpy(d.Table, a.InductionTable, kDeadTimeTableSize);
  });
}

IpmBlock TakeIpmBlock() {
  return TakeIdentBlock<IpmBlock>([](IpmBlock& d, const DrvAppRecord& a, const DrvProcedureResults& r) {
    d.Step = r.IpmStep;
    d.Phase = r.IpmKind;
    d.Rs = FloatLe(r.IpmHead);
    d.Ld = FloatBits(r.IpmValue[0]);
    d.Lq = FloatBits(r.IpmValue[1]);
    d.Flux = FloatBits(r.IpmValue[2]);
    std::memcpy(d.Table, a.IpmTable, kDeadTimeTableSize);
  });
}

void TakeI2tBytes(uint8_t& drive, uint8_t& motor) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  drive = _VC2._DrvApp.DriveI2t;
  motor = _VC2._DrvApp.MotorI2t;
}

void ResetDeadTimeBlock() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  DrvProcedureResults& r = _VC2._DrvApp.Results;
  r.DeadTimeStep = 0;
  std::memset(r.DeadTime, 0, sizeof r.DeadTime);
}

void ResetIdentBlock(uint8_t block) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  DrvAppRecord& a = _VC2._DrvApp;
  DrvProcedureResults& r = a.Results;
  // The result flags are shared by both identifications, so they are cleared whichever block is
  // reset.
  a.ProcedureAckByte.store(0);
  // Any block number other than BLOCK_IM_IDENT resets the IPM fields. The work tables are left as
  // they are in both cases.
  if (block == BLOCK_IM_IDENT) {
    r.IndStep = 0;
    r.IndKind = 0;
    std::memset(r.IndHead, 0, sizeof r.IndHead);
    r.IndValue1 = r.IndValue2 = 0;
    std::memset(r.IndRecord, 0, sizeof r.IndRecord);
    r.IndRingValue[0] = r.IndRingValue[1] = 0;
    r.IndRingIndex = 0;
  } else {
    r.IpmStep = 0;
    r.IpmKind = 0;
    std::memset(r.IpmHead, 0, sizeof r.IpmHead);
    std::memset(r.IpmValue, 0, sizeof r.IpmValue);
  }
}

void LoadWorkTable(WorkTable t, const uint8_t* from) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  // The caller's buffer must hold at least kDeadTimeTableSize bytes; the three work tables are all
  // copied with that one size.
  std::memcpy(TableOf(t), from, kDeadTimeTableSize);
}

void CopyWorkTable(WorkTable t, uint8_t* to) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  std::memcpy(to, TableOf(t), kDeadTimeTableSize);
}
