/*
 * Builds each phasing script as six-byte result blocks: three per state below the done state, with
 * offset 0 and a moving angle, then one in the done state with the found offset and angle 0.
 */
#include "tests/sim/vc2/SimVc2Phasing.h"

namespace simvc2 {

namespace {

std::vector<uint8_t> Step(uint8_t state, uint8_t code, uint16_t offset, uint16_t angle) {
  return {state,
          code,
          static_cast<uint8_t>(offset & 0xFF),
          static_cast<uint8_t>(offset >> 8),
          static_cast<uint8_t>(angle & 0xFF),
          static_cast<uint8_t>(angle >> 8)};
}

}  // namespace

bool BuiltInPhasingScript(uint8_t mode, PhasingScript& out) {
  uint8_t code, done;
  switch (mode) {
    case 7: out.block = 8, code = 5, done = 4; break;
    case 9: out.block = 10, code = 7, done = 2; break;
    case 12: out.block = 12, code = 8, done = 3; break;
    default: return false;
  }
  out.steps.clear();
  // Three steps per state while the rotor is positioned, then the result.
  for (uint8_t state = 1; state < done; ++state)
    for (uint16_t k = 0; k < 3; ++k)
      out.steps.push_back(Step(state, code, 0, static_cast<uint16_t>(4000 * (3 * state + k))));
  out.steps.push_back(Step(done, code, kSimPhasingOffset, 0));
  return true;
}

}  // namespace simvc2
