// Built-in scripts of the simulated VC2 drive's phasing procedures: encoder
// phasing (mode 7, block 8, code 5, done at state 4), absolute-encoder
// phasing (mode 9, block 10, code 7, done at state 2) and resolver phasing
// (mode 12, block 12, code 8, done at state 3). Each step is a phasing
// result block: state, procedure code, sensor offset, electrical angle
// (little-endian); the rotor turns a little per step and the last step
// carries the offset the drive found (kSimPhasingOffset). The Hall code is
// part of the status record: tests set it with SetStatusBytes.
#pragma once
#include <cstdint>
#include <vector>

namespace simvc2 {

constexpr uint16_t kSimPhasingOffset = 15000;  // 82.40 degrees

struct PhasingScript {
  uint8_t block = 0;
  std::vector<std::vector<uint8_t>> steps;
};
// False for a mode that is not a phasing procedure.
bool BuiltInPhasingScript(uint8_t mode, PhasingScript& out);

}  // namespace simvc2
