// The homing methods of the CiA 402 profile as the homing pages of every
// line list them: the methods in combo-box order and their names in the
// four languages. Constant tables; any thread.
#pragma once
#include <cstdint>

constexpr unsigned kCiaHomingMethodCount = 36;
constexpr unsigned kCiaHomingFallbackIndex = 4;   // method 0, no homing
extern const int8_t CiaHomingMethodTable[kCiaHomingMethodCount];

// Index 0..35 of a method in combo-box order; 4 for a method not in the
// table.
uint16_t CiaHomingMethodToIndex(int16_t method);
// The method of an index; an index beyond the table gives 0 (no homing).
int8_t CiaHomingIndexToMethod(unsigned index);
// The combo text of an index in the UI language (or in the language given);
// "" beyond the table.
const wchar_t* CiaHomingMethodName(unsigned index);
const wchar_t* CiaHomingMethodNameLang(unsigned index, unsigned lang);
