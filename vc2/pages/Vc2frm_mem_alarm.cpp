/*
 * Supplies the VC2 side of the shared alarm memory page. One line record gathers the store bit,
 * the name lookup, the calls that read and clear the log, and the page state.
 */
#include "vc2/pages/Vc2frm_mem_alarm.h"

#include "links/Drvcomxtx.h"
#include "vc2/main/Vc2stbarcmx.h"

namespace {

Vc2PageUnit g_unit{"Vc2frm_mem_alarm", Vc2MakeFrame<TVC2Frame_mem_alarm>};

AlarmMemoryState g_state;

// Codes count from 1 and names from 0, so code 1 asks for name 0. Code 0 would wrap round.
UnicodeString Name(unsigned code) { return DriveAlarmName(code - 1); }
void ClearLog() { DrvSetProc(1, 1); }

const AlarmMemoryLine kLine{&kVc2PageLine,   Vc2Fields::kAlarmModeWord.offset, kVc2AlarmStoreBit, &Name,
                            &DrvReadAlarmLog, &ClearLog,                         false,             &g_state};

}  // namespace

Vc2AlarmLogCell Vc2AlarmLogCellOf(int col, int row, const uint8_t* block, bool live) {
  return AlarmLogCellOf(kLine, col, row, block, live);
}

TVC2Frame_mem_alarm::TVC2Frame_mem_alarm(TComponent* owner, uint8_t view)
    : TAlarmMemoryFrame(owner, view, 364, 363, kLine) {}

namespace Vc2frm_mem_alarm {
const uint8_t* ShownBlock() { return g_state.shown; }
uint8_t OnlineShown() { return g_state.onlineShown; }
}  // namespace Vc2frm_mem_alarm

VC2_PAGE_CALLBACKS(Vc2frm_mem_alarm, g_unit)
