// The row of the drive alarm-name table (DriveAlarmNames) that a CANopen
// emergency entry of the AFE stands for: the emergency store page and the
// AFE print list name each stored entry through it. The AFE compares the
// whole 32-bit entry with the 32 codes in order, so an entry with
// additional information in its upper half finds no row, and an entry of
// 0 finds the first alarm that sends no emergency (row 4): callers show no
// name for a zero entry and do not ask. Constant data, any thread.
#pragma once
#include <cstdint>

// Row 0..31, or -1 when no code equals the entry.
int16_t AfeEmcyCodeIndex(uint32_t code);
