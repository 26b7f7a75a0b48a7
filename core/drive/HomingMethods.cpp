/*
 * Translates between a homing method number, its index in one fixed table, and its item position
 * in a list that shows that table from some entry on. The number table and the name table run in
 * parallel, so a new entry has to go into both at the same place and be counted in
 * kCiaHomingMethodCount. A method becomes an index by search and then an item by subtracting the
 * list's first; the way back adds first and reads the table. Out-of-range input yields a fixed
 * fallback value instead of an error, and no state is kept.
 */
#include "core/drive/HomingMethods.h"

#include "core/Settings.h"

// The numbers have gaps, so an index is not a method plus a constant: 14 sits at index 18, 17 at
// 19, 30 at 32 and 33 at 33.
const int8_t CiaHomingMethodTable[kCiaHomingMethodCount] = {
    -4, -3, -2, -1, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
    14, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 33, 34, 35,
};

namespace {

struct Homing4 {
  const wchar_t* t[4];
};

// Italian, English, French, Chinese; at most 29 characters each.
constexpr Homing4 kHomingNames[kCiaHomingMethodCount] = {
    {{L"[-4]-Battuta Mec. CW", L"[-4]-Mech. stop CW", L"[-4]-Butée Méc. CW", L"[-4]-机械挡块 CW"}},
    {{L"[-3]-Battuta Mec. CCW", L"[-3]-Mech. stop CCW", L"[-3]-Butée Méc. CCW", L"[-3]-机械挡块 CCW"}},
    {{L"[-2]-Battuta Mec. CW (t.z.)", L"[-2]-Mech. stop CW (i.p.)", L"[-2]-Butée Méc. CW (t.z.)",
      L"[-2]-机械挡块 CW (零脉冲)"}},
    {{L"[-1]-Battuta Mec. CCW (t.z.)", L"[-1]-Mech. stop CCW (i.p.)", L"[-1]-Butée Méc. CCW (t.z.)",
      L"[-1]-机械挡块 CCW (零脉冲)"}},
    {{L"0-Niente", L"0-No Homing", L"0-Pas de Homing", L"0-不回零"}},
    {{L"1-Fine Corsa CCW (t.z.)", L"1-Switch CCW (i.p.)", L"1-Fin de course CCW (t.z.)", L"1-限位开关 CCW (零脉冲)"}},
    {{L"2-Fine Corsa CW (t.z.)", L"2-Switch CW (i.p.)", L"2-Fin de course CW (t.z.)", L"2-限位开关 CW (零脉冲)"}},
    {{L"3-Sensore Home (t.z.)", L"3-Home Switch (i.p.)", L"3-Capteur Home (t.z.)", L"3-原点开关 (零脉冲)"}},
    {{L"4-Sensore Home (t.z.)", L"4-Home Switch (i.p.)", L"4-Capteur Home (t.z.)", L"4-原点开关 (零脉冲)"}},
    {{L"5-Sensore Home (t.z.)", L"5-Home Switch (i.p.)", L"5-Capteur Home (t.z.)", L"5-原点开关 (零脉冲)"}},
    {{L"6-Sensore Home (t.z.)", L"6-Home Switch (i.p.)", L"6-Capteur Home (t.z.)", L"6-原点开关 (零脉冲)"}},
    {{L"7-Sensore Home (t.z.)", L"7-Home Switch (i.p.)", L"7-Capteur Home (t.z.)", L"7-原点开关 (零脉冲)"}},
    {{L"8-Sensore Home (t.z.)", L"8-Home Switch (i.p.)", L"8-Capteur Home (t.z.)", L"8-原点开关 (零脉冲)"}},
    {{L"9-Sensore Home (t.z.)", L"9-Home Switch (i.p.)", L"9-Capteur Home (t.z.)", L"9-原点开关 (零脉冲)"}},
    {{L"10-Sensore Home (t.z.)", L"10-Home Switch (i.p.)", L"10-Capteur Home (t.z.)", L"10-原点开关 (零脉冲)"}},
    {{L"11-Sensore Home (t.z.)", L"11-Home Switch (i.p.)", L"11-Capteur Home (t.z.)", L"11-原点开关 (零脉冲)"}},
    {{L"12-Sensore Home (t.z.)", L"12-Home Switch (i.p.)", L"12-Capteur Home (t.z.)", L"12-原点开关 (零脉冲)"}},
    {{L"13-Sensore Home (t.z.)", L"13-Home Switch (i.p.)", L"13-Capteur Home (t.z.)", L"13-原点开关 (零脉冲)"}},
    {{L"14-Sensore Home (t.z.)", L"14-Home Switch (i.p.)", L"14-Capteur Home (t.z.)", L"14-原点开关 (零脉冲)"}},
    {{L"17-Fine Corsa CCW", L"17-Switch CCW", L"17-Fin de course CCW", L"17-限位开关 CCW"}},
    {{L"18-Fine Corsa CW", L"18-Switch CW", L"18-Fin de course CW", L"18-限位开关 CW"}},
    {{L"19-Sensore Home", L"19-Home Switch", L"19-Capteur Home", L"19-原点开关"}},
    {{L"20-Sensore Home", L"20-Home Switch", L"20-Capteur Home", L"20-原点开关"}},
    {{L"21-Sensore Home", L"21-Home Switch", L"21-Capteur Home", L"21-原点开关"}},
    {{L"22-Sensore Home", L"22-Home Switch", L"22-Capteur Home", L"22-原点开关"}},
    {{L"23-Sensore Home", L"23-Home Switch", L"23-Capteur Home", L"23-原点开关"}},
    {{L"24-Sensore Home", L"24-Home Switch", L"24-Capteur Home", L"24-原点开关"}},
    {{L"25-Sensore Home", L"25-Home Switch", L"25-Capteur Home", L"25-原点开关"}},
    {{L"26-Sensore Home", L"26-Home Switch", L"26-Capteur Home", L"26-原点开关"}},
    {{L"27-Sensore Home", L"27-Home Switch", L"27-Capteur Home", L"27-原点开关"}},
    {{L"28-Sensore Home", L"28-Home Switch", L"28-Capteur Home", L"28-原点开关"}},
    {{L"29-Sensore Home", L"29-Home Switch", L"29-Capteur Home", L"29-原点开关"}},
    {{L"30-Sensore Home", L"30-Home Switch", L"30-Capteur Home", L"30-原点开关"}},
    {{L"33-Tacca Zero CCW", L"33-Index Pulse CCW", L"33-Top Zéro CCW", L"33-零脉冲 CCW"}},
    {{L"34-Tacca Zero CW", L"34-Index Pulse CW", L"34-Top Zéro CW", L"34-零脉冲 CW"}},
    {{L"35-Posizione Attuale", L"35-Current Pos", L"35-Position Actuelle", L"35-当前位置"}},
};

}  // namespace

