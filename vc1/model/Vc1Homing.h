// The homing-method combo of the VC1 line's homing pages and print list:
// the CiA 402 homing methods without the reserved ones (15, 16, 31, 32).
// Combo indices 1..14 are methods 1..14, 15..28 are methods 17..30 and
// 29..31 are methods 33..35; smaller values pass unchanged both ways.
//
// Pure functions; any thread.
#pragma once
#include <cstdint>

// Method above 30: method - 4; 15..30: method - 2; below 15: unchanged.
int16_t HomingMethodToIndex(int16_t method);
// Index 15..28: index + 2; above 28: index + 4; otherwise unchanged.
int16_t HomingIndexToMethod(int16_t index);
