// AfeAlarmNames: the AFE's names of its alarm codes in the four languages,
// one row per code 0..32. Code n (1..22) names bit n - 1 of the alarm word
// of the AFE status record; code 0 is an empty entry (no name) and codes
// 23..32 hold dashes. The status bar, the system-state window and the
// alarm memory page read the same rows. Constant data, any thread.
#pragma once
#include <cstdint>

#include "core/Messaggi.h"

constexpr unsigned kAfeAlarmNameRows = 33;
extern const LangText4 AfeAlarmNames[kAfeAlarmNameRows];

// The name of alarm code `code` in language `lang` (0..3; other values read
// as English); "-----" for code 0 and for codes without a row (33..63 fit
// the six code bits of a log entry but name nothing).
const wchar_t* AfeAlarmCodeName(unsigned code, unsigned lang);
