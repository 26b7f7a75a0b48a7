// The position-sensor calibration of the simulated VC1 drive. CMD_SET_PROC
// 0 or 5 with 1 starts it (5: poles only), (0, 0) stops it; result block 2
// reports it as [phase][pole pairs][rotor angle u16, high byte first]
// [procedure state]. The drive works on its own clock, one phase every
// stepMs, and reports each phase at least once before the next (a real
// drive's phases last far longer than the tool's reads, which a loaded
// machine may delay past a few of the simulated ones): phases 0 and 1 turn
// the rotor (no pole count yet), 2 to 5 count
// the pole pairs, 6 gives the sensor offset as the angle; the state is 3
// while the procedure runs and 0 once it finished or was stopped; the drive
// keeps reporting the block it ended with. While it runs the drive reports
// power on (status flag bit 5). A fault step makes the drive end the
// procedure at that phase with faultState.
// Silent: block-2 requests go unanswered (everything else is answered).
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

namespace simvc1 {

class TSimVc1PosSensorCalib {
 public:
  struct Script {
    uint8_t polePairs = 4;
    uint16_t offset = 0x4000;
    uint32_t stepMs = 40;
    int searchAngle = -1;  // the rotor angle held before phase 2; -1: turning
    int faultPhase = -1;   // -1: no fault
    uint8_t faultState = 5;
  };
  void Set(const Script& s);
  void SetSilent(bool on);
  // The procedure the drive runs: 0 none, 1 poles and offset, 2 poles only.
  uint8_t Running();
  // Starts and stops it took, in order: (procedure, value).
  std::vector<std::pair<uint8_t, uint8_t>> Commands() const;

  // The drive's side (SimVc1.cpp): a CMD_SET_PROC; the data of a block-2
  // reply, false when the drive stays silent.
  void OnSetProc(uint8_t procedure, uint8_t value);
  bool Block(std::vector<uint8_t>& out);

 private:
  // The block as the drive's clock stands now; ends the run at phase 6 or
  // at the fault (under m_).
  void Advance();
  mutable std::mutex m_;
  Script s_;
  uint8_t block_[5] = {};
  bool silent_ = false;
  uint8_t running_ = 0;
  int reported_ = -1;  // the last phase a block reply carried since the start
  uint64_t startMs_ = 0;
  std::vector<std::pair<uint8_t, uint8_t>> commands_;
};

}  // namespace simvc1
