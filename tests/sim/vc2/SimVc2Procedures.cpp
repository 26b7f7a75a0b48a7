// Scripted procedures of the simulated VC2 drive (see SimVc2Drive.h): the
// built-in scripts of the dead-time acquisition and the two motor
// identifications, and the steps a CMD_SET_PROC and a CMD_REQ_BLOCK take.
#include <cstring>

#include "tests/sim/vc2/SimAfeGridPhase.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/sim/vc2/SimVc2Phasing.h"
#include "tests/sim/SimLocked.h"

using namespace simvc2;

namespace {

using Bytes = std::vector<uint8_t>;

void PutF32(Bytes& b, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  const std::size_t at = b.size();
  b.resize(at + 4);
  PutLe32(&b[at], u);
}

void PutU16(Bytes& b, uint16_t v) {
  const std::size_t at = b.size();
  b.resize(at + 2);
  PutLe16(&b[at], v);
}

// The table in 16 chunks of 16 bytes behind `head`.
void TableChunks(std::vector<Bytes>& steps, const Bytes& table, const std::function<Bytes(unsigned)>& head) {
  // Reads 256 bytes of `table`, so a shorter one must not get here. Behind the head go the byte
  // offset (chunk 15: 240) and the length 16.
  for (unsigned k = 0; k < 16; ++k) {
    Bytes b = head(k);
    PutU16(b, static_cast<uint16_t>(16 * k));
    b.push_back(16);
    b.insert(b.end(), table.begin() + 16 * k, table.begin() + 16 * (k + 1));
    steps.push_back(std::move(b));
  }
}

// 128 signed 16-bit entries: the first 64 rise from 50 to 239, the other 64 are their negatives,
// -50 to -239.
Bytes DefaultTable() {
  Bytes t(256);
  for (int k = 0; k < 64; ++k) {
    const int16_t pos = static_cast<int16_t>(50 + 3 * k);
    const int16_t neg = static_cast<int16_t>(-50 - 3 * k);
    PutLe16(&t[2 * k], static_cast<uint16_t>(pos));
    PutLe16(&t[128 + 2 * k], static_cast<uint16_t>(neg));
  }
  return t;
}

}  // namespace

TSimVc2Drive::ProcScript TSimVc2Drive::BuiltInScript(uint8_t mode) const {
  // The AFE numbers its procedures its own way: 6 is the grid phase.
  if (!IsVc2()) return mode == 6 ? simvc2::GridPhaseScript(2, true) : ProcScript{};
  // A stored table of another size is passed over, which keeps TableChunks within its bounds.
  const Bytes table = procTable_.size() == 256 ? procTable_ : DefaultTable();
  ProcScript s;
  switch (mode) {
    case 15: {  // dead time, block 14, code 10: state 1 per chunk, 3 with the last
      s.block = 14;
      TableChunks(s.steps, table, [](unsigned k) {
        Bytes b = {static_cast<uint8_t>(k == 15 ? 3 : 1), 10, 0};
        PutF32(b, 0.5f);
        PutF32(b, 0.625f);
        PutF32(b, 0.75f);
        return b;
      });
      break;
    }
    case 16:    // induction motor, block 15, code 11
    case 17: {  // IPM motor, block 16, code 12
      const bool im = mode == 16;
      const uint8_t code = im ? 11 : 12;
      s.block = im ? 15 : 16;
      // Shared by reference between the chunk head and `value`, so the numbering runs on: chunks
      // take 1 to 16, the first result 17, the last 22 for mode 16 and 19 for mode 17.
      uint8_t step = 1;
      TableChunks(s.steps, table, [&](unsigned) {
        // Step, code, two zero bytes, 0.8 and eight zero bytes, sized at
        // once (growing it in steps trips a false bounds warning).
        Bytes b(16, 0);
        b[0] = step++;
        b[1] = code;
        const float f = 0.8f;
        uint32_t u;
        std::memcpy(&u, &f, 4);
        PutLe32(&b[4], u);
        return b;
      });
      auto value = [&](uint8_t phase, float v, uint8_t flags = 0) {
        Bytes b = {step++, code, phase, flags};
        PutF32(b, v);
        s.steps.push_back(std::move(b));
      };
      if (im) {
        value(1, 6.0f);
        value(2, 0.004f);
        for (uint8_t phase : {3, 4}) {
          Bytes b = {step++, code, phase, 0};
          PutF32(b, 1.0f);
          // The 32 values are two equal runs of 16, from 0.1 to 0.115; the block comes to 4 + 4 +
          // 128 = 136 bytes.
          for (int k = 0; k < 32; ++k) PutF32(b, 0.1f + 0.001f * (k % 16));
          s.steps.push_back(std::move(b));
        }
        for (uint8_t flags : {0, 1}) {
          Bytes b = {step++, code, 5, flags};
          PutF32(b, 1.0f);
          PutF32(b, 0.125f);
          b.push_back(0);
          s.steps.push_back(std::move(b));
        }
      } else {
        value(1, 0.002f);
        value(2, 0.003f);
        value(3, 0.2f, 1);
      }
      break;
    }
    // A mode that is no phasing procedure either leaves the steps empty, and ProcCommand then
    // ignores the start.
    default: {
      PhasingScript p;
      if (BuiltInPhasingScript(mode, p)) {
        s.block = p.block;
        s.steps = std::move(p.steps);
      }
      break;
    }
  }
  return s;
}

