// The page-range dialog shown before a parameter list is printed.
#pragma once
#include <cstdint>

#include "platform/sys/Str.h"

// A memo's page number: digits only; empty (or anything else) counts 0.
uint32_t PrintRangeNumber(const UnicodeString& text);
// A range is accepted when 1 <= start <= end <= pageCount.
bool PrintRangeValid(uint32_t start, uint32_t end, uint32_t pageCount);
