// The unit of encoder counts (a rotary motor's position) in every window
// of every line, in the UI language: "Counts", French "Points". The
// dictionaries and the oscilloscope's signal catalogues hold it as
// "Counts" for all languages; LocalUnit shows it in the user's.
#pragma once
#include <cwchar>

#include "core/Messaggi.h"

extern const LangText4 kTxtCountsUnit;
inline const wchar_t* CountsUnit() { return Tx(kTxtCountsUnit); }
// A unit as a dictionary or a signal catalogue holds it (one text for every
// language) shown in language `lang`: the counts unit is the one that
// differs by language; the others stand as they are.
inline const wchar_t* LocalUnit(const wchar_t* unit, unsigned lang) {
  if (unit && lang < 4 && std::wcscmp(unit, kTxtCountsUnit.Text[0]) == 0) return kTxtCountsUnit.Text[lang];
  return unit;
}
inline const wchar_t* LocalUnit(const wchar_t* unit) { return LocalUnit(unit, UiLang()); }
