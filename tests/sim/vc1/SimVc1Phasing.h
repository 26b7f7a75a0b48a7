// The zeroing procedures of the simulated VC1 drive: CMD_SET_PROC 7 with 1
// starts the encoder zeroing (result block 8, procedure state 5), 9 with 1
// the absolute-encoder zeroing (block 10, state 7); (7, 0), (9, 0) and
// (0, 0) stop them. Each block is [step][procedure state][sensor offset
// u16][electrical angle u16], numbers most significant byte first.
//
// The drive works on its own clock, one step every StepMs: it pulls the
// rotor through the steps below the held step (4, or 2 for the absolute
// encoder), StepsPerPhase steps each, turning it a little a step, then
// holds it and reports the offset it found (Offset). The status flags say
// the power is on (bit 5) while a procedure runs. A fault step raises the
// alarm word and ends the procedure (state 0); a silent drive answers no
// request for block 8 or 10 while the procedure goes on.
//
// Thread-safe; the simulated drive calls it from its answer thread.
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

namespace simvc1 {

constexpr uint16_t kSimVc1PhasingOffset = 15000;  // 82.40 degrees

struct PhasingScript {
  uint32_t StepMs = 40;
  unsigned StepsPerPhase = 3;
  uint16_t Offset = kSimVc1PhasingOffset;
  // The step (counted from the start, 0 first) at which the drive faults;
  // -1 none. Its alarm word then.
  int FaultAtStep = -1;
  uint32_t FaultAlarm = 0x00000004;
};

class TSimVc1Phasing {
 public:
  void SetScript(const PhasingScript& script);
  // The drive stops (true) or starts again answering blocks 8 and 10.
  void SetSilent(bool on);
  // What the drive answers to a block request: false when it keeps still.
  bool Answers(uint8_t code) const;

  // Hooks of the drive: a procedure command, the data of block 8 or 10
  // (false for other codes), the status flags and alarm word as reported.
  void OnSetProc(uint8_t procedure, uint8_t value, uint64_t nowMs);
  bool Block(uint8_t code, uint64_t nowMs, std::vector<uint8_t>& out);
  uint16_t StatusFlags(uint16_t flags, uint64_t nowMs);
  uint32_t AlarmWord(uint32_t alarm, uint64_t nowMs);

  // The procedure running now: 0 none, 7 or 9.
  uint8_t Running() const;
  unsigned Starts() const;

 private:
  struct Now {
    uint8_t step = 0, state = 0;
    uint16_t offset = 0, angle = 0;
  };
  Now At(uint64_t nowMs);        // under m_
  void Advance(uint64_t nowMs);  // under m_: the fault step when it is due
  mutable std::mutex m_;
  PhasingScript script_;
  bool silent_ = false;
  uint8_t procedure_ = 0;
  uint64_t startMs_ = 0;
  uint32_t alarm_ = 0;
  unsigned starts_ = 0;
  Now last_[2];  // blocks 8 and 10 as last reported
};

}  // namespace simvc1
