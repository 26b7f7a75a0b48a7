// The state words of a running drive as the simulated drives move them:
// the upper six bits of each word (10..15) count the drive's polls, as a
// drive's state bits and sign-of-life counter change while it runs, and
// the top bit of each group of four (3, 7, 11, 15) changes alone in turn,
// as a word shown in groups of four digits must show a group whose top bit
// alone changed; the other lower bits (the power state machine, the fault
// bit, the remote bit 9) stay as set, so the frame's own remote control
// keeps its state. As an option a drive counts its polls in the whole word
// instead (bit 0 flips at every poll, bit 1 at every second, ...), as a
// drive that shows a sign of life in its low bits does; that count, too,
// passes over the remote bit (bits 0..8 hold its low nine bits, 10..15 the
// rest), or every 512th poll would hand the frame's remote control over
// and back, a change of the drive's own and no sign of life.
#pragma once

#include <cstdint>

constexpr uint16_t kSimMovingWordBits = 0xFC88;

// What poll n changes in a moving word against poll n - 1: the word is
// XORed with it, so bits a test sets on its own stay set until a count
// passes over them. An odd poll steps the count in bits 10..15 (the count
// of odd polls); an even poll changes the top bit of one group alone, the
// groups in turn from bit 3 to bit 15.
constexpr uint16_t SimMovingWordStep(uint32_t n) {
  if (n % 2 == 0) return static_cast<uint16_t>(0x0008u << (4 * ((n / 2 - 1) % 4)));
  const uint32_t c = (n + 1) / 2;
  return static_cast<uint16_t>(((c ^ (c - 1)) << 10) & 0xFC00);
}

// Where a moving word counts the polls.
enum class SimWordCount : uint8_t { UpperBits, WholeWord };

// Which state words move: both (the status word and the control word, or
// VC1's two status words), or the status word alone, as a drive whose
// only change is a sign of life in that word.
enum class SimMovingWords : uint8_t { Both, StatusOnly };

// The count of n polls in the whole word, the remote bit 9 left out.
constexpr uint16_t SimWholeWordCount(uint32_t n) { return static_cast<uint16_t>((n & 0x01FFu) | ((n >> 9) << 10)); }

// The polls (below 32768) whose count a word shows, from what the count
// turned over in it (the word XOR the word before the first poll).
constexpr uint32_t SimWholeWordPolls(uint16_t turned) { return (turned & 0x01FFu) | ((turned >> 10u) << 9u); }

constexpr uint16_t SimMovingWordStep(uint32_t n, SimWordCount count) {
  return count == SimWordCount::WholeWord ? static_cast<uint16_t>(SimWholeWordCount(n) ^ SimWholeWordCount(n - 1))
                                          : SimMovingWordStep(n);
}

// The bits of a moving word that polls n0 + 1 .. n1 changed.
constexpr uint16_t SimMovingWordBitsChanged(uint32_t n0, uint32_t n1, SimWordCount count) {
  uint16_t bits = 0;
  for (uint32_t n = n0 + 1; n <= n1 && bits != 0xFFFF; ++n) bits = static_cast<uint16_t>(bits | SimMovingWordStep(n, count));
  return bits;
}
