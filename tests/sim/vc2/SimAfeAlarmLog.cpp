// The simulated AFE's alarm memory command: procedure 0 with value 1 empties
// the record (index and the sixteen entries); the next CMD_READ_ALARM_LOG
// reply brings the cleared bytes.
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/sim/vc2/SimVc2Protocol.h"

void TSimVc2Drive::AfeAlarmLogCommand(uint8_t code, uint16_t value) {
  if (IsVc2() || code != 0 || value != 1) return;
  WriteImage(simvc2::kAlarmLogOffset, std::vector<uint8_t>(simvc2::kAlarmLogSize, 0));
}
