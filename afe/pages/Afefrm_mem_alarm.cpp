/*
 * Hands the shared alarm memory page its AFE particulars through one descriptor: the naming of a
 * code in the UI language, the log reader, the clearing command and the storing bit.
 */
#include "afe/pages/Afefrm_mem_alarm.h"

#include "afe/model/AfeAlarmNames.h"
#include "core/Settings.h"
#include "links/msg/Afecomxtx.h"

namespace {

AfePageUnit g_unit{"Afefrm_mem_alarm", MakePageFrame<TAfeFrame_mem_alarm>};

AlarmMemoryState g_state;

UnicodeString Name(unsigned code) { return AfeAlarmCodeName(code, UiLang()); }
void ClearLog() { AfeSetProc(0, 1); }

}  // namespace

const AlarmMemoryLine kAfeAlarmMemoryLine{&kAfePageLine, AfeFields::kAlarmFlags.offset, kAfeAlarmStoreBit, &Name,
                                          &AfeReadAlarmLog, &ClearLog, true, &g_state};

AFE_PAGE_CALLBACKS(Afefrm_mem_alarm, g_unit)