// Value 0 stops and value 1 starts; other values change nothing. A start during a run replaces the
// running script and begins again at step 0.
void TSimVc2Drive::ProcCommand(uint8_t mode, uint16_t value) {
  if (value == 0) {
    // Mode 0 stops whichever procedure runs; another mode has to match the running one.
    if (!procRunning_ || (mode != procMode_ && mode != 0)) return;
    procRunning_ = false;
    if (IsVc2()) status_[0] = static_cast<uint8_t>(status_[0] & ~0x20);
    auto it = blocks_.find(procActive_.block);
    // Zeroes the first two bytes of the last served block, so that it no longer shows the stopped
    // run's state. A test's script may hold shorter blocks, hence the size check.
    if (it != blocks_.end() && it->second.size() >= 2) {
      it->second[0] = 0;
      it->second[1] = 0;
    }
    return;
  }
  if (procRefuse_ || value != 1) return;
  // A script set by a test goes before the built-in one, even when it is empty: that makes the
  // drive ignore the start. It is copied, so it can be started again.
  const auto it = procScripts_.find(mode);
  ProcScript s = it != procScripts_.end() ? it->second : BuiltInScript(mode);
  // ProcBeforeBlock computes steps.size() - 1 and relies on at least one step.
  if (s.steps.empty()) return;
  procActive_ = std::move(s);
  procMode_ = mode;
  procStep_ = 0;
  procRunning_ = true;
  // Test mode is a VC2 status bit; the AFE reports none.
  if (IsVc2()) status_[0] = static_cast<uint8_t>(status_[0] | 0x20);
}

// Puts the current step into blocks_ and moves on by one, so the script advances per request for
// its block and not with time. Requests for other blocks leave it alone.
void TSimVc2Drive::ProcBeforeBlock(uint8_t code) {
  if (!procRunning_ || code != procActive_.block) return;
  // Total silence is tested before the muted block and wins if both are due. Both return before
  // the step advances, so the condition holds on later requests. With a limit of 3, steps 0 to 2
  // are served and the fourth request gets none.
  if (procStep_ >= procSilentStep_) {
    procSilent_ = true;
    return;
  }
  if (procStep_ >= procBlockSilentStep_) {
    procBlockMuted_ = true;
    return;
  }
  const std::size_t last = procActive_.steps.size() - 1;
  // The last step is served again for further requests. With 10 steps procStep_ stops at 10 while
  // i stays 9.
  const std::size_t i = procStep_ < last ? procStep_ : last;
  blocks_[code] = procActive_.steps[i];
  // Since procStep_ stops at the number of steps, an alarm set for a higher step does not appear
  // in that run.
  if (procStep_ >= procAlarmStep_) PutLe32(&status_[4], procAlarmWord_);
  if (procStep_ <= last) ++procStep_;
  // Only the status bit goes; procRunning_ stays true, so the final block can still be read until
  // a stop command arrives.
  if (i == last && IsVc2()) status_[0] = static_cast<uint8_t>(status_[0] & ~0x20);  // the drive is done
}

// Takes effect at the next start, because a running procedure works on its own copy.
void TSimVc2Drive::SetProcScript(uint8_t mode, ProcScript script) {
  std::lock_guard<std::mutex> lk(m_);
  procScripts_[mode] = std::move(script);
}
void TSimVc2Drive::SetProcTable(const std::vector<uint8_t>& table) { SimLockedSet(m_, procTable_, table); }
std::vector<uint8_t> TSimVc2Drive::ProcTable() const {
  std::lock_guard<std::mutex> lk(m_);
  return procTable_.size() == 256 ? procTable_ : DefaultTable();
}
void TSimVc2Drive::SetProcRefuse(bool on) { SimLockedSet(m_, procRefuse_, on); }
// Step and word change under one lock, so the new step is not paired with the old word.
void TSimVc2Drive::SetProcAlarmAt(unsigned step, uint32_t word) {
  std::lock_guard<std::mutex> lk(m_);
  procAlarmStep_ = step;
  procAlarmWord_ = word;
}
void TSimVc2Drive::SetProcSilentAt(unsigned step) { SimLockedSet(m_, procSilentStep_, step); }
void TSimVc2Drive::SetProcBlockSilentAt(unsigned step) { SimLockedSet(m_, procBlockSilentStep_, step); }
bool TSimVc2Drive::ProcRunning() const { return SimLocked(m_, procRunning_); }
unsigned TSimVc2Drive::ProcStep() const { return SimLocked(m_, procStep_); }
