/*
 * Works out a scripted calibration run from the time since its start, with no thread or timer.
 * OnSetProc records the start, and Advance brings the block up to date whenever Block or Running
 * asks. Once a run ends, Advance leaves the block alone, so its final values stay readable.
 */
#include "sim/vc1/SimVc1Calib.h"

#include <algorithm>

#include "platform/sys/Tick.h"
#include "tests/sim/SimLocked.h"

namespace simvc1 {

void TSimVc1PosSensorCalib::Set(const Script& s) { SimLockedSet(m_, s_, s); }

void TSimVc1PosSensorCalib::SetSilent(bool on) { SimLockedSet(m_, silent_, on); }

uint8_t TSimVc1PosSensorCalib::Running() {
  std::lock_guard<std::mutex> lk(m_);
  Advance();
  return running_;
}

std::vector<std::pair<uint8_t, uint8_t>> TSimVc1PosSensorCalib::Commands() const { return SimLocked(m_, commands_); }

void TSimVc1PosSensorCalib::Advance() {
  if (!running_) return;
  const uint64_t steps = (MonotonicMs() - startMs_) / std::max<uint32_t>(s_.stepMs, 1);
  // At most one phase past the last one reported: 130 ms after the start with stepMs 40 is step 3,
  // but if only phase 1 was reported the result is 2. Running does not raise reported_, so polling
  // it cannot skip a phase.
  uint8_t phase = static_cast<uint8_t>(std::min<uint64_t>({steps, 6, static_cast<uint64_t>(reported_ + 1)}));
  uint8_t state = 3;
  if (s_.faultPhase >= 0 && phase >= s_.faultPhase) {
    phase = static_cast<uint8_t>(s_.faultPhase);
    state = s_.faultState;
  }
  // Wraps as a 16-bit angle, one full turn every 16 steps.
  uint16_t angle = static_cast<uint16_t>(4096 * steps + 1000);
  if (phase < 2 && s_.searchAngle >= 0) angle = static_cast<uint16_t>(s_.searchAngle);
  if (phase == 6) {
    // Finished: the offset found, and the procedure left.
    angle = s_.offset;
    state = 0;
  }
  block_[0] = phase;
  block_[1] = phase >= 2 ? s_.polePairs : 0;
  block_[2] = static_cast<uint8_t>(angle >> 8);
  block_[3] = static_cast<uint8_t>(angle);
  block_[4] = state;
  if (state != 3) running_ = 0;
}

void TSimVc1PosSensorCalib::OnSetProc(uint8_t procedure, uint8_t value) {
  if (procedure != 0 && procedure != 5) return;
  std::lock_guard<std::mutex> lk(m_);
  commands_.emplace_back(procedure, value);
  if (value == 0) {
    running_ = 0;
    std::fill(block_, block_ + 5, 0);
    return;
  }
  running_ = procedure == 5 ? 2 : 1;
  reported_ = -1;
  startMs_ = MonotonicMs();
}

bool TSimVc1PosSensorCalib::Block(std::vector<uint8_t>& out) {
  std::lock_guard<std::mutex> lk(m_);
  if (silent_) return false;
  Advance();
  reported_ = std::max<int>(reported_, block_[0]);
  out.insert(out.end(), block_, block_ + 5);
  return true;
}

}  // namespace simvc1
