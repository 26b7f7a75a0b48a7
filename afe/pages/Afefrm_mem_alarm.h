// AFE alarm memory page: the AFE's record of its last sixteen alarms and
// warnings, newest first, with name (AfeAlarmNames), code and type; the
// switch of the AFE's alarm storing (bit 3 of the alarm flags at 226; the
// other bits belong to the grid alarm and alarm modes pages) and, in
// service mode, the clearing of the record (procedure 0, value 1). The page
// is the alarm memory page of every line (pages/AlarmMemoryPage.h) on the
// AFE records; an index byte above 15 names no entry, so every row shows
// "-----", and codes without a name (33..63) show "-----" as their name.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/AlarmMemoryPage.h"

// Bit 3 of the alarm flags: the AFE stores its alarms.
constexpr unsigned kAfeAlarmStoreBit = 3;

// The AFE line of the shared alarm list (cells: AlarmLogCellOf with it).
extern const AlarmMemoryLine kAfeAlarmMemoryLine;

class TAfeFrame_mem_alarm : public TAlarmMemoryFrameOf<kAfeAlarmMemoryLine, 365> {
 public:
  using TAlarmMemoryFrameOf::TAlarmMemoryFrameOf;
};

namespace Afefrm_mem_alarm {
inline const uint8_t* ShownBlock() { return TAfeFrame_mem_alarm::ShownBlock(); }
inline uint8_t OnlineShown() { return TAfeFrame_mem_alarm::OnlineShown(); }
}  // namespace Afefrm_mem_alarm
PAGE_UNIT_ACCESS(Afefrm_mem_alarm, TAfeFrame_mem_alarm, AfeFrame_mem_alarm)
