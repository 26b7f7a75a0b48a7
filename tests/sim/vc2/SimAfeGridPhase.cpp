/*
 * Encodes the result payloads of the simulated AFE's grid phase procedure and strings them into a
 * script, the finished block last.
 */
#include "tests/sim/vc2/SimAfeGridPhase.h"

#include <cstring>

#include "tests/sim/vc2/SimVc2Protocol.h"

namespace simvc2 {

std::vector<uint8_t> GridPhaseBlock(uint8_t flags, float x, float y, float voltage, uint32_t state) {
  std::vector<uint8_t> b = {0, 0, flags};
  for (float f : {x, y, voltage}) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    const std::size_t at = b.size();
    b.resize(at + 4);
    PutLe32(&b[at], u);
  }
  const std::size_t at = b.size();
  b.resize(at + 4);
  PutLe32(&b[at], state);
  return b;
}

TSimVc2Drive::ProcScript GridPhaseScript(uint8_t index, bool inverted, unsigned runningSteps) {
  TSimVc2Drive::ProcScript s;
  s.block = 7;
  for (unsigned k = 0; k < runningSteps; ++k)
    s.steps.push_back(GridPhaseBlock(0, 3.0f + static_cast<float>(k), 4.0f, 400.0f, 1));
  // The index is cut to two bits so that it cannot spill into the other flags: index 2 with
  // inversion gives 0x22.
  const uint8_t flags = static_cast<uint8_t>((index & 0x03) | (inverted ? 0x20 : 0));
  s.steps.push_back(GridPhaseBlock(flags, 3.0f, 4.0f, 400.0f, 2));
  return s;
}

}  // namespace simvc2
