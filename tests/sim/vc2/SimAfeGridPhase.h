// The AFE grid phase procedure for the simulated AFE (CMD_SET_PROC 6,
// result block 7), built in and settable by a test with
// TSimVc2Drive::SetProcScript(6, script). Block 7 as the AFE sends it
// behind the status part: two bytes, the result flags (bits 0..1 the
// phase index, bit 5 the phases inverted), the current vector x and y, the
// grid voltage (floats) and the 32-bit procedure state (below 2 running,
// 2 or more finished), little-endian.
#pragma once
#include <cstdint>
#include <vector>

#include "tests/sim/vc2/SimVc2Drive.h"

namespace simvc2 {

std::vector<uint8_t> GridPhaseBlock(uint8_t flags, float x, float y, float voltage, uint32_t state);
// `runningSteps` blocks in state 1 with no result yet and a rising current,
// then state 2 with the phase index and the inversion.
TSimVc2Drive::ProcScript GridPhaseScript(uint8_t index, bool inverted, unsigned runningSteps = 4);

}  // namespace simvc2
