// Alarm memory page: the last sixteen alarms and warnings the drive
// recorded, newest first, the switch of the drive's alarm storing and (with
// service rights) the clearing of the memory. The page is the alarm memory
// page of every line (pages/AlarmMemoryPage.h) on the VC2 records: bit 4 of
// the alarm mode word, the drive alarm names, procedure 1 to clear, an
// index past the ring taken modulo 16.
#pragma once
#include "pages/AlarmMemoryPage.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

constexpr uint32_t kVc2AlarmLogOffset = kAlarmLogOffset;
constexpr uint32_t kVc2AlarmLogSize = kAlarmLogSize;
// Bit 4 of the alarm mode word: the drive stores its alarms.
constexpr unsigned kVc2AlarmStoreBit = 4;

// The VC2 line of the shared alarm list (cells: AlarmLogCellOf with it).
extern const AlarmMemoryLine kVc2AlarmMemoryLine;

class TVC2Frame_mem_alarm : public TAlarmMemoryFrameOf<kVc2AlarmMemoryLine, 364> {
 public:
  using TAlarmMemoryFrameOf::TAlarmMemoryFrameOf;
};

namespace Vc2frm_mem_alarm {
inline const uint8_t* ShownBlock() { return TVC2Frame_mem_alarm::ShownBlock(); }
inline uint8_t OnlineShown() { return TVC2Frame_mem_alarm::OnlineShown(); }
}  // namespace Vc2frm_mem_alarm
PAGE_UNIT_ACCESS(Vc2frm_mem_alarm, TVC2Frame_mem_alarm, VC2Frame_mem_alarm)
