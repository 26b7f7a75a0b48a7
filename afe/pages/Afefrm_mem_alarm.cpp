#include "afe/pages/Afefrm_mem_alarm.h"

#include "afe/model/AfeAlarmNames.h"
#include "core/Settings.h"
#include "links/Afecomxtx.h"

namespace {

AfePageUnit g_unit{"Afefrm_mem_alarm", AfeMakeFrame<TAfeFrame_mem_alarm>};

AlarmMemoryState g_state;

UnicodeString Name(unsigned code) { return AfeAlarmCodeName(code, UiLang()); }
void ClearLog() { AfeSetProc(0, 1); }

const AlarmMemoryLine kLine{&kAfePageLine,    AfeFields::kAlarmFlags.offset, kAfeAlarmStoreBit, &Name,
                            &AfeReadAlarmLog, &ClearLog,                     true,              &g_state};

}  // namespace

AlarmLogCell AfeAlarmLogCellOf(int col, int row, const uint8_t* block, bool live) {
  return AlarmLogCellOf(kLine, col, row, block, live);
}

TAfeFrame_mem_alarm::TAfeFrame_mem_alarm(TComponent* owner, uint8_t view)
    : TAlarmMemoryFrame(owner, view, 365, 363, kLine) {}

namespace Afefrm_mem_alarm {
const uint8_t* ShownBlock() { return g_state.shown; }
uint8_t OnlineShown() { return g_state.onlineShown; }
}  // namespace Afefrm_mem_alarm

AFE_PAGE_CALLBACKS(Afefrm_mem_alarm, g_unit)
