/*
 * Gives the calibration windows their common frame and typed copies of the block results for
 * cogging, sine/cosine, linear estimation and position sensor. Each Take function reads its fields
 * from the application record under ImageLock and returns them by value, so a window can evaluate
 * them without the lock. The Reset functions clear the fields that would make an old result look
 * current, and how much they clear differs by block. The functions at the end read single values
 * of the live image and status under the same lock.
 */
#include "vc2/commissioning/Vc2CalibCommon.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/Graph_draw.h"
#include "core/forms/Graph_rotx.h"
#include "platform/sys/Tick.h"

// The rows are picked by position, so inserting or reordering rows in ProcWindowTable gives the
// windows another procedure's settings unless these indices follow.
const ProcWindowRow& kSinCosRow = ProcWindowTable[3];
const ProcWindowRow& kCoggingRow = ProcWindowTable[8];
const ProcWindowRow& kLinearEstRow = ProcWindowTable[9];
const ProcWindowRow& kPosSensorRow = ProcWindowTable[10];

// ---------------------------------------------------------------- frame
TVC2CalibForm::TVC2CalibForm(TComponent* AOwner, const ProcWindowRow& row, const wchar_t* name, bool currentBar)
    : TVC2ProcForm(AOwner, row, name) {
  if (currentBar) return;
  // Hiding the parent takes the bar's surroundings away with it; the null pointer tells the run
  // that there is no bar to update.
  Image_bar_current->Parent->Visible = false;
  Run.CurrentBar = nullptr;
}

void TVC2CalibForm::CreateRun() {
  // The state is replaced first, since the assignment would otherwise wipe the tick. Starting
  // LastLinkTick at the present time keeps the link watch from measuring from zero.
  Run.S = ProcWindowState{};
  Run.S.LastLinkTick = GetTickCount();
  CreateStatusBar();
}

// ---------------------------------------------------------------- block 9
CogBlock TakeCogBlock() {
  CogBlock b;
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  const DrvAppRecord& a = _VC2._DrvApp;
  b.State = a.Results.CogStep;
  b.ProcCode = a.DriveProcCode.load();
  b.Position = a.Results.CogValue16;
  b.SearchCounter = static_cast<int32_t>(a.Results.CogValue32);
  b.WritePos = a.CogWritePos.load();
  return b;
}

void ResetCogBlock() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  // Only the step and the search counter are cleared; position, write position, flags and the
  // table itself stay.
  _VC2._DrvApp.Results.CogStep = 0;
  _VC2._DrvApp.Results.CogValue32 = 0;
}

bool CogFlagTest(uint8_t bit) { return (_VC2._DrvApp.CogFlags.load() & bit) != 0; }
void CogFlagSet(uint8_t bit) { _VC2._DrvApp.CogFlags.fetch_or(bit); }
void CogFlagClear(uint8_t bits) { _VC2._DrvApp.CogFlags.fetch_and(static_cast<uint8_t>(~bits)); }
bool CogFlagTake(uint8_t bit) {
  // The old value comes back from the same atomic step that clears the bit, so a bit set by the
  // link just afterwards survives for the next call.
  return (_VC2._DrvApp.CogFlags.fetch_and(static_cast<uint8_t>(~bit)) & bit) != 0;
}

// ---------------------------------------------------------------- block 13
SinCosBlock TakeSinCosBlock() {
  SinCosBlock b;
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  const DrvProcedureResults& r = _VC2._DrvApp.Results;
  b.State = r.SinCosStep;
  b.ProcCode = _VC2._DrvApp.DriveProcCode.load();
  // Twelve bytes: two signed 16-bit offsets at 0 and 2, then two floats at 4 and 8. Offset bytes
  // FE FF read as -2. The raw bytes are kept beside the decoded values.
  std::memcpy(b.Raw, r.SinCos, 12);
  b.SinOffset = static_cast<int16_t>(byteorder::Le16(b.Raw));
  b.CosOffset = static_cast<int16_t>(byteorder::Le16(b.Raw + 2));
  b.SinGain = FloatLe(b.Raw + 4);
  b.CosGain = FloatLe(b.Raw + 8);
  return b;
}

void ResetSinCosBlock() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  _VC2._DrvApp.Results.SinCosStep = 0;
}

// ---------------------------------------------------------------- block 17
LinearBlock TakeLinearBlock() {
  LinearBlock b;
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  const DrvAppRecord& a = _VC2._DrvApp;
  const uint8_t* v = a.Results.LinResult;
  b.State = a.Results.LinStep;
  b.ProcCode = a.DriveProcCode.load();
  b.Flags = a.ProcedureAckByte.load();
  // Both halves are widened as unsigned before they are joined, so a low half with its top bit set
  // cannot spread into the high half. FFFFFFFE low and FFFFFFFF high give -2.
  auto s64 = [](const uint8_t* p) {
    return static_cast<int64_t>(static_cast<uint64_t>(byteorder::Le32(p)) |
                                static_cast<uint64_t>(byteorder::Le32(p + 4)) << 32);
  };
  auto s32 = [](const uint8_t* p) { return static_cast<int32_t>(byteorder::Le32(p)); };
  b.P1 = s64(v);
  b.P2 = s64(v + 8);
  b.S1 = s32(v + 16);
  b.S2 = s32(v + 20);
  b.S3 = s32(v + 24);
  b.S4 = s32(v + 28);
  b.P3 = s64(v + 32);
  b.P4 = s64(v + 40);
  return b;
}

void ResetLinearBlock() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  DrvAppRecord& a = _VC2._DrvApp;
  std::memset(a.Results.LinResult, 0, sizeof a.Results.LinResult);
  a.Results.LinStep = 0;
  // Clears bit 0 alone and keeps the other flags, as the byte is shared with the identification
  // procedures.
  a.ProcedureAckByte.fetch_and(static_cast<uint8_t>(~0x01));
}

// ---------------------------------------------------------------- block 2
PosSensorBlock TakePosSensorBlock() {
  PosSensorBlock b;
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  // One word packs three values: 0x02040100 splits into step 2, 4 pole pairs and angle 256. The
  // narrowing casts drop the higher bits.
  const uint32_t v = static_cast<uint32_t>(_VC2._DrvApp.Results.PosCalValue);
  b.Step = static_cast<uint8_t>(v >> 24);
  b.PolePairs = static_cast<uint8_t>(v >> 16);
  b.Angle = static_cast<uint16_t>(v);
  b.ProcCode = _VC2._DrvApp.DriveProcCode.load();
  return b;
}

void ResetPosSensorBlock() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  _VC2._DrvApp.Results.PosCalValue = 0;
  // Unlike the other resets here, this one also clears the procedure code, so the next block read
  // does not show the code of an earlier run.
  _VC2._DrvApp.DriveProcCode.store(0);
}

// ---------------------------------------------------------------- image, status
uint16_t CalibImageU16(uint32_t offset) {
  // The offset is in bytes and is not range-checked: the caller must leave two bytes within the
  // image, or four for CalibImageU32.
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return byteorder::Le16(_VC2.DriveImage[0] + offset);
}

uint32_t CalibImageU32(uint32_t offset) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return byteorder::Le32(_VC2.DriveImage[0] + offset);
}

uint8_t CalibStatusFlags() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return _VC2.Status.Flags;
}