// The comparison is made on promoted values, so a method outside the int8_t range, such as 300,
// cannot match an entry by truncation.
uint16_t CiaHomingMethodToIndex(int16_t method) {
  for (unsigned i = 0; i < kCiaHomingMethodCount; ++i)
    if (CiaHomingMethodTable[i] == method) return static_cast<uint16_t>(i);
  return kCiaHomingMethodCount;
}

int8_t CiaHomingIndexToMethod(unsigned index) {
  return index < kCiaHomingMethodCount ? CiaHomingMethodTable[index] : CiaHomingMethodTable[kCiaHomingNoHomingIndex];
}

// The language is an argument so that a text can be had in another language than that of the UI; a
// value above 3 gives an empty string instead of reading past the row.
const wchar_t* CiaHomingMethodNameLang(unsigned index, unsigned lang) {
  if (index >= kCiaHomingMethodCount || lang > 3) return L"";
  return kHomingNames[index].t[lang];
}

const wchar_t* CiaHomingMethodName(unsigned index) { return CiaHomingMethodNameLang(index, UiLang()); }

// Relies on first being no larger than the table, since the unsigned difference would wrap
// otherwise. With first = 4 the list has 32 items.
unsigned CiaHomingItemCount(const CiaHomingList& list) { return kCiaHomingMethodCount - list.first; }

int CiaHomingItemOf(const CiaHomingList& list, int16_t method) {
  const unsigned index = CiaHomingMethodToIndex(method);
  // A method before the list's first one is not in the list either.
  if (index >= kCiaHomingMethodCount || index < list.first) return -1;
  // With first = 4, method 17 has index 19 and so becomes item 15.
  return static_cast<int>(index - list.first);
}

// The result 0 does not tell a bad item from a real one: item 0 of a list that starts at method 0
// gives it too.
int8_t CiaHomingMethodOf(const CiaHomingList& list, int item) {
  if (item < 0 || static_cast<unsigned>(item) >= CiaHomingItemCount(list)) return 0;
  return CiaHomingMethodTable[list.first + static_cast<unsigned>(item)];
}

const wchar_t* CiaHomingItemName(const CiaHomingList& list, int item, unsigned lang) {
  if (item < 0 || static_cast<unsigned>(item) >= CiaHomingItemCount(list)) return L"";
  return CiaHomingMethodNameLang(list.first + static_cast<unsigned>(item), lang);
}

// Decides by the item and not by the name, so a method outside the list falls back to its number
// even when the table has a name for it: with kCiaHomingNoMechanicalStops, method -1 reads as -1.
std::wstring CiaHomingMethodText(const CiaHomingList& list, int16_t method, unsigned lang) {
  const int item = CiaHomingItemOf(list, method);
  return item >= 0 ? std::wstring(CiaHomingItemName(list, item, lang)) : std::to_wstring(method);
}
