// The homing methods of the CiA 402 profile as the homing pages of every
// line list them: the methods in combo-box order and their names in the
// four languages, and the part of the table a line's list shows
// (CiaHomingList). A method without an item of its own (the reserved 15,
// 16, 31, 32, one beyond the table or below a list's first) is named by
// its number alone: it is no neighbour's and no "0-No Homing". Constant
// tables; any thread.
#pragma once
#include <cstdint>
#include <string>

constexpr unsigned kCiaHomingMethodCount = 36;
constexpr unsigned kCiaHomingNoHomingIndex = 4;  // method 0, no homing
extern const int8_t CiaHomingMethodTable[kCiaHomingMethodCount];

// Index 0..35 of a method in combo-box order; kCiaHomingMethodCount for a
// method not in the table.
uint16_t CiaHomingMethodToIndex(int16_t method);
// The method of an index; an index beyond the table gives 0 (no homing).
int8_t CiaHomingIndexToMethod(unsigned index);
// The combo text of an index in the UI language (or in the language given);
// "" beyond the table.
const wchar_t* CiaHomingMethodName(unsigned index);
const wchar_t* CiaHomingMethodNameLang(unsigned index, unsigned lang);

// The methods a homing list shows: the table from `first` on. A method the
// list does not hold has no item (a combo shows no selection); what the
// drive holds stays as it is until the user picks an item.
struct CiaHomingList {
  unsigned first;  // table index of the list's item 0 (at most that of method 0)
};
// Every method of the table.
inline constexpr CiaHomingList kCiaHomingAllMethods{0};
// From method 0 on: no homing against a mechanical stop (-4..-1).
inline constexpr CiaHomingList kCiaHomingNoMechanicalStops{kCiaHomingNoHomingIndex};

unsigned CiaHomingItemCount(const CiaHomingList& list);
// The item of a method; -1 (no item) for one the list does not hold.
int CiaHomingItemOf(const CiaHomingList& list, int16_t method);
// The method of an item; an item outside the list gives 0 (no homing).
int8_t CiaHomingMethodOf(const CiaHomingList& list, int item);
// The text of an item in the language given; "" outside the list.
const wchar_t* CiaHomingItemName(const CiaHomingList& list, int item, unsigned lang);
// What a page or a print shows for a method: its item's text in the
// language given, or its number ("15", "-5") when the list holds none.
std::wstring CiaHomingMethodText(const CiaHomingList& list, int16_t method, unsigned lang);
