// The state words of a running drive as the simulated drives move them:
// the upper six bits of each word (10..15) count the drive's polls, as a
// drive's state bits and sign-of-life counter change while it runs; the
// lower bits (the power state machine, the fault bit, the remote bit 9)
// stay as set, so the frame's own remote control keeps its state.
#pragma once

#include <cstdint>

constexpr uint16_t kSimMovingWordBits = 0xFC00;

// What poll n changes in a moving word against poll n - 1: the word is
// XORed with it, so bits a test sets on its own stay set until a count
// passes over them.
constexpr uint16_t SimMovingWordStep(uint32_t n) {
  return static_cast<uint16_t>(((n ^ (n - 1)) << 10) & kSimMovingWordBits);
}
