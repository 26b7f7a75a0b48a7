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

// Ring index of grid row 1..16 (row 1 the newest). A head outside 0..15
// is taken modulo 16, so that no row reads outside the ring.
inline unsigned Vc2AlarmLogEntryIndex(uint8_t head, int row) { return AlarmLogEntryIndex(head, row); }

using Vc2AlarmLogCell = AlarmLogCell;
// The cell (col, row) for a block (kVc2AlarmLogSize bytes) in the UI
// language; `live` is true while the firmware is compatible and the link in
// normal communication.
Vc2AlarmLogCell Vc2AlarmLogCellOf(int col, int row, const uint8_t* block, bool live);

extern const AlarmMemoryLine kVc2AlarmMemoryLine;

class TVC2Frame_mem_alarm : public TAlarmMemoryFrameOf<kVc2AlarmMemoryLine, 364> {
 public:
  using TAlarmMemoryFrameOf::TAlarmMemoryFrameOf;
};

namespace Vc2frm_mem_alarm {
Vc2PageUnit& Unit();
inline const uint8_t* ShownBlock() { return TVC2Frame_mem_alarm::ShownBlock(); }
inline uint8_t OnlineShown() { return TVC2Frame_mem_alarm::OnlineShown(); }
}  // namespace Vc2frm_mem_alarm
inline TVC2Frame_mem_alarm* VC2Frame_mem_alarm(uint8_t view) {
  return Vc2PageInstance<TVC2Frame_mem_alarm>(Vc2frm_mem_alarm::Unit(), view);
}
