/*
 * Plugs the VC2 log reader, alarm names and clear procedure into the shared alarm memory page
 * through one constant record.
 */
#include "vc2/pages/alarms/Vc2frm_mem_alarm.h"

#include "links/msg/MessageRequests.h"
#include "vc2/main/Vc2stbarcmx.h"

namespace {

PageUnit g_unit{"Vc2frm_mem_alarm", MakePageFrame<TVC2Frame_mem_alarm>};

AlarmMemoryState g_state;

// Log codes count from 1 and name rows from 0, so code 1 takes row 0.
UnicodeString Name(unsigned code) { return DriveAlarmName(code - 1); }
void ClearLog() { DrvSetProc(1, 1); }

}  // namespace

const AlarmMemoryLine kVc2AlarmMemoryLine{&kVc2PageLine, Vc2Fields::kAlarmModeWord.offset, kVc2AlarmStoreBit, &Name,
                                          &DrvReadAlarmLog, &ClearLog, false, &g_state};

PAGE_UNIT_CALLBACKS(Vc2frm_mem_alarm, g_unit)
