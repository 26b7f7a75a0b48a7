// The VC2 line's procedure result blocks, as the procedure windows see
// them: the result-block ids, the drive's own procedure codes, and readers
// that take a consistent copy of what the link thread stored for a block.
// The procedure modes and BlockArrived are every line's
// (commissioning/DriveProcedure.h).
//
// Threads: the CMD_REQ_BLOCK reply handler (links/msg/MessageReplies) stores a
// block under _VC2.ImageLock and only then sets BlockArrived; the Take...Block
// readers copy the whole block under the same lock, so one window tick
// never mixes two blocks. The work tables (dead time, identification) are
// the link's own 256-byte copies in _VC2._DrvApp; the windows reload them
// from the image under the lock too.
//
// No window code here: builds and tests without Qt.
#pragma once
#include <cstdint>

#include "commissioning/DriveProcedure.h"

// Result-block ids (CMD_REQ_BLOCK) the windows of this library ask for.
enum : uint8_t {
  BLOCK_I2T = 3,
  BLOCK_DEAD_TIME = 14,
  BLOCK_IM_IDENT = 15,
  BLOCK_IPM_IDENT = 16,
};

// DriveProcCode: the procedure the drive runs, in its own numbering.
enum : uint8_t {
  PROC_CODE_POS_SENSOR = 3,
  PROC_CODE_ENC_PHASING = 5,
  PROC_CODE_COGGING = 6,
  PROC_CODE_ABS_PHASING = 7,
  PROC_CODE_RESOLVER = 8,
  PROC_CODE_DEAD_TIME = 10,
  PROC_CODE_IM = 11,
  PROC_CODE_IPM = 12,
};

// ProcResultArea: what the link layer stored last for each block (the
// state or step bytes, ProcResultFlags, results, the work tables), kept in
// _VC2._DrvApp under _VC2.ImageLock; read it through the Take... readers.
struct DrvAppRecord;
DrvAppRecord& ProcResultArea();

// The procedure the drive runs now (DriveProcCode).
uint8_t DriveProcCodeNow();

// ---- Block payloads as last stored
constexpr unsigned kDeadTimeTableSize = 256;
constexpr uint32_t kDeadTimeImageOffset = 5472;

struct DeadTimeBlock {
  uint8_t State = 0;
  uint8_t ProcCode = 0;
  float Rs[3] = {};                       // phase resistances [Ohm]
  uint8_t Table[kDeadTimeTableSize] = {};  // the work copy
};

// MagnetisingCurve: step s [A], then tables A and B of 16 inductances [H]
// at the peak currents (k + 1) x s.
struct MagnetisingCurve {
  float Step = 0;
  float A[16] = {};
  float B[16] = {};
};
constexpr unsigned kMagnetisingCurveSize = 132;
MagnetisingCurve CurveFromBytes(const uint8_t* bytes);
void CurveToBytes(const MagnetisingCurve& c, uint8_t* bytes);

// What both motor identifications' blocks start with: the run's step, the
// drive's procedure code, the phase shown, the result flags and the stator
// resistance found in phase 0.
struct IdentBlockHead {
  uint8_t Step = 0;
  uint8_t ProcCode = 0;
  uint8_t Phase = 0;
  uint8_t ProcResultFlags = 0;  // bit 0 complete
  float Rs = 0;                 // [Ohm]
};

struct InductionBlock : IdentBlockHead {
  float Im = 0;               // phase 1, magnetising current [A]
  float Leakage = 0;          // phase 2 [H]
  MagnetisingCurve Curve[2];  // phases 3 and 4
  float SampleScale = 0;      // phase 5
  float Tr = 0;               // phase 5, rotor time constant [s]
  uint8_t Table[kDeadTimeTableSize] = {};
  // The curve of the later phase that sent one (4 before 3).
  const MagnetisingCurve& LatestCurve() const { return Curve[1].Step != 0 ? Curve[1] : Curve[0]; }
};

struct IpmBlock : IdentBlockHead {
  float Ld = 0;       // [H]
  float Lq = 0;       // [H]
  float Flux = 0;     // [Wb]
  uint8_t Table[kDeadTimeTableSize] = {};
};

DeadTimeBlock TakeDeadTimeBlock();
InductionBlock TakeInductionBlock();
IpmBlock TakeIpmBlock();
// Drive and motor I2t bytes of block 3.
void TakeI2tBytes(uint8_t& drive, uint8_t& motor);

// The window's block fields back to "nothing received" before a Start.
void ResetDeadTimeBlock();
void ResetIdentBlock(uint8_t block);  // 15 or 16

// Work tables: load from image 0 (or the view's image) under the lock.
enum class WorkTable : uint8_t { DeadTime, Induction, Ipm };
void LoadWorkTable(WorkTable t, const uint8_t* from);
void CopyWorkTable(WorkTable t, uint8_t* to);
