// What the calibration windows share (cogging, sin/cos, position sensor,
// linear position estimator): their result blocks as last stored by the
// link (2, 9, 13, 17), copied whole under the line's lock; their rows of
// the procedure-window table. The texts, message lines, angle text and
// dial marker they share with the VC1 line are in commissioning/CalibParts.h.
//
// User-interface thread, except that the Take... readers may run anywhere.
#pragma once
#include <cstdint>
#include <vector>

#include "commissioning/CalibParts.h"
#include "core/Globvar.h"
#include "platform/ui/Vcl.h"
#include "vc2/commissioning/Vc2ProcForm.h"
#include "vc2/commissioning/Vc2ProcWindow.h"

// Result-block ids of the calibrations.
enum : uint8_t {
  BLOCK_POS_SENSOR = 2,
  BLOCK_COGGING = 9,
  BLOCK_SINCOS = 13,
  BLOCK_LIN_POS_EST = 17,
};

extern const ProcWindowRow& kSinCosRow;
extern const ProcWindowRow& kCoggingRow;
extern const ProcWindowRow& kLinearEstRow;
extern const ProcWindowRow& kPosSensorRow;

// Block 9 (the table bytes themselves are in image 0 at 264).
struct CogBlock {
  uint8_t State = 0;
  uint8_t ProcCode = 0;
  uint16_t Position = 0;       // 65536 = one turn
  int32_t SearchCounter = 0;
  uint16_t WritePos = 0;
};
CogBlock TakeCogBlock();
// State and search counter back to 0 (Start).
void ResetCogBlock();

// CogFlags (ProcResultArea, changed by both threads one atomic step at a
// time): bit 0 a run was started, bit 1 the zero search failed, bit 2 the
// stop after that failure was sent, bit 3 new table bytes arrived.
enum : uint8_t { COG_STARTED = 0x01, COG_SEARCH_FAILED = 0x02, COG_STOP_SENT = 0x04, COG_NEW_TABLE = 0x08 };
bool CogFlagTest(uint8_t bit);
void CogFlagSet(uint8_t bit);
void CogFlagClear(uint8_t bits);
// Clears the bit and tells whether it was set.
bool CogFlagTake(uint8_t bit);

// Block 13: the four values in the image's layout (offset 632).
struct SinCosBlock {
  uint8_t State = 0;
  uint8_t ProcCode = 0;
  int16_t SinOffset = 0;
  int16_t CosOffset = 0;
  float SinGain = 0;
  float CosGain = 0;
  uint8_t Raw[12] = {};
};
SinCosBlock TakeSinCosBlock();
void ResetSinCosBlock();

// Block 17.
struct LinearBlock {
  uint8_t State = 0;
  uint8_t ProcCode = 0;
  uint8_t Flags = 0;  // ProcResultFlags: bit 0 finished, bit 1 direction error
  int64_t P1 = 0, P2 = 0;
  int32_t S1 = 0, S2 = 0, S3 = 0, S4 = 0;
  int64_t P3 = 0, P4 = 0;
};
LinearBlock TakeLinearBlock();
// The 48 value bytes, the step and the flags back to 0 (Start).
void ResetLinearBlock();

// Block 2.
struct PosSensorBlock {
  uint8_t Step = 0;
  uint8_t PolePairs = 0;
  uint16_t Angle = 0;  // 65536 per electrical turn
  uint8_t ProcCode = 0;
};
PosSensorBlock TakePosSensorBlock();
// Step, pole pairs, angle and DriveProcCode back to 0 (Start).
void ResetPosSensorBlock();

// Image 0 fields read under the line's lock.
uint16_t CalibImageU16(uint32_t offset);
uint32_t CalibImageU32(uint32_t offset);
// Flags byte of the status record.
uint8_t CalibStatusFlags();

// The procedure frame of the calibration windows: the run state and the
// status bar of FormCreate, and the window's CurrentBar hidden where it has
// none.
class TVC2CalibForm : public TVC2ProcForm {
 public:
  TVC2CalibForm(TComponent* AOwner, const ProcWindowRow& row, const wchar_t* name, bool currentBar);

 protected:
  // FormCreate: a fresh run state, the link counted as seen now, the Stbarx.
  void CreateRun();
};

// Controls of the calibration windows: CalibPanel and CalibFlow in
// commissioning/CalibParts.h.

// A field of image 0 for an editor or a write.
template <class T>
T* CalibField(uint32_t offset) {
  return reinterpret_cast<T*>(_VC2.DriveImage[0] + offset);
}
