// The simulated AFE's power command through its inputs: under Modbus
// control (ControlSource 1 at image 94) an input the host forces (the word
// of procedure 3) with the Modbus function "Power On" (1) or "Power/Reset"
// (3) at 2154 + 2n switches the AFE on; with no such input forced it goes
// off. Status word bit 0 ("Power On") tells it. An AFE with no power
// input among its Modbus functions, or under another control source,
// leaves the bit as a test set it. A fault in the alarm word keeps it off.
#include "tests/sim/vc2/SimVc2Drive.h"

namespace {

constexpr std::size_t kControlSource = 94;
constexpr std::size_t kModbusInputMap = 2154;
constexpr unsigned kInputs = 11;

}  // namespace

void TSimVc2Drive::AfeInputCommands(uint16_t forced) {
  if (IsVc2() || ImageU16(kControlSource) != 1) return;
  bool configured = false, on = false;
  for (unsigned n = 0; n < kInputs; ++n) {
    const uint16_t code = ImageU16(kModbusInputMap + 2 * n);
    if (code != 1 && code != 3) continue;
    configured = true;
    on = on || ((forced >> n) & 1u) != 0;
  }
  if (!configured) return;
  const bool fault = (status_[4] | status_[5] | status_[6] | status_[7]) != 0;
  status_[8] = static_cast<uint8_t>(on && !fault ? (status_[8] | 0x01) : (status_[8] & ~0x01));
}
