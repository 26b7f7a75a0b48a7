// The state words of a running drive as the simulated drives move them:
// the upper six bits of each word (10..15) count the drive's polls, as a
// drive's state bits and sign-of-life counter change while it runs; the
// lower bits (the power state machine, the fault bit, the remote bit 9)
// stay as set, so the frame's own remote control keeps its state. As an
// option a drive counts its polls in the whole word instead (bit 0 flips
// at every poll, bit 1 at every second, ...), as a drive that shows a
// sign of life in its low bits does.
#pragma once

#include <cstdint>

constexpr uint16_t kSimMovingWordBits = 0xFC00;

// What poll n changes in a moving word against poll n - 1: the word is
// XORed with it, so bits a test sets on its own stay set until a count
// passes over them.
constexpr uint16_t SimMovingWordStep(uint32_t n) {
  return static_cast<uint16_t>(((n ^ (n - 1)) << 10) & kSimMovingWordBits);
}

// Where a moving word counts the polls.
enum class SimWordCount : uint8_t { UpperBits, WholeWord };

constexpr uint16_t SimMovingWordStep(uint32_t n, SimWordCount count) {
  return count == SimWordCount::WholeWord ? static_cast<uint16_t>(n ^ (n - 1)) : SimMovingWordStep(n);
}

// The bits of a moving word that polls n0 + 1 .. n1 changed.
constexpr uint16_t SimMovingWordBitsChanged(uint32_t n0, uint32_t n1, SimWordCount count) {
  uint16_t bits = 0;
  for (uint32_t n = n0 + 1; n <= n1 && bits != 0xFFFF; ++n) bits = static_cast<uint16_t>(bits | SimMovingWordStep(n, count));
  return bits;
}
