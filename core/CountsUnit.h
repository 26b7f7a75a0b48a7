// The unit of encoder counts (a rotary motor's position) in every window
// of every line, in the UI language: "Counts", French "Points". The
// dictionaries hold it as "Counts" for all languages (DevCaption shows it
// so too).
#pragma once
#include "core/Messaggi.h"

extern const LangText4 kTxtCountsUnit;
inline const wchar_t* CountsUnit() { return Tx(kTxtCountsUnit); }
