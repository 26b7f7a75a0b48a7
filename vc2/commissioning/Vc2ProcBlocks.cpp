/*
 * Moves procedure results between the shared application record, which the link thread fills, and
 * plain structs that the windows can keep. The readers copy a block's fields under ImageLock and
 * convert them to floats; the reset and load functions prepare the same record before a run.
 * Because the lock is a plain std::mutex, none of these functions may be called by code that
 * already holds it.
 */
#include "vc2/commissioning/Vc2ProcBlocks.h"

#include <cstring>
#include <mutex>

#include "core/ByteOrder.h"
#include "core/Globvar.h"

// Takes no lock itself; whoever reads fields that the link thread writes must see to that.
DrvAppRecord& ProcResultArea() { return _VC2._DrvApp; }

uint8_t DriveProcCodeNow() { return _VC2._DrvApp.DriveProcCode.load(); }

namespace {

// Reinterprets the bits without converting the number: 0x3F800000 becomes 1.0. Used for values
// kept as 32-bit words, while FloatLe reads raw bytes.
float FloatBits(uint32_t u) {
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

// The pointer leads into the shared record, so it may be used only while ImageLock is held.
uint8_t* TableOf(WorkTable t) {
  DrvAppRecord& a = _VC2._DrvApp;
  switch (t) {
    case WorkTable::DeadTime: return a.DeadTimeTable;
    case WorkTable::Induction: return a.InductionTable;
    default: return a.IpmTable;
  }
}

}  // namespace

MagnetisingCurve CurveFromBytes(const uint8_t* b) {
  MagnetisingCurve c;
  c.Step = FloatLe(b);
  // Step fills bytes 0 to 3, A bytes 4 to 67 and B bytes 68 to 131. For k = 15 the reads start at
  // 64 and 128, so the caller must supply 132 bytes.
  for (int k = 0; k < 16; ++k) {
    c.A[k] = FloatLe(b + 4 + 4 * k);
    c.B[k] = FloatLe(b + 68 + 4 * k);
  }
  return c;
}

void CurveToBytes(const MagnetisingCurve& c, uint8_t* b) {
  auto put = [](uint8_t* p, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    // Writes low byte first on any host, so the result reads back through CurveFromBytes; the
    // target needs 132 bytes as well.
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
  Block d;
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  const DrvAppRecord& a = _VC2._DrvApp;
  d.ProcCode = a.DriveProcCode.load();
  d.ProcResultFlags = a.ProcedureAckByte.load();
  // Runs with the lock held, so a fill must only copy; calling CopyWorkTable from it would lock
  // the same mutex twice.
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
  // Both bytes are read under one lock, so the pair is not split by a block stored in between.
  drive = _VC2._DrvApp.DriveI2t;
  motor = _VC2._DrvApp.MotorI2t;
}

void ResetDeadTimeBlock() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  DrvProcedureResults& r = _VC2._DrvApp.Results;
  r.DeadTimeStep = 0;
  // The work table is left alone; LoadWorkTable is what refills it.
  std::memset(r.DeadTime, 0, sizeof r.DeadTime);
}

void ResetIdentBlock(uint8_t block) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  DrvAppRecord& a = _VC2._DrvApp;
  DrvProcedureResults& r = a.Results;
  // Shared by both identifications. A complete bit left from the last run would otherwise be read
  // as the new run's result.
  a.ProcedureAckByte.store(0);
  if (block == BLOCK_IM_IDENT) {
    r.IndStep = 0;
    r.IndKind = 0;
    std::memset(r.IndHead, 0, sizeof r.IndHead);
    r.IndValue1 = r.IndValue2 = 0;
    std::memset(r.IndRecord, 0, sizeof r.IndRecord);
    r.IndRingValue[0] = r.IndRingValue[1] = 0;
    // An id other than 15 lands in the branch below and resets the IPM fields.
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
  // Copies a fixed 256 bytes without a length check, so the source must hold that many and must
  // not overlap the table.
  std::memcpy(TableOf(t), from, kDeadTimeTableSize);
}

void CopyWorkTable(WorkTable t, uint8_t* to) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  std::memcpy(to, TableOf(t), kDeadTimeTableSize);
}
