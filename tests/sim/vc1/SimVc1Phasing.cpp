/*
 * Simulates two zeroing procedures as functions of the time the caller passes in. OnSetProc starts
 * or stops one, and Block, StatusFlags and AlarmWord each apply a due fault through Advance before
 * they answer, so they agree whichever is asked first. One procedure runs at a time, but each
 * keeps its own last block.
 */
#include "sim/vc1/SimVc1Phasing.h"

#include <algorithm>

#include "tests/sim/SimLocked.h"

namespace simvc1 {

namespace {
uint8_t HeldStep(uint8_t procedure) { return procedure == 9 ? 2 : 4; }
uint8_t RunningState(uint8_t procedure) { return procedure == 9 ? 7 : 5; }
}  // namespace

void TSimVc1Phasing::SetScript(const PhasingScript& script) {
  std::lock_guard<std::mutex> lk(m_);
  script_ = script;
  // Both values are divisors later on, so zero must not get through.
  script_.StepsPerPhase = std::max(script_.StepsPerPhase, 1u);
  script_.StepMs = std::max<uint32_t>(script_.StepMs, 1);
}

void TSimVc1Phasing::SetSilent(bool on) { SimLockedSet(m_, silent_, on); }

bool TSimVc1Phasing::Answers(uint8_t code) const {
  std::lock_guard<std::mutex> lk(m_);
  return !(silent_ && (code == 8 || code == 10));
}

void TSimVc1Phasing::OnSetProc(uint8_t procedure, uint8_t value, uint64_t nowMs) {
  std::lock_guard<std::mutex> lk(m_);
  if (procedure == 7 || procedure == 9) {
    if (value) {
      procedure_ = procedure;
      startMs_ = nowMs;
      alarm_ = 0;
      ++starts_;
      // A new run must not show the offset of the one before.
      last_[procedure == 9 ? 1 : 0] = Now{};
    } else if (procedure_ == procedure) {
      procedure_ = 0;
    }
  } else if (procedure == 0 && value == 0) {
    procedure_ = 0;
  }
}

// Comes before any use of procedure_, since it may end the run. The alarm then stays up until the
// next start; a stop does not clear it.
void TSimVc1Phasing::Advance(uint64_t nowMs) {
  if (procedure_ == 0 || script_.FaultAtStep < 0) return;
  const unsigned steps = static_cast<unsigned>((nowMs - startMs_) / script_.StepMs);
  if (steps < static_cast<unsigned>(script_.FaultAtStep)) return;
  // The drive faults: alarm raised, procedure over.
  alarm_ = script_.FaultAlarm;
  last_[procedure_ == 9 ? 1 : 0].state = 0;
  procedure_ = 0;
}

TSimVc1Phasing::Now TSimVc1Phasing::At(uint64_t nowMs) {
  Now n;
  if (procedure_ == 0) return n;
  const unsigned steps = static_cast<unsigned>((nowMs - startMs_) / script_.StepMs);
  const uint8_t held = HeldStep(procedure_);
  // With 3 steps per phase, steps 0 to 2 are phase 1, 3 to 5 phase 2 and 6 to 8 phase 3; from step
  // 9 procedure 7 holds at 4 and reports the offset, with angle 0.
  const unsigned phase = 1 + steps / script_.StepsPerPhase;
  n.state = RunningState(procedure_);
  if (phase < held) {
    n.step = static_cast<uint8_t>(phase);
    n.angle = static_cast<uint16_t>(4000 * (steps + 1));
  } else {
    n.step = held;
    n.offset = script_.Offset;
  }
  return n;
}

bool TSimVc1Phasing::Block(uint8_t code, uint64_t nowMs, std::vector<uint8_t>& out) {
  if (code != 8 && code != 10) return false;
  std::lock_guard<std::mutex> lk(m_);
  Now& l = last_[code == 10 ? 1 : 0];
  Advance(nowMs);
  // Refreshed only on request, so after a stop the block shows the values last reported, not those
  // at the stop.
  if (procedure_ == (code == 10 ? 9 : 7)) l = At(nowMs);
  // A stopped procedure keeps its last step and values, with state 0.
  if (procedure_ != (code == 10 ? 9 : 7)) l.state = 0;
  out.push_back(l.step);
  out.push_back(l.state);
  out.push_back(static_cast<uint8_t>(l.offset >> 8));
  out.push_back(static_cast<uint8_t>(l.offset));
  out.push_back(static_cast<uint8_t>(l.angle >> 8));
  out.push_back(static_cast<uint8_t>(l.angle));
  return true;
}

uint16_t TSimVc1Phasing::StatusFlags(uint16_t flags, uint64_t nowMs) {
  std::lock_guard<std::mutex> lk(m_);
  Advance(nowMs);
  return procedure_ ? static_cast<uint16_t>(flags | 0x20) : flags;
}

uint32_t TSimVc1Phasing::AlarmWord(uint32_t alarm, uint64_t nowMs) {
  std::lock_guard<std::mutex> lk(m_);
  Advance(nowMs);
  return alarm | alarm_;
}

// Does not advance the clock: a due fault shows here only after a block, status or alarm request.
uint8_t TSimVc1Phasing::Running() const { return SimLocked(m_, procedure_); }

unsigned TSimVc1Phasing::Starts() const { return SimLocked(m_, starts_); }

}  // namespace simvc1
