// Scripts of the calibration procedures for the simulated VC2 drive, set
// by a test with TSimVc2Drive::SetProcScript(mode, script): cogging (mode
// 8, block 9), sin/cos (13, block 13), linear position estimator (18,
// block 17) and position sensor (0 or 5, block 2). Payloads as the drive
// sends them behind the status part.
#pragma once
#include <cstdint>
#include <vector>

#include "tests/sim/vc2/SimVc2Drive.h"

namespace simvc2 {

// Block 9: two zero-search steps (state 1), then the 256-byte table in
// chunks of `chunk` bytes (state 2; position p, count chunk - 1), and a
// last block with state 5. With failSearch the zero search never ends:
// every step is state 1 with a search counter past 196,608.
TSimVc2Drive::ProcScript CoggingScript(const std::vector<uint8_t>& table, unsigned chunk = 16,
                                       bool failSearch = false);
// One cogging block: state, code, position, counter, write position and
// the table bytes (count = bytes - 1; no bytes: count 0 and none sent).
std::vector<uint8_t> CoggingBlock(uint8_t state, uint8_t code, uint16_t position, int32_t counter, uint16_t writePos,
                                  const std::vector<uint8_t>& bytes);

// Block 13: `steps` blocks with state 1, then state 3 with the values.
TSimVc2Drive::ProcScript SinCosScript(int16_t sinOffset, int16_t cosOffset, float sinGain, float cosGain,
                                      unsigned steps = 3);
std::vector<uint8_t> SinCosBlock(uint8_t state, int16_t sinOffset, int16_t cosOffset, float sinGain, float cosGain);

// Block 17: values P1, P2, S1..S4, P3, P4 (little-endian) behind state,
// code and flags.
struct LinearValues {
  int64_t P1 = 0, P2 = 0;
  int32_t S1 = 0, S2 = 0, S3 = 0, S4 = 0;
  int64_t P3 = 0, P4 = 0;
};
std::vector<uint8_t> LinearBlock(uint8_t flags, const LinearValues& v, uint8_t code = 0);
// `steps` running blocks, then one with flags bit 0 (and bit 1 when
// directionError).
TSimVc2Drive::ProcScript LinearScript(const LinearValues& v, unsigned steps = 3, bool directionError = false);

// Block 2: step, pole pairs, angle (sent high byte first), code.
std::vector<uint8_t> PosSensorBlock(uint8_t step, uint8_t polePairs, uint16_t angle, uint8_t code = 3);
// Steps 0 .. 5 with code 3, then step 6 with the result.
TSimVc2Drive::ProcScript PosSensorScript(uint8_t polePairs, uint16_t angle);

}  // namespace simvc2
